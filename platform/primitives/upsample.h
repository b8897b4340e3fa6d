// Triangle filters that double a line of `width` samples: 3/4 of the nearer and 1/4 of the farther sample in each
// direction, with the first and the last sample standing in for their missing neighbours.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

[[nodiscard]] PrimitiveStatus UpsampleRow2x1(const uint8_t* line, int width, uint8_t* out);
[[nodiscard]] PrimitiveStatus UpsampleRow2x1(const uint16_t* line, int width, uint16_t* out);

// One of the two lines that `nearLine` becomes: the one on the side of `farLine`.
[[nodiscard]] PrimitiveStatus UpsampleRow2x2(const uint8_t* nearLine, const uint8_t* farLine, int width, uint8_t* out);
[[nodiscard]] PrimitiveStatus UpsampleRow2x2(const uint16_t* nearLine, const uint16_t* farLine, int width,
                                             uint16_t* out);
