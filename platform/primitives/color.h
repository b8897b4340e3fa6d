// Colour conversion of 8-bit Y, Cb and Cr planes of one size into pixels.
#pragma once

#include "platform/primitives/planes.h"

// Three bytes a pixel, by the full-range formulas of JFIF.
[[nodiscard]] PrimitiveStatus JfifYCbCrToRgb(const PlaneStrip& strip);
[[nodiscard]] PrimitiveStatus JfifYCbCrToBgr(const PlaneStrip& strip);

// Four bytes a pixel, by the video-range formulas of ITU-R BT.601.
[[nodiscard]] PrimitiveStatus YCbCrToRgbaVideoRange(const PlaneStrip& strip, uint8_t alpha);
[[nodiscard]] PrimitiveStatus YCbCrToBgraVideoRange(const PlaneStrip& strip, uint8_t alpha);

// The complements of the JFIF colours, followed by the fourth plane as it is.
[[nodiscard]] PrimitiveStatus YcckToCmyk(const PlaneStrip& strip);
