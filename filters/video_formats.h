// The uncompressed formats of the video filter: those it proposes, and how a picture lies in a sample of each.
#pragma once

#include <array>

#include "decoders/host_api.h"
#include "platform/dshow/media_type.h"

// A proposed type, less the picture's size and duration. Its first `formatSize` bytes are the format block.
struct OutputTypeEntry {
    VIDEOINFOHEADER format;
    DWORD masks[3];  // Red, green, blue.
    int formatSize;
    const GUID* subtype;
};

// In order of preference.
inline constexpr int kOutputTypeCount = 12;
extern const std::array<OutputTypeEntry, kOutputTypeCount> g_OutputTypes;

struct OutputLayout {
    FrameColor color;
    bool bottomUp;
    std::array<int, 4> pitch;  // Of each plane; 0 for those that the format does not have.
};

// Nothing for another subtype than the seven, a format block without a whole header, or an impossible width.
std::optional<OutputLayout> OutputLayoutOf(const AM_MEDIA_TYPE& type);
