// The walk over a strip's rows. Internal to the primitives.
#pragma once

#include <cstddef>

#include "platform/primitives/planes.h"

// Checks the strip, then calls `convertRow(lines, out)` for each row, with that row of its first kPlanes planes.
template <int kPlanes, class ConvertRow>
PrimitiveStatus ForEachRow(const PlaneStrip& strip, ConvertRow convertRow) {
    if (!strip.out) return PrimitiveErrNull;
    for (int c = 0; c < kPlanes; ++c) {
        if (!strip.planes[c]) return PrimitiveErrNull;
    }
    if (strip.size.width < 1 || strip.size.height < 1) return PrimitiveErrSize;

    for (ptrdiff_t y = 0; y < strip.size.height; ++y) {
        const uint8_t* lines[kPlanes];
        for (int c = 0; c < kPlanes; ++c) {
            lines[c] = strip.planes[c] + y * strip.planeStep;
        }
        convertRow(lines, strip.out + y * strip.outStep);
    }
    return PrimitiveOk;
}
