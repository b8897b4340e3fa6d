/*
 * Turns code counts and symbols into a table for decoding. The build walks the code lengths
 * upwards with a running 16-bit prefix, and fills from it both the direct look-up and the limits
 * for each length. FindLongCode searches those limits for codes that the look-up is too short to
 * hold.
 */
#include "platform/primitives/huffman_table.h"

#include <algorithm>

namespace {

constexpr int kPrefixCount = 1 << kMaxCodeLength;
constexpr int kUnusedPrefixBits = kMaxCodeLength - kLookupBits;

// Length 4 with value 0x23 packs to 0x00070207: total length 7, run 2, mask 7.
HuffmanSymbol MakeSymbol(int codeLength, int value) {
    const int extraBits = value & 15;
    return {static_cast<uint32_t>((codeLength + extraBits) | (value >> 4) << 8 | ((1 << extraBits) - 1) << 16)};
}

}  // namespace

PrimitiveStatus HuffmanDecodeTableSize(int* size) {
    if (!size) return PrimitiveErrNull;
    *size = sizeof(HuffmanDecodeTable);
    return PrimitiveOk;
}

PrimitiveStatus BuildHuffmanDecodeTable(const uint8_t* bits, const uint8_t* values, HuffmanDecodeTable* table) {
    if (!bits || !values || !table) return PrimitiveErrNull;
    *table = {};

    // Codes are handed out in rising order, so each one covers the next stretch of all 16-bit prefixes.
    int prefix = 0;
    int index = 0;
    for (int length = 1; length <= kMaxCodeLength; ++length) {
        const int span = kPrefixCount >> length;
        const int end = index + bits[length - 1];
        if (end > kMaxSymbols) return PrimitiveErrRange;

        // The quotient is the first code of this length. After two 2-bit codes, length 3 starts
        // with code 4 at index 2, so the offset is -2.
        table->indexOffset[length] = index - prefix / span;
        for (; index < end; ++index, prefix += span) {
            table->values[index] = values[index];
            if (prefix >= kPrefixCount) {
                if (length <= 8) return PrimitiveErrRange;
            } else if (length <= kLookupBits) {
                // A code owns each entry that begins with it: one of 3 bits fills 128 of the 1024.
                std::fill_n(table->lookup + (prefix >> kUnusedPrefixBits), span >> kUnusedPrefixBits,
                            MakeSymbol(length, values[index]));
            }
        }
        table->prefixEnd[length] = prefix;
    }
    return PrimitiveOk;
}

HuffmanSymbol FindLongCode(const HuffmanDecodeTable& table, int prefix) {
    for (int length = kLookupBits + 1; length <= kMaxCodeLength; ++length) {
        // The limits never fall as the length grows, so the first one above the prefix gives the
        // length.
        if (prefix < table.prefixEnd[length]) {
            const int code = prefix >> (kMaxCodeLength - length);
            return MakeSymbol(length, table.values[code + table.indexOffset[length]]);
        }
    }
    return {UINT8_MAX};
}
