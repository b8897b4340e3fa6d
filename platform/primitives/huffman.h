// Huffman decoding of entropy-coded JPEG data: sequential and progressive blocks, and lossless differences.
//
// All of it is safe on any table and any data. On failure the output keeps what was decoded before, and the bits that
// were held are dropped. A table that was never built is passed as null and fails with PrimitiveErrNull.
#pragma once

#include <cstdint>

#include "platform/primitives/huffman_table.h"
#include "platform/primitives/status.h"

// What the decoders keep from one call to the next within a restart interval.
struct HuffmanBitState {
    uint64_t bits;   // the next bits of the data, the first of them on top
    int bitCount;    // how many of them have been taken from the input
    int plainBytes;  // this many bytes from the read position on are no 0xFF, and each has 7 more bytes behind it
    int eobRun;      // blocks that an end-of-band run still covers
    int coefCount;   // one more than the zigzag position of the last coefficient coded in the last sequential block
};

// Where the decoders read. Between calls the owner may slide the unread bytes and add more; whoever else moves the
// position must reset the state.
struct HuffmanSource {
    const uint8_t* data;
    const int& length;
    int& position;
    int& marker;  // receives the code of a marker that is met; while it is not 0, nothing is read
    HuffmanBitState& state;
};

// No call that decodes up to this many symbols, as a block does, needs more than kHuffmanLookahead unread bytes: a
// symbol and the read-ahead have at most 31 and 64 bits, and stuffing can double every byte.
inline constexpr int kMaxSymbolsPerCall = 64;
inline constexpr int kHuffmanLookahead = 2 * (4 * kMaxSymbolsPerCall + 16);

// What a progressive AC scan codes: zigzag positions Ss to Se, above bit Al.
struct SpectralBand {
    int start;
    int end;
    int lowBit;
};

[[nodiscard]] PrimitiveStatus HuffmanBitStateSize(int* size);
[[nodiscard]] PrimitiveStatus ResetHuffmanBitState(HuffmanBitState* state);

// Clears a block and decodes it into natural order (T.81 F.2.2).
[[nodiscard]] PrimitiveStatus DecodeHuffmanBlock8x8(const HuffmanSource& source, int16_t* block, int16_t& lastDc,
                                                    const HuffmanDecodeTable* dcTable,
                                                    const HuffmanDecodeTable* acTable);

// The four kinds of progressive scan, a block at a time (T.81 G.1.2).
[[nodiscard]] PrimitiveStatus DecodeProgressiveDcFirst(const HuffmanSource& source, int16_t* block, int16_t& lastDc,
                                                       int lowBit, const HuffmanDecodeTable* table);
[[nodiscard]] PrimitiveStatus DecodeProgressiveDcRefine(const HuffmanSource& source, int16_t* block, int lowBit);
[[nodiscard]] PrimitiveStatus DecodeProgressiveAcFirst(const HuffmanSource& source, int16_t* block,
                                                       const SpectralBand& band, const HuffmanDecodeTable* table);
[[nodiscard]] PrimitiveStatus DecodeProgressiveAcRefine(const HuffmanSource& source, int16_t* block,
                                                        const SpectralBand& band, const HuffmanDecodeTable* table);

// Lossless differences (T.81 H.1.2.2): `count` for each component, coded in turns, or a single one.
[[nodiscard]] PrimitiveStatus DecodeHuffmanLosslessRow(const HuffmanSource& source, int16_t* const* differences,
                                                       int count, int components,
                                                       const HuffmanDecodeTable* const* tables);
[[nodiscard]] PrimitiveStatus DecodeHuffmanLosslessSample(const HuffmanSource& source, int16_t* difference,
                                                          const HuffmanDecodeTable* table);
