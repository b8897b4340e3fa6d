// The table from which Huffman codes are decoded.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

inline constexpr int kMaxCodeLength = 16;
inline constexpr int kMaxSymbols = 256;

// Codes up to this length, which are nearly all that occur, are found by one look-up.
inline constexpr int kLookupBits = 10;

// A symbol as the decoders want it, in one register. Its low four bits say how many extra bits follow the code. The
// length counts them too, so the reader can move on to the next code before this one's value has been worked out.
struct HuffmanSymbol {
    // Always inlined, so that no copy for one processor level can stand in for another's.
    [[gnu::always_inline]] int Length() const { return static_cast<int>(packed & 0xFF); }
    // The high four bits: the zeros before an AC coefficient.
    [[gnu::always_inline]] int Run() const { return static_cast<int>(packed >> 8 & 0xFF); }
    // As many ones as there are extra bits.
    [[gnu::always_inline]] int ExtraMask() const { return static_cast<int>(packed >> 16); }
    [[gnu::always_inline]] bool IsEndOfBlock() const { return packed <= 0xFF; }

    uint32_t packed;
};

struct HuffmanDecodeTable {
    HuffmanSymbol lookup[1 << kLookupBits];  // by the next bits; length 0 where they start no code that short
    // For each code length: the first 16-bit prefix beyond its codes, and what makes a code its index in `values`.
    int32_t prefixEnd[kMaxCodeLength + 1];
    int32_t indexOffset[kMaxCodeLength + 1];
    uint8_t values[kMaxSymbols];
};

[[nodiscard]] PrimitiveStatus HuffmanDecodeTableSize(int* size);

// Builds a table from BITS and HUFFVAL (T.81 Annex C). Fails for more than 256 codes, and when the codes of up to
// 8 bits alone are more than there can be; surplus longer codes can never be matched and do no harm.
[[nodiscard]] PrimitiveStatus BuildHuffmanDecodeTable(const uint8_t* bits, const uint8_t* values,
                                                      HuffmanDecodeTable* table);

// The symbol of a code longer than kLookupBits that starts the 16 bits of `prefix`. Where there is none, the length
// is more than any reader holds.
HuffmanSymbol FindLongCode(const HuffmanDecodeTable& table, int prefix);
