// The table of the kernels that differ by processor level. Internal to the primitives.
//
// A kernel is written once, as a template in a *_kernels.h header, and compiled in kernels_portable.cpp,
// kernels_sse2.cpp and kernels_avx2.cpp. Everything in those headers has internal linkage and uses no template of the
// standard library: otherwise the linker could pick a function's AVX2 copy for all callers. A test checks this.
#pragma once

#include <cstddef>

#include "platform/primitives/huffman.h"
#include "platform/primitives/idct.h"

struct Kernels {
    using AcScan = PrimitiveStatus (*)(const HuffmanSource&, int16_t* block, const SpectralBand&,
                                       const HuffmanDecodeTable&);
    using Idct = void (*)(const BlockRow&, uint8_t* out, ptrdiff_t step, const uint16_t* table);
    using Upsample = void (*)(const uint8_t* nearLine, const uint8_t* farLine, int width, uint8_t* out);
    using Convert = void (*)(const uint8_t* const* lines, int width, uint8_t alpha, uint8_t* out);

    decltype(&DecodeHuffmanBlock8x8) sequentialBlock;
    AcScan acFirst, acRefine;
    Idct idct8x8, idctSparse4x4, idctSparse2x2;
    Upsample upsample2x1, upsample2x2;
    Convert jfifToRgb, jfifToBgr, videoToRgba, videoToBgra;
};

extern const Kernels g_portableKernels;
extern const Kernels g_sse2Kernels;
extern const Kernels g_avx2Kernels;

// The kernels in use: the portable ones until InitCpuDispatch has run.
extern constinit Kernels g_kernels;
