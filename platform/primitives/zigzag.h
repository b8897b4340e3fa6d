// The two orders of a block's 64 values: zigzag, as they are coded, and natural, row by row.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;

// The natural index of each zigzag position (T.81 Figure A.6).
constexpr uint8_t kNaturalIndex[kBlockSize] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Turns a mask of natural indices into a mask of zigzag positions, a row of the block at a time.
struct ZigzagMasks {
    uint64_t ofRow[kBlockSide][256];
};
extern const ZigzagMasks g_zigzagMasks;

// Both take 64 values in zigzag order and store them in natural order.
[[nodiscard]] PrimitiveStatus BuildDequantTable16(const uint8_t* zigzag, uint16_t* natural);
[[nodiscard]] PrimitiveStatus DezigzagBlock16(const uint16_t* zigzag, uint16_t* natural);
