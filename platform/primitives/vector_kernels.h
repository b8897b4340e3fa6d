// The table of kernels for a vector level. Include it after that level's vector_*.h, whose operations it calls.
#pragma once

#include "platform/primitives/color_kernels.h"
#include "platform/primitives/huffman_kernels.h"
#include "platform/primitives/idct_kernels.h"
#include "platform/primitives/kernels.h"
#include "platform/primitives/upsample_kernels.h"

namespace {  // Compiled anew for each processor level: see kernels.h.

template <class V>
constexpr Kernels kVectorKernels = {
    .sequentialBlock = DecodeSequentialBlock<V>,
    .acFirst = DecodeAcFirst,
    .acRefine = DecodeAcRefine<V>,
    .idct8x8 = IdctVector<V, 8>,
    .idctSparse4x4 = IdctVector<V, 4>,
    .idctSparse2x2 = IdctVector<V, 2>,
    .upsample2x1 = UpsampleVector<V, kTriangle2x1>,
    .upsample2x2 = UpsampleVector<V, kTriangle2x2>,
    .jfifToRgb = ConvertVector<V, kJfifRgb>,
    .jfifToBgr = ConvertVector<V, kJfifBgr>,
    .videoToRgba = ConvertVector<V, kVideoRgba>,
    .videoToBgra = ConvertVector<V, kVideoBgra>,
};

}  // namespace
