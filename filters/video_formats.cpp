/*
 * Holds the output types that the video filter offers, and works out from a media type how its
 * pictures lie in memory. The table is built at compile time without sizes, which the filter fills
 * in for each connection. OutputLayoutOf goes the other way: it finds the bitmap header, then lets
 * the subtype choose colour, row order and pitches.
 */
#include "filters/video_formats.h"

#include <dvdmedia.h>

#include <cstddef>

namespace {

// The filter copies the front of an entry as a format block, so the masks must follow the 88-byte
// header directly and end at 100.
static_assert(offsetof(OutputTypeEntry, masks) == 88 && offsetof(OutputTypeEntry, formatSize) == 100);

constexpr OutputTypeEntry Plain(const GUID& subtype, WORD bitCount, DWORD compression = BI_RGB) {
    OutputTypeEntry entry{};
    entry.format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    entry.format.bmiHeader.biPlanes = 1;
    entry.format.bmiHeader.biBitCount = bitCount;
    entry.format.bmiHeader.biCompression = compression;
    entry.formatSize = sizeof entry.format;
    entry.subtype = &subtype;
    return entry;
}

constexpr OutputTypeEntry Masked(const GUID& subtype, WORD bitCount, DWORD red, DWORD green, DWORD blue) {
    OutputTypeEntry entry = Plain(subtype, bitCount, BI_BITFIELDS);
    entry.masks[0] = red;
    entry.masks[1] = green;
    entry.masks[2] = blue;
    entry.formatSize += sizeof entry.masks;
    return entry;
}

// Renderers ask for a change of format in any of these three kinds of block.
std::optional<BITMAPINFOHEADER> BitmapHeaderOf(const AM_MEDIA_TYPE& type) {
    if (const auto format = ReadFormat<VIDEOINFOHEADER>(type, FORMAT_VideoInfo)) return format->bmiHeader;
    if (const auto format = ReadFormat<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2)) return format->bmiHeader;
    // An MPEG2VIDEOINFO begins with a VIDEOINFOHEADER2, so reading that much is enough.
    if (const auto format = ReadFormat<VIDEOINFOHEADER2>(type, FORMAT_MPEG2Video)) return format->bmiHeader;
    return std::nullopt;
}

std::optional<OutputLayout> OnePlane(FrameColor color, bool bottomUp, int64_t pitch) {
    // Pitches arrive in 64 bits so that a huge width is caught here: 1073741824 pixels of YUY2
    // would need 2147483648 bytes, one more than an int holds.
    if (pitch > INT32_MAX) return std::nullopt;
    return OutputLayout{color, bottomUp, {static_cast<int>(pitch)}};
}

}  // namespace

// The index is the position that GetMediaType is asked for, so the order is the order of offer.
// Each RGB subtype appears twice, first plain and then with masks.
constinit const std::array<OutputTypeEntry, kOutputTypeCount> g_OutputTypes = {
    Plain(MEDIASUBTYPE_YV12, 12, MAKEFOURCC('Y', 'V', '1', '2')),
    Plain(MEDIASUBTYPE_YUY2, 16, MAKEFOURCC('Y', 'U', 'Y', '2')),
    Plain(MEDIASUBTYPE_RGB32, 32),
    Masked(MEDIASUBTYPE_RGB32, 32, 0xFF0000, 0x00FF00, 0x0000FF),
    Plain(MEDIASUBTYPE_ARGB32, 32),
    Masked(MEDIASUBTYPE_ARGB32, 32, 0xFF0000, 0x00FF00, 0x0000FF),
    Plain(MEDIASUBTYPE_RGB24, 24),
    Masked(MEDIASUBTYPE_RGB24, 24, 0xFF0000, 0x00FF00, 0x0000FF),
    Plain(MEDIASUBTYPE_RGB565, 16),
    Masked(MEDIASUBTYPE_RGB565, 16, 0xF800, 0x07E0, 0x001F),
    Plain(MEDIASUBTYPE_RGB555, 16),
    Masked(MEDIASUBTYPE_RGB555, 16, 0x7C00, 0x03E0, 0x001F),
};

std::optional<OutputLayout> OutputLayoutOf(const AM_MEDIA_TYPE& type) {
    const std::optional<BITMAPINFOHEADER> header = BitmapHeaderOf(type);
    if (!header || header->biWidth < 1) return std::nullopt;
    const int width = header->biWidth;
    const GUID& subtype = type.subtype;

    // YUV is top-down whatever the sign of the height, and its rows are not padded.
    if (subtype == MEDIASUBTYPE_YV12) return OutputLayout{FrameColorYV12, false, {width, width / 2, width / 2}};
    if (subtype == MEDIASUBTYPE_YUY2) return OnePlane(FrameColorYUY2, false, int64_t{width} * 2);

    const auto rgb = [&](FrameColor color, int bitsPerPixel) {
        // A positive height means that the bottom row comes first in memory, so 288 sets the flip
        // and -288 does not.
        return OnePlane(color, header->biHeight > 0, BitmapRowBytes(width, bitsPerPixel));
    };
    if (subtype == MEDIASUBTYPE_RGB32 || subtype == MEDIASUBTYPE_ARGB32) return rgb(FrameColorRGB32, 32);
    if (subtype == MEDIASUBTYPE_RGB24) return rgb(FrameColorRGB24, 24);
    if (subtype == MEDIASUBTYPE_RGB565) return rgb(FrameColorRGB565, 16);
    if (subtype == MEDIASUBTYPE_RGB555) return rgb(FrameColorRGB555, 16);
    return std::nullopt;
}
