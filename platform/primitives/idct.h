// Dequantisation and inverse DCT (T.81 A.3.3), with the level shift and the clamp.
//
// Each primitive takes a row of blocks, and writes their samples side by side, in lines that lie `step` bytes apart.
// Tables are in natural order. A null pointer or a step below 1 fails.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

// Blocks that are neighbours in the picture. In memory they lie in groups, one for each MCU.
struct BlockRow {
    const int16_t* first;
    int groups = 1;
    int blocksPerGroup = 1;
    int groupStride = 0;  // coefficients from the start of one group to the start of the next
};

// 8 x 8 samples for each block.
[[nodiscard]] PrimitiveStatus DequantIdct8x8To8u(const BlockRow& blocks, uint8_t* out, int step, const uint16_t* table);

// The same from the DC coefficient, the top-left 2 x 2 or the top-left 4 x 4 coefficients alone.
[[nodiscard]] PrimitiveStatus DequantIdctDcOnlyTo8u(const BlockRow& blocks, uint8_t* out, int step,
                                                    const uint16_t* table);
[[nodiscard]] PrimitiveStatus DequantIdctSparse2x2To8u(const BlockRow& blocks, uint8_t* out, int step,
                                                       const uint16_t* table);
[[nodiscard]] PrimitiveStatus DequantIdctSparse4x4To8u(const BlockRow& blocks, uint8_t* out, int step,
                                                       const uint16_t* table);

// 4 x 4, 2 x 2 and one sample for each block: the means of the full-size samples that they stand for.
[[nodiscard]] PrimitiveStatus DequantIdctHalfTo8u(const BlockRow& blocks, uint8_t* out, int step,
                                                  const uint16_t* table);
[[nodiscard]] PrimitiveStatus DequantIdctQuarterTo8u(const BlockRow& blocks, uint8_t* out, int step,
                                                     const uint16_t* table);
[[nodiscard]] PrimitiveStatus DequantIdctEighthTo8u(const BlockRow& blocks, uint8_t* out, int step,
                                                    const uint16_t* table);

// 8 x 8 samples of 12 bits for each block, computed in floating point.
[[nodiscard]] PrimitiveStatus DequantIdct8x8To16u(const BlockRow& blocks, uint16_t* out, int step, const float* table);
