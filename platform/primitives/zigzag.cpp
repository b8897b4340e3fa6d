/*
 * Reorders 64 values of 8 or 16 bits from zigzag to natural order, and builds at compile time the
 * lookup that takes masks the other way, from natural indices to zigzag positions.
 */
#include "platform/primitives/zigzag.h"

namespace {

template <class Value>
PrimitiveStatus Dezigzag(const Value* zigzag, uint16_t* natural) {
    if (!zigzag || !natural) return PrimitiveErrNull;
    for (int position = 0; position < kBlockSize; ++position) {
        natural[kNaturalIndex[position]] = zigzag[position];
    }
    return PrimitiveOk;
}

constexpr ZigzagMasks MakeZigzagMasks() {
    ZigzagMasks masks = {};
    for (int position = 0; position < kBlockSize; ++position) {
        const int row = kNaturalIndex[position] / kBlockSide;
        const int column = kNaturalIndex[position] % kBlockSide;
        for (uint64_t columns = 0; columns < 256; ++columns) {
            // Row 1 with columns 0b11 holds natural indices 8 and 9, whose zigzag positions are 2
            // and 4, so its entry is 0x14. `columns` has 64 bits so that the shift can reach
            // position 63.
            masks.ofRow[row][columns] |= (columns >> column & 1) << position;
        }
    }
    return masks;
}

}  // namespace

constinit const ZigzagMasks g_zigzagMasks = MakeZigzagMasks();

PrimitiveStatus BuildDequantTable16(const uint8_t* zigzag, uint16_t* natural) {
    return Dezigzag(zigzag, natural);
}

PrimitiveStatus DezigzagBlock16(const uint16_t* zigzag, uint16_t* natural) {
    return Dezigzag(zigzag, natural);
}
