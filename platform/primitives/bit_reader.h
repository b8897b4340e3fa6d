// The one reader of entropy-coded bits. Internal to the primitives.
#pragma once

#include <cstring>

#include "platform/primitives/huffman.h"

// Tops the state's bits up byte by byte, minding stuffing, markers and the end of the data, and then measures the
// stretch of plain bytes that follows.
void RefillBytewise(const HuffmanSource& source);

namespace {  // Compiled anew for each processor level: see kernels.h.

// Holds the source's state in registers for the length of one call. A Refill lasts for two reads, each of a symbol or
// of up to 25 bits, unless the data has ended; then the read that needs too many bits returns false.
//
// Decoding is one chain, from a look-up to a length to the next look-up, and a refill is kept out of it: it brings 64
// good bits, of which it counts 56 or more. Two reads leave at least 14, enough for the next look-up, so that goes by
// the bits as they were before the refill.
class BitReader {
public:
    explicit BitReader(const HuffmanSource& source) : m_source(source) { Load(); }
    BitReader(const BitReader&) = delete;
    ~BitReader() { Save(); }

    // Whether bits are needed is too hard to predict to be worth asking, so this takes as many whole bytes as fit,
    // perhaps none. The part of a further byte that comes in below them is put there again by the next refill.
    [[gnu::always_inline]] void Refill() {
        const int bytes = (63 - m_count) >> 3;
        if (bytes < m_plainBytes) [[likely]] {
            uint64_t word;
            std::memcpy(&word, m_next, sizeof word);
            m_bits |= __builtin_bswap64(word) >> m_count;
            m_count |= 56;
            m_next += bytes;
            m_plainBytes -= bytes;
        } else {
            Save();
            RefillBytewise(m_source);
            Load();
        }
    }

    // Reads a code and its extra bits. `value` is what those stand for (T.81 F.2.2.1, EXTEND), 0 without any.
    [[gnu::always_inline, nodiscard]] bool ReadSymbol(const HuffmanDecodeTable& table, HuffmanSymbol& symbol,
                                                      int& value) {
        symbol = table.lookup[m_lookupIndex];
        if (symbol.Length() != 0) [[likely]] {
            return Take(symbol, value);
        }
        // A long code pays for itself, so that the caller's count of reads holds.
        Refill();
        symbol = FindLongCode(table, static_cast<int>(m_bits >> (64 - kMaxCodeLength)));
        if (!Take(symbol, value)) return false;
        Refill();
        return true;
    }

    // Reads `count` bits, 0 or more, as a number.
    [[gnu::always_inline, nodiscard]] bool ReadBits(int count, int& value) {
        if (count > m_count) [[unlikely]] {
            return false;
        }
        value = static_cast<int>(m_bits >> 1 >> (63 - count));
        Drop(count);
        return true;
    }

    // Gives up the bits held, so that a later call gets past the damage, and returns `status`.
    PrimitiveStatus Fail(PrimitiveStatus status) {
        m_bits = 0;
        m_count = m_plainBytes = 0;
        return status;
    }

    // The same after a read that returned false. With bits enough for any symbol, it was the code that was bad.
    PrimitiveStatus FailRead() {
        return Fail(m_source.marker != 0 || m_count >= 31 ? PrimitiveErrBadCode : PrimitiveErrExhausted);
    }

private:
    [[gnu::always_inline]] bool Take(HuffmanSymbol symbol, int& value) {
        if (symbol.Length() > m_count) [[unlikely]] {
            return false;
        }
        // Extra bits that start with 0 stand for a negative value, which lies the mask below them.
        const int mask = symbol.ExtraMask();
        const int extra = static_cast<int>(m_bits >> (64 - symbol.Length())) & mask;
        value = extra - (mask & ((2 * extra - mask) >> 31));
        Drop(symbol.Length());
        return true;
    }

    void Drop(int count) {
        m_bits <<= count;
        m_lookupIndex = m_bits >> (64 - kLookupBits);
        m_count -= count;
    }

    void Load() {
        m_bits = m_source.state.bits;
        m_lookupIndex = m_bits >> (64 - kLookupBits);
        m_count = m_source.state.bitCount;
        m_plainBytes = m_source.state.plainBytes;
        m_next = m_source.data + m_source.position;
    }

    void Save() const {
        m_source.state.bits = m_bits;
        m_source.state.bitCount = m_count;
        m_source.state.plainBytes = m_plainBytes;
        m_source.position = static_cast<int>(m_next - m_source.data);
    }

    const HuffmanSource& m_source;
    const uint8_t* m_next;
    uint64_t m_bits;
    uint64_t m_lookupIndex;
    int m_count;
    int m_plainBytes;
};

// Decodes a DC difference and adds it to the predictor, modulo 2^16 (T.81 F.2.2.1).
[[gnu::always_inline]] inline PrimitiveStatus DecodeDc(BitReader& reader, const HuffmanDecodeTable& table,
                                                       int16_t& lastDc) {
    HuffmanSymbol symbol;
    int difference;
    reader.Refill();
    if (!reader.ReadSymbol(table, symbol, difference)) return reader.FailRead();
    if (symbol.Run() != 0) return reader.Fail(PrimitiveErrBadCode);  // There is no category above 15.
    lastDc = static_cast<int16_t>(lastDc + difference);
    return PrimitiveOk;
}

}  // namespace
