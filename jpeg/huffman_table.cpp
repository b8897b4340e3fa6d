// Huffman tables and the DHT segment (T.81 B.2.4.2).
#include "jpeg/huffman_table.h"

#include <numeric>

#include "jpeg/decoder.h"

// Keeps Huffman tables in slots and fills them from a DHT segment, which may hold several tables.
// ParseDHT reads the code counts and symbols of one table at a time and passes them to Define,
// which allocates storage for an empty slot and then has Init build the decode table. A failed
// build empties the slot, so the next Define allocates again.
JpegStatus CJpegHuffmanTable::Create() {
    int size;
    JPEG_TRY(FromPrimitive(HuffmanDecodeTableSize(&size)));
    Clear();
    if (!m_decodeTable.Allocate(size)) return JpegErrOutOfMemory;
    m_empty = 0;
    return JpegOk;
}

JpegStatus CJpegHuffmanTable::Init(int id, int tableClass, const uint8_t* bits, const uint8_t* values) {
    m_huffTableId = id & 15;
    m_tableClass = tableClass & 15;

    // Most Motion-JPEG streams repeat the same tables in every frame.
    if (m_valid && std::memcmp(bits, m_bits, sizeof m_bits) == 0 && std::memcmp(values, m_vals, sizeof m_vals) == 0) {
        // The id and class were already updated above, so only the rebuilding is saved.
        return JpegOk;
    }
    CopyBytes(bits, m_bits, sizeof m_bits);
    CopyBytes(values, m_vals, sizeof m_vals);
    if (BuildHuffmanDecodeTable(m_bits, m_vals, m_decodeTable) != PrimitiveOk) {
        Clear();
        return JpegErrBadDHT;
    }
    m_valid = 1;
    return JpegOk;
}

JpegStatus CJpegHuffmanTable::Define(int id, int tableClass, const uint8_t* bits, const uint8_t* values) {
    if (m_empty) JPEG_TRY(Create());
    return Init(id, tableClass, bits, values);
}

void CJpegHuffmanTable::Clear() {
    m_empty = 1;
    m_valid = 0;
    ZeroBytes(m_bits, sizeof m_bits);
    ZeroBytes(m_vals, sizeof m_vals);
    m_decodeTable.Free();
    m_huffTableId = m_tableClass = 0;
}

JpegStatus CJpegDecoder::ParseDHT() {
    int remaining;
    JPEG_TRY(m_bitStream.ReadSegmentLength(&remaining));
    // A table takes at least 17 bytes, so a shorter remainder ends the loop and, unless it is 0,
    // fails below.
    while (remaining > kMaxCodeLength) {
        int tableClass, id;
        // Init compares all 256 values, so those beyond the coded count must be zero for a
        // repeated table to match.
        JpegHuffmanLists lists = {};
        JPEG_TRY(m_bitStream.ReadNibbles(&tableClass, &id));
        JPEG_TRY(m_bitStream.ReadBytes(lists.bits, kMaxCodeLength));
        remaining -= 1 + kMaxCodeLength;

        const int count = std::accumulate(lists.bits, lists.bits + kMaxCodeLength, 0);
        // Sixteen counts of up to 255 can add up to 4080, far more than lists.values holds.
        if (count > kMaxSymbols || count > remaining) return JpegErrBadDHT;
        JPEG_TRY(m_bitStream.ReadBytes(lists.values, count));
        remaining -= count;

        if (id >= kTableSlots) return JpegErrBadDHT;
        JPEG_TRY((tableClass == 0 ? m_dcTables : m_acTables)[id].Define(id, tableClass, lists.bits, lists.values));
    }
    return remaining == 0 ? EndSegment() : JpegErrBadDHT;
}
