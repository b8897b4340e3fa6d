/*
 * Decodes Huffman-coded coefficients and lossless differences. Sequential blocks and AC bands go
 * to the kernels of the selected level, while DC values and lossless samples are decoded here
 * through a BitReader. It loads the source's bit state when built and saves it when destroyed, so
 * successive calls on one source continue where the last one stopped. Near markers, stuffing and
 * the end of the data, it falls back on RefillBytewise.
 */
#include "platform/primitives/huffman.h"

#include <algorithm>

#include "platform/primitives/bit_reader.h"
#include "platform/primitives/kernels.h"
#include "platform/primitives/zigzag.h"

namespace {

// The next data byte, or -1 at a marker or the end of the data (T.81 B.1.1.2, B.1.1.5).
int TakeDataByte(const HuffmanSource& source) {
    while (source.marker == 0 && source.position < source.length) {
        const uint8_t* next = source.data + source.position;
        if (next[0] != 0xFF) {
            ++source.position;
            return next[0];
        }
        if (source.position + 1 == source.length) break;  // What this 0xFF means, only more input can tell.
        if (next[1] == 0xFF) {
            ++source.position;
            continue;
        }
        // Passes both bytes, be they a stuffed FF 00, which yields one 0xFF, or a marker. A marker
        // is kept in the source and ends this loop, and later calls return -1 at once while it is
        // set.
        source.position += 2;
        if (next[1] == 0x00) return 0xFF;
        source.marker = next[1];
    }
    return -1;
}

// The bytes before the next 0xFF, as far as a whole word can be loaded from them.
int CountPlainBytes(const uint8_t* data, int length) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    // A word can be loaded from the first length - 7 positions. With 20 bytes and an 0xFF at 10,
    // the limit is 13 and the second word finds it in its third byte, so the count is 10; an 0xFF
    // at 14 gives 13.
    const int limit = length - 7;
    for (int count = 0; count < limit; count += 8) {
        uint64_t word;
        std::memcpy(&word, data + count, sizeof word);
        const uint64_t found = (~word - kOnes) & word & (kOnes << 7);  // The lowest bit set lies in the first 0xFF.
        if (found != 0) return std::min(count + __builtin_ctzll(found) / 8, limit);
    }
    return std::max(limit, 0);
}

bool IsLowBit(int lowBit) {
    return lowBit >= 0 && lowBit <= 13;
}

PrimitiveStatus CheckAcScan(const SpectralBand& band, const HuffmanDecodeTable* table) {
    if (!table) return PrimitiveErrNull;
    const bool valid = band.start >= 1 && band.start <= band.end && band.end < kBlockSize && IsLowBit(band.lowBit);
    return valid ? PrimitiveOk : PrimitiveErrRange;
}

[[gnu::always_inline]] inline PrimitiveStatus DecodeDifference(BitReader& reader, const HuffmanDecodeTable* table,
                                                               int16_t& difference) {
    if (!table) return PrimitiveErrNull;
    HuffmanSymbol symbol;
    int value;
    reader.Refill();
    if (!reader.ReadSymbol(*table, symbol, value)) return reader.FailRead();
    if (symbol.Run() != 0) [[unlikely]] {
        // Category 16 is the last, and has no extra bits.
        if (symbol.Run() != 1 || symbol.ExtraMask() != 0) return reader.Fail(PrimitiveErrBadCode);
        // Stored as -32768, which is the same difference modulo 2^16.
        value = 32768;
    }
    difference = static_cast<int16_t>(value);
    return PrimitiveOk;
}

}  // namespace

void RefillBytewise(const HuffmanSource& source) {
    HuffmanBitState& state = source.state;
    // The bits held fill the word from the top and each byte goes right below them. Unless the
    // data gives out, the loop ends with 56 to 63 bits.
    while (state.bitCount < 56) {
        const int byte = TakeDataByte(source);
        if (byte < 0) break;
        state.bits |= static_cast<uint64_t>(byte) << (56 - state.bitCount);
        state.bitCount += 8;
    }
    // A count above 0 means that the loop reached 56 bits, since a marker or the end of the data
    // leaves none, so the shift below is 0 to 7. With 60 bits held, the upper 4 of the next byte
    // complete the word, uncounted.
    state.plainBytes =
        source.marker != 0 ? 0 : CountPlainBytes(source.data + source.position, source.length - source.position);
    // A fast refill can follow, and counts on 64 good bits.
    if (state.plainBytes > 0) state.bits |= source.data[source.position] >> (state.bitCount - 56);
}

PrimitiveStatus HuffmanBitStateSize(int* size) {
    if (!size) return PrimitiveErrNull;
    *size = sizeof(HuffmanBitState);
    return PrimitiveOk;
}

PrimitiveStatus ResetHuffmanBitState(HuffmanBitState* state) {
    if (!state) return PrimitiveErrNull;
    *state = {};
    return PrimitiveOk;
}

PrimitiveStatus DecodeHuffmanBlock8x8(const HuffmanSource& source, int16_t* block, int16_t& lastDc,
                                      const HuffmanDecodeTable* dcTable, const HuffmanDecodeTable* acTable) {
    return g_kernels.sequentialBlock(source, block, lastDc, dcTable, acTable);
}

PrimitiveStatus DecodeProgressiveDcFirst(const HuffmanSource& source, int16_t* block, int16_t& lastDc, int lowBit,
                                         const HuffmanDecodeTable* table) {
    if (!table) return PrimitiveErrNull;
    if (!IsLowBit(lowBit)) return PrimitiveErrRange;
    BitReader reader(source);
    const PrimitiveStatus status = DecodeDc(reader, *table, lastDc);
    // The predictor itself stays unshifted for the next block: 5 at low bit 2 stores 20.
    if (status == PrimitiveOk) block[0] = static_cast<int16_t>(lastDc << lowBit);
    return status;
}

PrimitiveStatus DecodeProgressiveDcRefine(const HuffmanSource& source, int16_t* block, int lowBit) {
    if (!IsLowBit(lowBit)) return PrimitiveErrRange;
    BitReader reader(source);
    int bit;
    reader.Refill();
    if (!reader.ReadBits(1, bit)) return reader.FailRead();
    // Setting the bit works for either sign in two's complement: a 1 at low bit 1 turns 20 into 22
    // and -20 into -18.
    block[0] = static_cast<int16_t>(block[0] | bit << lowBit);
    return PrimitiveOk;
}

PrimitiveStatus DecodeProgressiveAcFirst(const HuffmanSource& source, int16_t* block, const SpectralBand& band,
                                         const HuffmanDecodeTable* table) {
    if (const PrimitiveStatus status = CheckAcScan(band, table)) return status;
    // Inside an end-of-band run the block has no codes of its own, so it is left as it is and only
    // the run shrinks.
    if (source.state.eobRun == 0) return g_kernels.acFirst(source, block, band, *table);
    --source.state.eobRun;
    return PrimitiveOk;
}

PrimitiveStatus DecodeProgressiveAcRefine(const HuffmanSource& source, int16_t* block, const SpectralBand& band,
                                          const HuffmanDecodeTable* table) {
    if (const PrimitiveStatus status = CheckAcScan(band, table)) return status;
    // An end-of-band run allows no shortcut here: coefficients that are already nonzero still have
    // correction bits in the data.
    return g_kernels.acRefine(source, block, band, *table);
}

PrimitiveStatus DecodeHuffmanLosslessRow(const HuffmanSource& source, int16_t* const* differences, int count,
                                         int components, const HuffmanDecodeTable* const* tables) {
    BitReader reader(source);
    // The components take turns sample by sample and share one reader. After a failure the
    // differences decoded so far stay written.
    for (int x = 0; x < count; ++x) {
        for (int c = 0; c < components; ++c) {
            if (const PrimitiveStatus status = DecodeDifference(reader, tables[c], differences[c][x])) return status;
        }
    }
    return PrimitiveOk;
}

PrimitiveStatus DecodeHuffmanLosslessSample(const HuffmanSource& source, int16_t* difference,
                                            const HuffmanDecodeTable* table) {
    BitReader reader(source);
    return DecodeDifference(reader, table, *difference);
}
