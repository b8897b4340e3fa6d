// The kernels in plain C++. They define what every other level must compute, to the byte.
#include "platform/primitives/color_kernels.h"
#include "platform/primitives/huffman_kernels.h"
#include "platform/primitives/idct_kernels.h"
#include "platform/primitives/kernels.h"
#include "platform/primitives/upsample_kernels.h"

namespace {

// Supplies the block operations that DecodeSequentialBlock and DecodeAcRefine take as a template
// argument, one coefficient at a time.
struct Portable {
    static void ClearBlock(int16_t* block) { std::memset(block, 0, kBlockSize * sizeof *block); }

    // Bit i stands for block[i]: if just coefficients 0 and 3 are nonzero, the result is 1 + 8 =
    // 9.
    static uint64_t NonZeroMask(const int16_t* block) {
        uint64_t mask = 0;
        for (int i = 0; i < kBlockSize; ++i) {
            // The cast widens before the shift, because i goes past 31, where shifting an int
            // would be undefined.
            mask |= static_cast<uint64_t>(block[i] != 0) << i;
        }
        return mask;
    }
};

constexpr Kernels kPortableKernels = {
    .sequentialBlock = DecodeSequentialBlock<Portable>,
    .acFirst = DecodeAcFirst,
    .acRefine = DecodeAcRefine<Portable>,
    .idct8x8 = IdctPortable<kBlockSide, 8>,
    .idctSparse4x4 = IdctPortable<kBlockSide, 4>,
    .idctSparse2x2 = IdctPortable<kBlockSide, 2>,
    .upsample2x1 = UpsamplePortable<kTriangle2x1, uint8_t>,
    .upsample2x2 = UpsamplePortable<kTriangle2x2, uint8_t>,
    .jfifToRgb = ConvertPortable<kJfifRgb>,
    .jfifToBgr = ConvertPortable<kJfifBgr>,
    .videoToRgba = ConvertPortable<kVideoRgba>,
    .videoToBgra = ConvertPortable<kVideoBgra>,
};

}  // namespace

constinit const Kernels g_portableKernels = kPortableKernels;
// A mutable copy, so it can be overwritten while g_portableKernels stays as it is. Constant
// initialisation makes it usable even from dynamic initialisers elsewhere.
constinit Kernels g_kernels = kPortableKernels;
