// The one reader of entropy-coded bits. Internal to the primitives.
#pragma once

#include <cstring>

#include "platform/primitives/huffman.h"

// Tops the state's bits up byte by byte, minding stuffing, markers and the end of the data, and then measures the
// stretch of plain bytes that follows.
void RefillBytewise(const HuffmanSource& source);

namespace {  // Compiled anew for each processor level: see kernels.h.

// Holds the source's state in registers for the length of one call. After a Refill there are bits for two symbols,
// or for one and 25 bits more, unless the data has ended; then the read that needs too many returns false.
class BitReader {
public:
    explicit BitReader(const HuffmanSource& source) : m_source(source) { Load(); }
    BitReader(const BitReader&) = delete;
    ~BitReader() { Save(); }

    // Whether bits are needed is too hard to predict to be worth asking, so this takes as many whole bytes as fit,
    // perhaps none. The part of a further byte that slips in below them is put there again by the next refill.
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
        symbol = table.lookup[m_bits >> (64 - kLookupBits)];
        if (symbol.Length() == 0) [[unlikely]] {
            Refill();
            symbol = FindLongCode(table, static_cast<int>(m_bits >> (64 - kMaxCodeLength)));
        }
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
        m_count = 0;
        return status;
    }

    // The same after a read that returned false. With bits enough for any symbol, it was the code that was bad.
    PrimitiveStatus FailRead() {
        return Fail(m_source.marker != 0 || m_count >= 31 ? PrimitiveErrBadCode : PrimitiveErrExhausted);
    }

private:
    void Drop(int count) {
        m_bits <<= count;
        m_count -= count;
    }

    void Load() {
        m_bits = m_source.state.bits;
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
