// Quantisation tables and the DQT segment (T.81 B.2.4.1).
#include "jpeg/quant_table.h"

#include <algorithm>

#include "jpeg/decoder.h"
#include "platform/primitives/planes.h"

// Reads quantisation tables from a DQT segment and turns them from zigzag order into the natural
// order that dequantisation uses. ParseDQT collects one table's values, and their type picks the
// Define overload: 8-bit values lead to BuildIntegerTable, 16-bit values to BuildFloatTable. Both
// build from the raw values, which are kept, so a table can change form later.
PrimitiveStatus QuantTableToFloat(const uint16_t* zigzag, float* natural) {
    uint16_t values[kBlockSize];
    const PrimitiveStatus status = DezigzagBlock16(zigzag, values);
    if (status == PrimitiveOk) std::copy_n(values, kBlockSize, natural);
    return status;
}

CJpegQuantTable& CJpegQuantTable::operator=(const CJpegQuantTable& other) {
    // The pointers are const and lead into each object's own storage, so contents are copied
    // between the aligned addresses. The wider type of each pair covers the narrower one, which
    // shares its memory.
    MoveBytes(other.m_raw16, m_raw16, kBlockSize * sizeof *m_raw16);
    MoveBytes(other.m_tableFloat, m_tableFloat, kBlockSize * sizeof *m_tableFloat);
    m_tableId = other.m_tableId;
    m_form = other.m_form;
    m_defined = other.m_defined;
    m_rawIs16Bit = other.m_rawIs16Bit;
    return *this;
}

JpegStatus CJpegQuantTable::Define(int id, const uint8_t* values) {
    m_tableId = id;
    CopyBytes(values, m_raw8, kBlockSize);
    m_rawIs16Bit = false;
    return BuildIntegerTable();
}

JpegStatus CJpegQuantTable::Define(int id, const uint16_t* values) {
    m_tableId = id;
    CopyInt16(values, m_raw16, kBlockSize);
    m_rawIs16Bit = true;
    return BuildFloatTable();
}

JpegStatus CJpegQuantTable::BuildIntegerTable() {
    // Raw values that BuildFloatTable has widened stay 16-bit, so the way back to integers must
    // read them as such.
    JPEG_TRY(
        FromPrimitive(m_rawIs16Bit ? DezigzagBlock16(m_raw16, m_table16) : BuildDequantTable16(m_raw8, m_table16)));
    m_form = IntegerForm;
    m_defined = 1;
    return JpegOk;
}

JpegStatus CJpegQuantTable::BuildFloatTable() {
    if (!m_rawIs16Bit) {
        constexpr PlaneSize kSize = {kBlockSide, kBlockSide};
        uint16_t wide[kBlockSize];
        // m_raw8 and m_raw16 are the same memory, and widening in place could overwrite bytes not
        // yet read. Steps are in bytes, so a row of 8 values takes 16 once widened.
        JPEG_TRY(FromPrimitive(WidenPlane8To16(m_raw8, kBlockSide, wide, 2 * kBlockSide, kSize)));
        JPEG_TRY(FromPrimitive(CopyPlane16(wide, 2 * kBlockSide, m_raw16, 2 * kBlockSide, kSize)));
        m_rawIs16Bit = true;
    }
    JPEG_TRY(FromPrimitive(QuantTableToFloat(m_raw16, m_tableFloat)));
    m_form = FloatForm;
    m_defined = 1;
    return JpegOk;
}

JpegStatus CJpegDecoder::ParseDQT() {
    int remaining;
    JPEG_TRY(m_bitStream.ReadSegmentLength(&remaining));
    while (remaining > 0) {
        int wide, id;
        JPEG_TRY(m_bitStream.ReadNibbles(&wide, &id));
        if (id >= kTableSlots || wide > 1) return JpegErrBadDQT;

        // The values are gathered first, so that a cut segment leaves the table as it was.
        if (wide) {
            uint16_t values[kBlockSize];
            for (uint16_t& value : values) {
                int word;
                JPEG_TRY(m_bitStream.ReadWord(&word));
                value = static_cast<uint16_t>(word);
            }
            JPEG_TRY(m_quantTables[id].Define(id, values));
        } else {
            uint8_t values[kBlockSize];
            JPEG_TRY(m_bitStream.ReadBytes(values, kBlockSize));
            JPEG_TRY(m_quantTables[id].Define(id, values));
        }
        // One byte of nibbles plus 64 or 128 bytes of values: 65 or 129.
        remaining -= 1 + (kBlockSize << wide);
    }
    return remaining == 0 ? EndSegment() : JpegErrBadDQT;
}
