#pragma once

#include "jpeg/types.h"
#include "platform/primitives/memory.h"
#include "platform/primitives/zigzag.h"

// One quantisation table: its values as they were coded, and one table derived from them in natural order. That is
// made of integers for 8-bit frames or of floats for 12-bit frames. A table that was never defined is all zero.
class CJpegQuantTable {
    // With room to align what they hold, so that a table needs neither an allocation nor an aligned owner.
    uint8_t m_rawStorage[kBlockSize * sizeof(uint16_t) + kMemoryAlignment - 1] = {};
    uint8_t m_tableStorage[kBlockSize * sizeof(float) + kMemoryAlignment - 1] = {};

public:
    enum Form : int { IntegerForm = 0, FloatForm = 1 };

    CJpegQuantTable() = default;
    CJpegQuantTable(const CJpegQuantTable&) = delete;
    CJpegQuantTable& operator=(const CJpegQuantTable& other);
    virtual ~CJpegQuantTable() = default;

    // From 64 values in zigzag order: 8-bit values give the integer form, 16-bit values the float form.
    JpegStatus Define(int id, const uint8_t* values);
    JpegStatus Define(int id, const uint16_t* values);

    // From one form into the other.
    JpegStatus BuildIntegerTable();
    JpegStatus BuildFloatTable();

    // Null while the table is in the other form.
    const uint16_t* IntegerTable() const { return m_form == IntegerForm ? m_table16 : nullptr; }
    const float* FloatTable() const { return m_form == FloatForm ? m_tableFloat : nullptr; }

    uint16_t* const m_table16 = static_cast<uint16_t*>(AlignPointer(m_tableStorage, kMemoryAlignment));
    float* const m_tableFloat = reinterpret_cast<float*>(m_table16);
    int m_tableId = 0;
    Form m_form = IntegerForm;
    int m_defined = 0;
    uint8_t* const m_raw8 = static_cast<uint8_t*>(AlignPointer(m_rawStorage, kMemoryAlignment));
    uint16_t* const m_raw16 = reinterpret_cast<uint16_t*>(m_raw8);
    bool m_rawIs16Bit = false;  // always so in float form
};

// 64 values in zigzag order into floats in natural order.
[[nodiscard]] PrimitiveStatus QuantTableToFloat(const uint16_t* zigzag, float* natural);
