/*
 * Dequantises rows of coefficient blocks and transforms them into samples. Each entry point picks
 * a kernel and hands it to Run, which checks the arguments before the kernel touches memory. The
 * full-size and sparse 8-bit forms go through g_kernels, while the reduced sizes, the DC-only fill
 * and the 12-bit float form use portable code directly. The kernels defined here walk the blocks
 * with a BlockCursor and move the output right by one block's width each time.
 */
#include "platform/primitives/idct.h"

#include <algorithm>
#include <cstring>

#include "platform/primitives/idct_kernels.h"
#include "platform/primitives/kernels.h"

namespace {

// Every sample of a block that has only its DC coefficient.
template <int kSide>
void FillWithDc(const BlockRow& blocks, uint8_t* out, ptrdiff_t step, const uint16_t* table) {
    BlockCursor cursor(blocks);
    for (int left = cursor.Count(); left > 0; --left, out += kSide) {
        // DC adds an eighth of its dequantised value to each sample, and the shift rounds down: 20
        // with a step of 16 gives 320, then 40, then 168. The product of a signed and an unsigned
        // 16-bit number still fits in an int.
        const uint8_t sample = SaturateByte(((cursor.Next()[0] * table[0]) >> 3) + 128);
        for (int y = 0; y < kSide; ++y) {
            std::memset(out + y * step, sample, kSide);
        }
    }
}

struct FloatWeights {
    constexpr FloatWeights() {
        for (int i = 0; i < kBlockSize; ++i) {
            of[i / kBlockSide][i % kBlockSide] = static_cast<float>(Basis(i % kBlockSide, i / kBlockSide));
        }
    }
    float of[kBlockSide][kBlockSide] = {};  // by frequency, then by sample
};
constexpr FloatWeights kFloatWeights;

void IdctFloat(const BlockRow& blocks, uint16_t* out, ptrdiff_t step, const float* table) {
    BlockCursor cursor(blocks);
    for (int left = cursor.Count(); left > 0; --left, out += kBlockSide) {
        const int16_t* block = cursor.Next();
        float rows[kBlockSide][kBlockSide] = {};
        for (int i = 0; i < kBlockSize; ++i) {
            for (int x = 0; x < kBlockSide; ++x) {
                // The row pass: a coefficient of vertical frequency v adds to the eight samples of
                // rows[v], so the column pass has only v left to sum over.
                rows[i / kBlockSide][x] +=
                    static_cast<float>(block[i]) * table[i] * kFloatWeights.of[i % kBlockSide][x];
            }
        }
        for (int y = 0; y < kBlockSide; ++y) {
            // The step counts bytes, but the pointer moves in 16-bit samples.
            uint16_t* line = out + y * (step / 2);
            for (int x = 0; x < kBlockSide; ++x) {
                float sum = 0;
                for (int v = 0; v < kBlockSide; ++v) {
                    sum += kFloatWeights.of[v][y] * rows[v][x];
                }
                // Both passes use weights scaled by sqrt(8), hence the division by 8. The 2048 is
                // the level shift for 12 bits and the 0.5 makes the truncating cast round: a lone
                // DC of 80 after dequantisation gives 2058. The clamp must come before the cast,
                // because converting a float outside the target's range is undefined.
                line[x] = static_cast<uint16_t>(std::clamp(sum / 8 + 2048.5f, 0.0f, 4095.0f));
            }
        }
    }
}

template <class Sample, class Step>
PrimitiveStatus Run(void (*kernel)(const BlockRow&, Sample*, ptrdiff_t, const Step*), const BlockRow& blocks,
                    Sample* out, int step, const Step* table) {
    // The block counts are not checked here; with a count of 0 the loops over the cursor write
    // nothing.
    if (!blocks.first || !out || !table) return PrimitiveErrNull;
    if (step < 1) return PrimitiveErrSize;
    kernel(blocks, out, step, table);
    return PrimitiveOk;
}

}  // namespace

PrimitiveStatus DequantIdct8x8To8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    return Run(g_kernels.idct8x8, blocks, out, step, table);
}

PrimitiveStatus DequantIdctDcOnlyTo8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    return Run(FillWithDc<kBlockSide>, blocks, out, step, table);
}

PrimitiveStatus DequantIdctSparse2x2To8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    return Run(g_kernels.idctSparse2x2, blocks, out, step, table);
}

PrimitiveStatus DequantIdctSparse4x4To8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    return Run(g_kernels.idctSparse4x4, blocks, out, step, table);
}

PrimitiveStatus DequantIdctHalfTo8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    // All 64 coefficients take part, since higher frequencies also contribute to the mean of two
    // neighbouring samples.
    return Run(IdctPortable<4, kBlockSide>, blocks, out, step, table);
}

PrimitiveStatus DequantIdctQuarterTo8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    return Run(IdctPortable<2, kBlockSide>, blocks, out, step, table);
}

PrimitiveStatus DequantIdctEighthTo8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table) {
    // The other frequencies cancel out over a whole block, so its mean needs DC alone.
    return Run(FillWithDc<1>, blocks, out, step, table);
}

PrimitiveStatus DequantIdct8x8To16u(const BlockRow& blocks, uint16_t* out, int step, const float* table) {
    return Run(IdctFloat, blocks, out, step, table);
}
