// The vector operations of the kernels, on AVX2; vector_sse2.h says what each does. Internal to the primitives.
#pragma once

#include <immintrin.h>

#include "platform/primitives/vector_sse2.h"

namespace {  // Compiled anew for each processor level: see kernels.h.

// clang-format off
inline __m256i Add16(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
inline __m256i Add32(__m256i a, __m256i b) { return _mm256_add_epi32(a, b); }
inline __m256i Subtract16(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
inline __m256i Subtract32(__m256i a, __m256i b) { return _mm256_sub_epi32(a, b); }
// Unsigned subtraction that stops at zero: 3 - 5 gives 0.
inline __m256i SubtractOrZero16(__m256i a, __m256i b) { return _mm256_subs_epu16(a, b); }
inline __m256i MultiplyLow16(__m256i a, __m256i b) { return _mm256_mullo_epi16(a, b); }
inline __m256i MultiplyHigh16(__m256i a, __m256i b) { return _mm256_mulhi_epi16(a, b); }
// Multiplies signed 16-bit elements and adds neighbouring products into one 32-bit element.
inline __m256i MultiplyPairs(__m256i a, __m256i b) { return _mm256_madd_epi16(a, b); }
inline __m256i And(__m256i a, __m256i b) { return _mm256_and_si256(a, b); }
inline __m256i Or(__m256i a, __m256i b) { return _mm256_or_si256(a, b); }
// Packing works within each 128-bit lane, so the result holds a's low lane, b's low lane, a's high
// lane, b's high lane. Code that needs linear order must permute afterwards.
inline __m256i PackBytes(__m256i a, __m256i b) { return _mm256_packus_epi16(a, b); }
inline __m256i PackInt16(__m256i a, __m256i b) { return _mm256_packs_epi32(a, b); }
// The zips also stay within lanes: the low half means the low eight bytes of each lane.
inline __m256i ZipLow8(__m256i a, __m256i b) { return _mm256_unpacklo_epi8(a, b); }
inline __m256i ZipHigh8(__m256i a, __m256i b) { return _mm256_unpackhi_epi8(a, b); }
inline __m256i ZipLow16(__m256i a, __m256i b) { return _mm256_unpacklo_epi16(a, b); }
inline __m256i ZipHigh16(__m256i a, __m256i b) { return _mm256_unpackhi_epi16(a, b); }
inline __m256i ShiftLeft16(__m256i a, int bits) { return _mm256_slli_epi16(a, bits); }
inline __m256i ShiftRight16(__m256i a, int bits) { return _mm256_srai_epi16(a, bits); }
inline __m256i ShiftRight32(__m256i a, int bits) { return _mm256_srai_epi32(a, bits); }
// clang-format on

struct Avx2 {
    using Reg = __m256i;
    using Narrow = Sse2;
    static constexpr int kLanes = 2;
    static constexpr int kBytes = 32;

    static Reg Splat16(int16_t value) { return _mm256_set1_epi16(value); }
    static Reg Splat32(int value) { return _mm256_set1_epi32(value); }
    static Reg Repeat32(int a, int b, int c, int d) { return _mm256_setr_epi32(a, b, c, d, a, b, c, d); }

    template <int kIndex>
    static Reg Spread32(Reg value) {
        // Multiplying by 0x55 repeats the two-bit index in all four selector fields: index 2 gives
        // 0xAA. Each lane spreads its own element.
        return _mm256_shuffle_epi32(value, kIndex * 0x55);
    }
    static Reg PairByParity(Reg value) {
        // Reorders the 16-bit elements of each lane to 0 2 1 3 4 6 5 7, so that those of equal
        // parity become neighbours.
        return _mm256_shuffle_epi8(value, Repeat32(0x05040100, 0x07060302, 0x0D0C0908, 0x0F0E0B0A));
    }
    // Reverses the upper four 16-bit elements of each lane and leaves the lower four alone.
    static Reg ReverseHigh16(Reg value) { return _mm256_shufflehi_epi16(value, 0x1B); }

    static Reg Load(const void* from) { return _mm256_loadu_si256(static_cast<const Reg*>(from)); }
    static void Store(Reg value, void* to) { _mm256_storeu_si256(static_cast<Reg*>(to), value); }

    // Widens 16 bytes in linear order across both lanes, unlike a zip with zero.
    static Reg LoadWidened(const uint8_t* from) { return _mm256_cvtepu8_epi16(Sse2::Load(from)); }
    static Reg LoadIntoLanes(const void* from) { return _mm256_broadcastsi128_si256(Sse2::Load(from)); }
    // The low lane comes from the first block and the high lane from the second, at the same
    // offset.
    static Reg LoadLanes(const int16_t* const* blocks, int offset) {
        return _mm256_setr_m128i(Sse2::Load(blocks[0] + offset), Sse2::Load(blocks[1] + offset));
    }

    static void StoreLaneHalves(Reg value, uint8_t* low, uint8_t* high) {
        // Selector 0xD8 orders the quadwords 0 2 1 3, bringing the low halves of both lanes
        // together, then the high halves.
        const Reg sorted = _mm256_permute4x64_epi64(value, 0xD8);
        Sse2::Store(_mm256_castsi256_si128(sorted), low);
        Sse2::Store(_mm256_extracti128_si256(sorted, 1), high);
    }

    static void StorePixels32(const Reg (&pixels)[4], uint8_t* to) {
        // The lanes hold separate runs of pixels: the low lanes of all four vectors come first,
        // then the high ones. So the high lane of pixels[0] lands at byte 64.
        Store(_mm256_permute2x128_si256(pixels[0], pixels[1], 0x20), to);
        Store(_mm256_permute2x128_si256(pixels[2], pixels[3], 0x20), to + 32);
        Store(_mm256_permute2x128_si256(pixels[0], pixels[1], 0x31), to + 64);
        Store(_mm256_permute2x128_si256(pixels[2], pixels[3], 0x31), to + 96);
    }

    static void StorePixels24(const Reg (&pixels)[4], uint8_t* to) {
        // Each vector's twelve bytes are put where the outputs want them, so that blending is all that is left.
        constexpr int k0 = 0x04020100, k1 = 0x09080605, k2 = 0x0E0D0C0A;
        // The shuffles drop the fourth byte of each pixel. The -1 element clears four bytes and
        // sits one place earlier in each successive vector, leaving room for the next one's bytes.
        const Reg a = _mm256_shuffle_epi8(pixels[0], Repeat32(k0, k1, k2, -1));
        const Reg b = _mm256_shuffle_epi8(pixels[1], Repeat32(k1, k2, -1, k0));
        const Reg c = _mm256_shuffle_epi8(pixels[2], Repeat32(k2, -1, k0, k1));
        const Reg d = _mm256_shuffle_epi8(pixels[3], Repeat32(-1, k0, k1, k2));
        // Within each lane, `first` joins twelve bytes of a to four of b, `second` eight of b to
        // eight of c, and `third` four of c to twelve of d.
        const Reg first = _mm256_blend_epi32(a, b, 0x88);
        const Reg second = _mm256_blend_epi32(b, c, 0xCC);
        const Reg third = _mm256_blend_epi32(c, d, 0xEE);
        Store(_mm256_permute2x128_si256(first, second, 0x20), to);
        // The middle output needs the low lane of `third` and the high lane of `first`; both are
        // already in place, so a blend suffices.
        Store(_mm256_blend_epi32(third, first, 0xF0), to + 32);
        Store(_mm256_permute2x128_si256(second, third, 0x31), to + 64);
    }

    static void ClearBlock(int16_t* block) {
        for (int i = 0; i < 64; i += 16) {
            Store(Reg{}, block + i);
        }
    }

    static uint64_t NonZeroMask(const int16_t* block) {
        uint64_t zeros = 0;
        for (int i = 0; i < 64; i += 32) {
            // Signed saturation keeps nonzero values nonzero: 256 becomes 127, where truncation
            // would give 0. The permutation undoes the lane order of the pack, so bit i matches
            // coefficient i.
            const Reg bytes = _mm256_permute4x64_epi64(_mm256_packs_epi16(Load(block + i), Load(block + i + 16)), 0xD8);
            // Going through uint32_t prevents sign extension, which in the first pass would mark
            // coefficients 32 to 63 as zero whenever bit 31 is set.
            zeros |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, Reg{})))} << i;
        }
        return ~zeros;
    }
};

}  // namespace
