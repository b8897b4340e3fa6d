// The Huffman decoders that take the time: those of AC coefficients. Internal to the primitives.
//
// `Level` lends them two operations on a whole block, ClearBlock and NonZeroMask; the rest gains from being compiled
// with the level's shift and bit-counting instructions.
#pragma once

#include "platform/primitives/bit_reader.h"
#include "platform/primitives/zigzag.h"

namespace {  // Compiled anew for each processor level: see kernels.h.

template <class Level>
PrimitiveStatus DecodeSequentialBlock(const HuffmanSource& source, int16_t* block, int16_t& lastDc,
                                      const HuffmanDecodeTable* dcTable, const HuffmanDecodeTable* acTable) {
    Level::ClearBlock(block);
    source.state.coefCount = 0;
    if (!dcTable || !acTable) return PrimitiveErrNull;

    BitReader reader(source);
    PrimitiveStatus status = DecodeDc(reader, *dcTable, lastDc);
    if (status != PrimitiveOk) return status;
    block[0] = lastDc;

    // Decodes one AC symbol and tells whether the block goes on. ZRL needs no case of its own: it is a run of 15
    // before a value of 0.
    size_t position = 0;
    const auto step = [&]() __attribute__((always_inline)) {
        HuffmanSymbol symbol;
        int value;
        if (!reader.ReadSymbol(*acTable, symbol, value)) [[unlikely]] {
            status = reader.FailRead();
            return false;
        }
        if (symbol.IsEndOfBlock()) return false;
        position += static_cast<unsigned>(symbol.Run()) + size_t{1};
        if (position >= kBlockSize) [[unlikely]] {
            position = kBlockSize - 1;
            status = reader.Fail(PrimitiveErrBadRun);
            return false;
        }
        block[kNaturalIndex[position]] = static_cast<int16_t>(value);
        return position != kBlockSize - 1;
    };
    while (step()) {
        reader.Refill();
        if (!step()) break;
    }
    source.state.coefCount = static_cast<int>(position) + 1;
    return status;
}

// In a progressive scan a symbol without extra bits, unless it is ZRL, starts a run of blocks that end here.
inline bool StartsEobRun(HuffmanSymbol symbol) {
    return symbol.ExtraMask() == 0 && symbol.Run() != 15;
}

[[gnu::always_inline, nodiscard]] inline bool ReadEobRun(BitReader& reader, HuffmanSymbol symbol, int& eobRun) {
    int lowBits;
    if (!reader.ReadBits(symbol.Run(), lowBits)) return false;
    eobRun = (1 << symbol.Run()) + lowBits;
    return true;
}

// T.81 G.1.2.2, for a block that no end-of-band run covers.
inline PrimitiveStatus DecodeAcFirst(const HuffmanSource& source, int16_t* block, const SpectralBand& band,
                                     const HuffmanDecodeTable& table) {
    BitReader reader(source);
    for (int position = band.start; position <= band.end; ++position) {
        HuffmanSymbol symbol;
        int value;
        reader.Refill();
        if (!reader.ReadSymbol(table, symbol, value)) return reader.FailRead();
        position += symbol.Run();
        if (symbol.ExtraMask() != 0) [[likely]] {
            if (position > band.end) return reader.Fail(PrimitiveErrBadRun);
            block[kNaturalIndex[position]] = static_cast<int16_t>(value << band.lowBit);
        } else if (StartsEobRun(symbol)) {
            if (!ReadEobRun(reader, symbol, source.state.eobRun)) return reader.FailRead();
            --source.state.eobRun;
            break;
        }
    }
    return PrimitiveOk;
}

// The correction bits of one block. They come scattered between the symbols; gathered, they are applied in one loop.
class Corrections {
public:
    // `history` has a bit for each zigzag position in the band whose coefficient an earlier scan made non-zero.
    explicit Corrections(uint64_t history) : m_history(history), m_pending(history) {}

    bool AnyPending() const { return m_pending != 0; }

    // Reads the bits of those of `positions` that have none yet.
    [[gnu::always_inline, nodiscard]] bool Read(BitReader& reader, uint64_t positions) {
        int count = __builtin_popcountll(m_pending & positions);
        m_pending &= ~positions;
        for (; count > kBitsAtOnce; count -= kBitsAtOnce)
            [[unlikely]] {
                if (!Append(reader, kBitsAtOnce)) return false;
                reader.Refill();
            }
        return Append(reader, count);
    }

    // A 1 moves its coefficient away from zero by the bit that the scan codes.
    void Apply(int16_t* block, int lowBit) const {
        uint64_t positions = m_history;
        for (int index = m_count - 1; index >= 0; --index, positions &= positions - 1) {
            int16_t& coefficient = block[kNaturalIndex[__builtin_ctzll(positions)]];
            const int growth = (static_cast<int>(m_bits >> index & 1) << lowBit) & ~coefficient;
            const int sign = coefficient >> 15;
            coefficient = static_cast<int16_t>(coefficient + ((growth ^ sign) - sign));
        }
    }

private:
    static constexpr int kBitsAtOnce = 25;

    [[gnu::always_inline]] bool Append(BitReader& reader, int count) {
        int bits;
        if (!reader.ReadBits(count, bits)) return false;
        m_bits = m_bits << count | bits;
        m_count += count;
        return true;
    }

    uint64_t m_history;
    uint64_t m_pending;
    uint64_t m_bits = 0;
    int m_count = 0;
};

// Reads a block's share of a refinement scan. Runs count only `zeros`, the positions without a history.
[[gnu::always_inline]] inline PrimitiveStatus ReadRefinement(const HuffmanSource& source, int16_t* block, int lowBit,
                                                             const HuffmanDecodeTable& table, uint64_t zeros,
                                                             Corrections& corrections) {
    BitReader reader(source);
    int& eobRun = source.state.eobRun;
    while (eobRun == 0) {
        if (zeros == 0 && !corrections.AnyPending()) return PrimitiveOk;
        HuffmanSymbol symbol;
        int sign;
        reader.Refill();
        if (!reader.ReadSymbol(table, symbol, sign)) return reader.FailRead();
        if (StartsEobRun(symbol)) {
            if (!ReadEobRun(reader, symbol, eobRun)) return reader.FailRead();
            break;
        }
        if (symbol.ExtraMask() > 1) return reader.Fail(PrimitiveErrBadCode);

        for (int run = symbol.Run(); run > 0; --run) {
            zeros &= zeros - 1;
        }
        const uint64_t target = zeros & -zeros;
        zeros ^= target;
        if (!corrections.Read(reader, target - 1)) return reader.FailRead();
        if (target != 0) {
            block[kNaturalIndex[__builtin_ctzll(target)]] = static_cast<int16_t>(sign << lowBit);
        } else if (sign != 0) {
            return reader.Fail(PrimitiveErrBadRun);
        }
    }
    --eobRun;
    reader.Refill();
    return corrections.Read(reader, UINT64_MAX) ? PrimitiveOk : reader.FailRead();
}

// T.81 G.1.2.3, on masks of zigzag positions, so that no coefficient is visited only to be passed over.
template <class Level>
PrimitiveStatus DecodeAcRefine(const HuffmanSource& source, int16_t* block, const SpectralBand& band,
                               const HuffmanDecodeTable& table) {
    const uint64_t natural = Level::NonZeroMask(block);
    uint64_t nonZero = 0;
    for (int row = 0; row < kBlockSide; ++row) {
        nonZero |= g_zigzagMasks.ofRow[row][natural >> (kBlockSide * row) & 0xFF];
    }
    const uint64_t inBand = (UINT64_MAX << band.start) & (UINT64_MAX >> (63 - band.end));

    Corrections corrections(inBand & nonZero);
    const PrimitiveStatus status = ReadRefinement(source, block, band.lowBit, table, inBand & ~nonZero, corrections);
    corrections.Apply(block, band.lowBit);
    return status;
}

}  // namespace
