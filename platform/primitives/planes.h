// Copying, widening, narrowing and interleaving rectangles of samples.
//
// Steps count bytes and sizes count samples. A null pointer, or a width or height below 1, fails.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

struct PlaneSize {
    int width;
    int height;
};

// A rectangle of pixels to be made from up to four planes that share one step. An operation takes the first planes.
struct PlaneStrip {
    const uint8_t* planes[4];
    int planeStep;
    uint8_t* out;
    int outStep;
    PlaneSize size;
};

[[nodiscard]] PrimitiveStatus CopyPlane8(const void* source, int sourceStep, void* out, int outStep, PlaneSize size);
[[nodiscard]] PrimitiveStatus CopyPlane16(const void* source, int sourceStep, void* out, int outStep, PlaneSize size);

[[nodiscard]] PrimitiveStatus WidenPlane8To16(const uint8_t* source, int sourceStep, uint16_t* out, int outStep,
                                              PlaneSize size);
// Values above 255 become 255.
[[nodiscard]] PrimitiveStatus NarrowPlane16To8(const uint16_t* source, int sourceStep, uint8_t* out, int outStep,
                                               PlaneSize size);
[[nodiscard]] PrimitiveStatus MaskPlane16InPlace(uint16_t mask, uint16_t* samples, int step, PlaneSize size);

// Pixels of the planes' samples in turn, 8 or 16 bits each. The destination needs no alignment.
[[nodiscard]] PrimitiveStatus Interleave3Planes8(const PlaneStrip& strip);
[[nodiscard]] PrimitiveStatus Interleave3Planes16(const PlaneStrip& strip);
[[nodiscard]] PrimitiveStatus Interleave4Planes8(const PlaneStrip& strip);
[[nodiscard]] PrimitiveStatus Interleave4Planes16(const PlaneStrip& strip);
[[nodiscard]] PrimitiveStatus Interleave3PlanesWithAlpha8(const PlaneStrip& strip, uint8_t alpha);

// Y0 Cb Y1 Cr for each pair of pixels, from chroma at half width. The last column of an odd width is not written, and
// a width below 2 fails.
[[nodiscard]] PrimitiveStatus YCbCr422ToPacked(const PlaneStrip& strip);
