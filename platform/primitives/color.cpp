/*
 * Converts strips of planes row by row. The RGB functions pick their kernel from g_kernels at the
 * time of the call, so a change of level takes effect with the next one, while YcckToCmyk runs the
 * same portable loop at every level.
 */
#include "platform/primitives/color.h"

#include "platform/primitives/color_kernels.h"
#include "platform/primitives/kernels.h"
#include "platform/primitives/strip_rows.h"

namespace {

// Alpha stays 0 for the JFIF kernels, whose three-byte pixels have no place for it.
PrimitiveStatus Run(Kernels::Convert kernel, const PlaneStrip& strip, uint8_t alpha = 0) {
    return ForEachRow<3>(strip, [&](auto& lines, uint8_t* out) { kernel(lines, strip.size.width, alpha, out); });
}

}  // namespace

PrimitiveStatus JfifYCbCrToRgb(const PlaneStrip& strip) {
    return Run(g_kernels.jfifToRgb, strip);
}

PrimitiveStatus JfifYCbCrToBgr(const PlaneStrip& strip) {
    return Run(g_kernels.jfifToBgr, strip);
}

PrimitiveStatus YCbCrToRgbaVideoRange(const PlaneStrip& strip, uint8_t alpha) {
    return Run(g_kernels.videoToRgba, strip, alpha);
}

PrimitiveStatus YCbCrToBgraVideoRange(const PlaneStrip& strip, uint8_t alpha) {
    return Run(g_kernels.videoToBgra, strip, alpha);
}

PrimitiveStatus YcckToCmyk(const PlaneStrip& strip) {
    return ForEachRow<4>(strip, [width = strip.size.width](auto& lines, uint8_t* out) {
        for (int x = 0; x < width; ++x) {
            // With Y at 255 and both chroma samples at 128 each channel is 255 and is stored as 0.
            for (int channel = 0; channel < 3; ++channel) {
                *out++ = static_cast<uint8_t>(255 - Channel<kJfifRgb>(channel, lines[0][x], lines[1][x], lines[2][x]));
            }
            *out++ = lines[3][x];
        }
    });
}
