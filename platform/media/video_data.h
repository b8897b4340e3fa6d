#pragma once

#include <cstdint>

#include "platform/media/ffmpeg.h"
#include "platform/media/media_status.h"

enum VideoDataFormat : int {
    VideoDataFormatNone = -1,
    VideoDataFormatYV12 = 0,
    VideoDataFormatYUY2 = 2,
    VideoDataFormatRGB32 = 11,
    VideoDataFormatRGB24 = 12,
    VideoDataFormatRGB565 = 13,
    VideoDataFormatRGB555 = 14,
};

// The largest width and height that an MPEG-1 sequence header can state.
inline constexpr int kMaxPictureSide = 4095;

constexpr bool IsValidPictureSize(PictureSize size) {
    return size.width >= 1 && size.width <= kMaxPictureSide && size.height >= 1 && size.height <= kMaxPictureSide;
}

struct VideoPlane {
    uint8_t* data = nullptr;
    int width = 0;  // in samples; in pixels for RGB, in pairs of pixels for YUY2
    int height = 0;
    int pitch = 0;
};

// An uncompressed picture, top row first, whose planes follow each other in one block of memory that it owns.
class VideoData {
public:
    // What the pitches of the next definition are multiples of; YV12's luma pitch is a multiple of twice that.
    void SetAlignment(int bytes) { m_alignment = bytes; }

    // Works out the planes' sizes. `bitDepth` is the width of the format's unit: 16 for a 5-5-5 or 5-6-5 pixel, else 8.
    MediaStatus DefinePicture(int width, int height, VideoDataFormat format, int bitDepth);

    // Gives the defined picture zeroed memory, with slack behind it for one more row and the widest vector store.
    MediaStatus AllocatePicture();

    // Frees the memory and forgets the definition.
    void DropBuffer();

    VideoDataFormat Format() const { return m_format; }
    PictureSize Size() const { return m_size; }

    // 0 until the picture has memory.
    int PlaneCount() const { return m_memory ? m_planeCount : 0; }
    const VideoPlane& Plane(int index) const { return m_planes[index]; }

private:
    void AddPlane(int width, int height, int bytesPerElement, int alignment);

    VideoDataFormat m_format = VideoDataFormatNone;
    PictureSize m_size;
    int m_alignment = 1;
    int m_planeCount = 0;
    VideoPlane m_planes[3];
    FfmpegPtr<uint8_t> m_memory;
};
