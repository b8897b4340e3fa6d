/*
 * Copies, converts and interleaves rectangles of samples row by row. Each operation passes a
 * PlaneStrip and a row function to ForEachRow, which rejects null pointers and empty sizes before
 * the first row and then advances by byte steps. Operations on a single plane build their strip
 * with OnePlane.
 */
#include "platform/primitives/planes.h"

#include <algorithm>
#include <cstring>

#include "platform/primitives/strip_rows.h"

namespace {

// Sets just the first plane and leaves the other three null, so the strip must be walked with
// ForEachRow<1>.
PlaneStrip OnePlane(const void* source, int sourceStep, void* out, int outStep, PlaneSize size) {
    return {{static_cast<const uint8_t*>(source)}, sourceStep, static_cast<uint8_t*>(out), outStep, size};
}

// Converts each sample with `map` and casts the result to `To`, so `map` must bring it into range
// first. Source and destination may be the same plane, as in MaskPlane16InPlace.
template <class From, class To, class Map>
PrimitiveStatus MapPlane(const From* source, int sourceStep, To* out, int outStep, PlaneSize size, Map map) {
    return ForEachRow<1>(OnePlane(source, sourceStep, out, outStep, size), [=](auto& lines, uint8_t* row) {
        std::transform(reinterpret_cast<const From*>(lines[0]), reinterpret_cast<const From*>(lines[0]) + size.width,
                       reinterpret_cast<To*>(row), [=](From sample) { return static_cast<To>(map(sample)); });
    });
}

template <int kPlanes, int kSampleBytes>
PrimitiveStatus Interleave(const PlaneStrip& strip) {
    return ForEachRow<kPlanes>(strip, [width = strip.size.width](auto& lines, uint8_t* out) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < kPlanes; ++c, out += kSampleBytes) {
                // Copying bytes lets `out` be unaligned for 16-bit samples too.
                std::memcpy(out, lines[c] + x * kSampleBytes, kSampleBytes);
            }
        }
    });
}

}  // namespace

PrimitiveStatus CopyPlane8(const void* source, int sourceStep, void* out, int outStep, PlaneSize size) {
    return ForEachRow<1>(OnePlane(source, sourceStep, out, outStep, size),
                         [=](auto& lines, uint8_t* row) { std::memcpy(row, lines[0], size.width); });
}

PrimitiveStatus CopyPlane16(const void* source, int sourceStep, void* out, int outStep, PlaneSize size) {
    // The width doubles because CopyPlane8 counts bytes; the steps are in bytes already.
    return CopyPlane8(source, sourceStep, out, outStep, {2 * size.width, size.height});
}

PrimitiveStatus WidenPlane8To16(const uint8_t* source, int sourceStep, uint16_t* out, int outStep, PlaneSize size) {
    return MapPlane(source, sourceStep, out, outStep, size, [](int sample) { return sample; });
}

PrimitiveStatus NarrowPlane16To8(const uint16_t* source, int sourceStep, uint8_t* out, int outStep, PlaneSize size) {
    // Without the clamp the cast would keep the low byte, turning 256 into 0.
    return MapPlane(source, sourceStep, out, outStep, size, [](int sample) { return std::min(sample, 255); });
}

PrimitiveStatus MaskPlane16InPlace(uint16_t mask, uint16_t* samples, int step, PlaneSize size) {
    return MapPlane(samples, step, samples, step, size, [=](int sample) { return sample & mask; });
}

PrimitiveStatus Interleave3Planes8(const PlaneStrip& strip) {
    return Interleave<3, 1>(strip);
}

PrimitiveStatus Interleave3Planes16(const PlaneStrip& strip) {
    return Interleave<3, 2>(strip);
}

PrimitiveStatus Interleave4Planes8(const PlaneStrip& strip) {
    return Interleave<4, 1>(strip);
}

PrimitiveStatus Interleave4Planes16(const PlaneStrip& strip) {
    return Interleave<4, 2>(strip);
}

PrimitiveStatus Interleave3PlanesWithAlpha8(const PlaneStrip& strip, uint8_t alpha) {
    return ForEachRow<3>(strip, [alpha, width = strip.size.width](auto& lines, uint8_t* out) {
        for (int x = 0; x < width; ++x) {
            const uint8_t pixel[] = {lines[0][x], lines[1][x], lines[2][x], alpha};
            std::memcpy(out + 4 * x, pixel, 4);
        }
    });
}

PrimitiveStatus YCbCr422ToPacked(const PlaneStrip& strip) {
    // A width of 1 would pass the check in ForEachRow, yet make no pair and report success.
    if (strip.size.width < 2) return PrimitiveErrSize;
    // The division drops an odd last column: width 5 gives 2 pairs.
    return ForEachRow<3>(strip, [pairs = strip.size.width / 2](auto& lines, uint8_t* out) {
        for (int x = 0; x < pairs; ++x) {
            // Luma advances two samples per pair and chroma one: x = 1 takes luma 2 and 3 with
            // chroma 1, and fills bytes 4 to 7.
            const uint8_t pair[] = {lines[0][2 * x], lines[1][x], lines[0][2 * x + 1], lines[2][x]};
            std::memcpy(out + 4 * x, pair, 4);
        }
    });
}
