// The integer inverse DCT, portable and on vectors. Internal to the primitives.
//
// Both forms compute the same two matrix products, rows first, with the same integer matrix, and round and saturate at
// the same places. No sum can leave 32 bits, so its order does not matter and the bytes are the same on any input.
#pragma once

#include <cstddef>

#include "platform/primitives/idct.h"
#include "platform/primitives/saturate.h"
#include "platform/primitives/zigzag.h"

namespace {  // Compiled anew for each processor level: see kernels.h.

// The weight of frequency u in sample x, times sqrt(8): 1 for u = 0, otherwise sqrt(2) cos((2x + 1) u pi / 16).
constexpr double Basis(int x, int u) {
    constexpr double kCosines[] = {1.414213562, 1.387039845, 1.306562965, 1.175875602, 1.000000000,
                                   0.785694958, 0.541196100, 0.275899379, 0.000000000};
    if (u == 0) return 1.0;
    const int turn = (2 * x + 1) * u % 32;
    const int angle = turn > 16 ? 32 - turn : turn;
    return angle > 8 ? -kCosines[16 - angle] : kCosines[angle];
}

constexpr int kWeightBits = 13;
constexpr int kCarriedBits = 3;  // of fraction, from the rows to the columns
constexpr int kRowShift = kWeightBits - kCarriedBits;
constexpr int kRowBias = 1 << (kRowShift - 1);
constexpr int kColumnShift = kWeightBits + kCarriedBits + 3;  // The two factors of sqrt(8) go here.
constexpr int kColumnBias = (1 << (kColumnShift - 1)) + (128 << kColumnShift);

// The basis in fixed point, for kSide samples, each the mean of 8 / kSide full-size ones.
template <int kSide>
struct Weights {
    constexpr Weights() {
        constexpr int kMerged = kBlockSide / kSide;
        for (int x = 0; x < kSide; ++x) {
            for (int u = 0; u < kBlockSide; ++u) {
                double weight = 0;
                for (int i = 0; i < kMerged; ++i) {
                    weight += Basis(x * kMerged + i, u) * (1 << kWeightBits) / kMerged;
                }
                of[x][u] = static_cast<int16_t>(weight + (weight < 0 ? -0.5 : 0.5));
            }
        }
    }
    int16_t of[kSide][kBlockSide] = {};
};

template <int kSide>
constexpr Weights<kSide> kWeights;

// Hands out the blocks of a row from left to right.
class BlockCursor {
public:
    explicit BlockCursor(const BlockRow& blocks) : m_blocks(blocks) {}

    int Count() const { return m_blocks.groups * m_blocks.blocksPerGroup; }

    const int16_t* Next() {
        const int16_t* block = m_blocks.first + m_group + m_index * kBlockSize;
        if (++m_index == m_blocks.blocksPerGroup) {
            m_index = 0;
            m_group += m_blocks.groupStride;
        }
        return block;
    }

private:
    const BlockRow m_blocks;
    ptrdiff_t m_group = 0;
    ptrdiff_t m_index = 0;
};

// kSide x kSide samples from the top-left kUsed x kUsed coefficients of each block.
template <int kSide, int kUsed>
void IdctPortable(const BlockRow& blocks, uint8_t* out, ptrdiff_t step, const uint16_t* table) {
    BlockCursor cursor(blocks);
    for (int left = cursor.Count(); left > 0; --left, out += kSide) {
        const int16_t* block = cursor.Next();
        int16_t columns[kSide][kUsed];
        for (int v = 0; v < kUsed; ++v) {
            int16_t row[kUsed];
            for (int u = 0; u < kUsed; ++u) {
                // Vector multiplication is signed; with a larger step any product but 0 saturates anyway.
                row[u] = SaturateInt16(block[v * kBlockSide + u] * SaturateInt16(table[v * kBlockSide + u]));
            }
            for (int x = 0; x < kSide; ++x) {
                int sum = kRowBias;
                for (int u = 0; u < kUsed; ++u) {
                    sum += kWeights<kSide>.of[x][u] * row[u];
                }
                columns[x][v] = SaturateInt16(sum >> kRowShift);
            }
        }
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                int sum = kColumnBias;
                for (int v = 0; v < kUsed; ++v) {
                    sum += kWeights<kSide>.of[y][v] * columns[x][v];
                }
                out[y * step + x] = SaturateByte(sum >> kColumnShift);
            }
        }
    }
}

// The vector form keeps a row of one block in each 128-bit lane, and needs no transposition. Samples x and 7 - x are
// the sum and the difference of the same two parts: that of the even frequencies and that of the odd ones.

// The weights of frequencies u and w in sample x, as one operand of a pairwise multiplication.
constexpr int WeightPair(int x, int u, int w) {
    return Int16Pair(kWeights<kBlockSide>.of[x][u], kWeights<kBlockSide>.of[x][w]);
}

// What the pair of coefficients in element kPair of `pairs`, of frequencies u and u + 2, adds to samples 0 to 3.
template <class V, int kPair, int u>
[[gnu::always_inline]] inline typename V::Reg RowTerm(typename V::Reg pairs) {
    constexpr int w = u + 2;
    return MultiplyPairs(V::template Spread32<kPair>(pairs), V::Repeat32(WeightPair(0, u, w), WeightPair(1, u, w),
                                                                         WeightPair(2, u, w), WeightPair(3, u, w)));
}

template <class V, int kUsed>
[[gnu::always_inline]] inline typename V::Reg TransformRow(typename V::Reg coefficients, typename V::Reg steps) {
    const auto low = MultiplyLow16(coefficients, steps);
    const auto high = MultiplyHigh16(coefficients, steps);
    const auto pairs = V::PairByParity(PackInt16(ZipLow16(low, high), ZipHigh16(low, high)));

    auto even = Add32(RowTerm<V, 0, 0>(pairs), V::Splat32(kRowBias));
    auto odd = RowTerm<V, 1, 1>(pairs);
    if constexpr (kUsed > 4) {
        even = Add32(even, RowTerm<V, 2, 4>(pairs));
        odd = Add32(odd, RowTerm<V, 3, 5>(pairs));
    }
    return V::ReverseHigh16(
        PackInt16(ShiftRight32(Add32(even, odd), kRowShift), ShiftRight32(Subtract32(even, odd), kRowShift)));
}

// Four columns: from rows zipped in pairs (0 with 4, 2 with 6, 1 with 3, 5 with 7) to their eight samples each.
template <class V>
[[gnu::always_inline]] inline void TransformColumns(typename V::Reg r04, typename V::Reg r26, typename V::Reg r13,
                                                    typename V::Reg r57, typename V::Reg (&samples)[kBlockSide]) {
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
        // The even part has the same symmetry once more, between samples i and 3 - i.
        const auto outer = Add32(MultiplyPairs(r04, V::Splat32(WeightPair(i, 0, 4))), V::Splat32(kColumnBias));
        const auto inner = MultiplyPairs(r26, V::Splat32(WeightPair(i, 2, 6)));
#pragma GCC unroll 2
        for (int mirrored = 0; mirrored < 2; ++mirrored) {
            const int y = mirrored ? 3 - i : i;
            const auto even = mirrored ? Subtract32(outer, inner) : Add32(outer, inner);
            const auto odd = Add32(MultiplyPairs(r13, V::Splat32(WeightPair(y, 1, 3))),
                                   MultiplyPairs(r57, V::Splat32(WeightPair(y, 5, 7))));
            samples[y] = ShiftRight32(Add32(even, odd), kColumnShift);
            samples[7 - y] = ShiftRight32(Subtract32(even, odd), kColumnShift);
        }
    }
}

// Transforms the next blocks, one in each lane, as long as `count` has enough of them left.
template <class V, int kUsed>
[[gnu::always_inline]] inline void TransformBlocks(BlockCursor& cursor, int count, uint8_t* out, ptrdiff_t step,
                                                   const uint16_t* table) {
    using Reg = typename V::Reg;
    // Steps of 0 leave out the columns that are not used.
    const Reg used = V::Repeat32(-1, kUsed > 2 ? -1 : 0, kUsed > 4 ? -1 : 0, kUsed > 4 ? -1 : 0);
    Reg steps[kUsed];
    for (int v = 0; v < kUsed; ++v) {
        const Reg row = V::LoadIntoLanes(table + v * kBlockSide);
        steps[v] = And(used, Subtract16(row, SubtractOrZero16(row, V::Splat16(INT16_MAX))));
    }

    for (; count >= V::kLanes; count -= V::kLanes, out += V::kLanes * kBlockSide) {
        const int16_t* blocks[V::kLanes];
        for (auto& block : blocks) {
            block = cursor.Next();
        }
        Reg r[kBlockSide] = {};
#pragma GCC unroll 8
        for (int v = 0; v < kUsed; ++v) {
            r[v] = TransformRow<V, kUsed>(V::LoadLanes(blocks, v * kBlockSide), steps[v]);
        }
        Reg left[kBlockSide];
        Reg right[kBlockSide];
        TransformColumns<V>(ZipLow16(r[0], r[4]), ZipLow16(r[2], r[6]), ZipLow16(r[1], r[3]), ZipLow16(r[5], r[7]),
                            left);
        TransformColumns<V>(ZipHigh16(r[0], r[4]), ZipHigh16(r[2], r[6]), ZipHigh16(r[1], r[3]), ZipHigh16(r[5], r[7]),
                            right);
#pragma GCC unroll 4
        for (int y = 0; y < kBlockSide; y += 2) {
            const Reg lines = PackBytes(PackInt16(left[y], right[y]), PackInt16(left[y + 1], right[y + 1]));
            V::StoreLaneHalves(lines, out + y * step, out + (y + 1) * step);
        }
    }
}

template <class V, int kUsed>
void IdctVector(const BlockRow& blocks, uint8_t* out, ptrdiff_t step, const uint16_t* table) {
    BlockCursor cursor(blocks);
    const int rest = cursor.Count() % V::kLanes;
    const int most = cursor.Count() - rest;
    if (most > 0) TransformBlocks<V, kUsed>(cursor, most, out, step, table);
    if (rest > 0) TransformBlocks<typename V::Narrow, kUsed>(cursor, rest, out + most * kBlockSide, step, table);
}

}  // namespace
