// The vector operations of the kernels, on SSE2. Internal to the primitives.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace {  // Compiled anew for each processor level: see kernels.h.

// Packing saturates, shifting right keeps the sign, and MultiplyPairs adds the products of neighbouring elements.
// clang-format off
inline __m128i Add16(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
inline __m128i Add32(__m128i a, __m128i b) { return _mm_add_epi32(a, b); }
inline __m128i Subtract16(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
inline __m128i Subtract32(__m128i a, __m128i b) { return _mm_sub_epi32(a, b); }
inline __m128i SubtractOrZero16(__m128i a, __m128i b) { return _mm_subs_epu16(a, b); }
inline __m128i MultiplyLow16(__m128i a, __m128i b) { return _mm_mullo_epi16(a, b); }
inline __m128i MultiplyHigh16(__m128i a, __m128i b) { return _mm_mulhi_epi16(a, b); }
inline __m128i MultiplyPairs(__m128i a, __m128i b) { return _mm_madd_epi16(a, b); }
inline __m128i And(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
inline __m128i Or(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
inline __m128i PackBytes(__m128i a, __m128i b) { return _mm_packus_epi16(a, b); }
inline __m128i PackInt16(__m128i a, __m128i b) { return _mm_packs_epi32(a, b); }
inline __m128i ZipLow8(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
inline __m128i ZipHigh8(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
inline __m128i ZipLow16(__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); }
inline __m128i ZipHigh16(__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); }
inline __m128i ShiftLeft16(__m128i a, int bits) { return _mm_slli_epi16(a, bits); }
inline __m128i ShiftRight16(__m128i a, int bits) { return _mm_srai_epi16(a, bits); }
inline __m128i ShiftRight32(__m128i a, int bits) { return _mm_srai_epi32(a, bits); }
// clang-format on

// A vector is made of 128-bit lanes, and no operation but a load or a store moves anything between them.
struct Sse2 {
    using Reg = __m128i;
    using Narrow = Sse2;  // the level with a single lane
    static constexpr int kLanes = 1;
    static constexpr int kBytes = 16;

    static Reg Splat16(int16_t value) { return _mm_set1_epi16(value); }
    static Reg Splat32(int value) { return _mm_set1_epi32(value); }
    static Reg Repeat32(int a, int b, int c, int d) { return _mm_setr_epi32(a, b, c, d); }

    // A lane's 32-bit element kIndex in all four of its places.
    template <int kIndex>
    static Reg Spread32(Reg value) {
        return _mm_shuffle_epi32(value, kIndex * 0x55);
    }
    // A lane's 16-bit elements in the order 0 2 1 3 4 6 5 7.
    static Reg PairByParity(Reg value) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(value, 0xD8), 0xD8); }
    // A lane's 16-bit elements in the order 0 1 2 3 7 6 5 4.
    static Reg ReverseHigh16(Reg value) { return _mm_shufflehi_epi16(value, 0x1B); }

    static Reg Load(const void* from) { return _mm_loadu_si128(static_cast<const Reg*>(from)); }
    static void Store(Reg value, void* to) { _mm_storeu_si128(static_cast<Reg*>(to), value); }

    // Half a vector of bytes, as 16-bit elements.
    static Reg LoadWidened(const uint8_t* from) { return ZipLow8(_mm_loadu_si64(from), Reg{}); }
    // The same 16 bytes in every lane.
    static Reg LoadIntoLanes(const void* from) { return Load(from); }
    // Each lane from a block of its own.
    static Reg LoadLanes(const int16_t* const* blocks, int offset) { return Load(blocks[0] + offset); }

    // The low halves of all lanes side by side at `low`, the high halves at `high`.
    static void StoreLaneHalves(Reg value, uint8_t* low, uint8_t* high) {
        _mm_storeu_si64(low, value);
        _mm_storeu_si64(high, _mm_unpackhi_epi64(value, value));
    }

    // Four-byte pixels: those in the first lanes of all four vectors come first.
    static void StorePixels32(const Reg (&pixels)[4], uint8_t* to) {
        for (int i = 0; i < 4; ++i) {
            Store(pixels[i], to + i * kBytes);
        }
    }

    // The same without their fourth bytes, which must be 0.
    static void StorePixels24(const Reg (&pixels)[4], uint8_t* to) {
        const Reg a = Squeeze(pixels[0]), b = Squeeze(pixels[1]), c = Squeeze(pixels[2]), d = Squeeze(pixels[3]);
        Store(Or(a, _mm_slli_si128(b, 12)), to);
        Store(Or(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)), to + 16);
        Store(Or(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)), to + 32);
    }

    static void ClearBlock(int16_t* block) {
        for (int row = 0; row < 8; ++row) {
            Store(Reg{}, block + 8 * row);
        }
    }

    // A bit for each of a block's coefficients that is not 0, in natural order.
    static uint64_t NonZeroMask(const int16_t* block) {
        uint64_t zeros = 0;
        for (int i = 0; i < 64; i += 16) {
            const Reg bytes = _mm_packs_epi16(Load(block + i), Load(block + i + 8));
            zeros |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, Reg{}))) << i;
        }
        return ~zeros;
    }

private:
    // Four pixels of four bytes into the first twelve bytes.
    static Reg Squeeze(Reg pixels) {
        const Reg odd = _mm_slli_epi64(_mm_srli_epi64(pixels, 32), 24);
        const Reg pairs = Or(And(pixels, _mm_set1_epi64x(0xFFFFFF)), odd);
        return Or(_mm_move_epi64(pairs), _mm_slli_si128(_mm_srli_si128(pairs, 8), 6));
    }
};

}  // namespace
