/*
 * Lays out a picture's planes first and gives them memory later: DefinePicture records sizes and
 * pitches with null pointers, then AllocatePicture adds them up, takes one zeroed block and points
 * each plane into it. A new definition drops the old memory, and it uses the alignment that is set
 * at that moment.
 */
#include "platform/media/video_data.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace {
constexpr size_t kVectorSlack = 64;
}

MediaStatus VideoData::DefinePicture(int width, int height, VideoDataFormat format, int bitDepth) {
    DropBuffer();
    if (!IsValidPictureSize({width, height})) return MediaErrBadParam;

    const int unit = bitDepth / 8;
    // Odd sides round up, so that the last column or row still has chroma: a width of 5 gives 3.
    const int halfWidth = (width + 1) / 2;
    const int halfHeight = (height + 1) / 2;
    switch (format) {
        case VideoDataFormatYV12:
            // With 8-bit samples the luma pitch is exactly twice the chroma pitch: width 5 at an
            // alignment of 4 gives 8 and 4.
            AddPlane(width, height, unit, 2 * m_alignment);
            AddPlane(halfWidth, halfHeight, unit, m_alignment);
            AddPlane(halfWidth, halfHeight, unit, m_alignment);
            break;
        case VideoDataFormatYUY2: AddPlane(halfWidth, height, 4 * unit, m_alignment); break;
        case VideoDataFormatRGB32: AddPlane(width, height, 4 * unit, m_alignment); break;
        case VideoDataFormatRGB24: AddPlane(width, height, 3 * unit, m_alignment); break;
        case VideoDataFormatRGB565:
        case VideoDataFormatRGB555: AddPlane(width, height, unit, m_alignment); break;
        case VideoDataFormatNone: return MediaErrBadParam;
    }
    m_format = format;
    m_size = {width, height};
    return MediaOk;
}

void VideoData::AddPlane(int width, int height, int bytesPerElement, int alignment) {
    const int pitch = (width * bytesPerElement + alignment - 1) / alignment * alignment;
    m_planes[m_planeCount++] = {nullptr, width, height, pitch};
}

MediaStatus VideoData::AllocatePicture() {
    if (m_planeCount == 0) return MediaErrBadParam;
    const std::span planes(m_planes, m_planeCount);

    // The spare row has the last plane's pitch. YV12 of 5 by 3 at an alignment of 4 takes 4 + 64
    // spare bytes and 24 + 8 + 8 for the planes, 108 in all.
    size_t bytes = planes.back().pitch + kVectorSlack;
    for (const VideoPlane& plane : planes) {
        bytes += static_cast<size_t>(plane.pitch) * plane.height;
    }
    m_memory.reset(static_cast<uint8_t*>(av_mallocz(bytes)));
    if (!m_memory) return MediaErrOutOfMemory;

    uint8_t* next = m_memory.get();
    for (VideoPlane& plane : planes) {
        plane.data = next;
        next += static_cast<size_t>(plane.pitch) * plane.height;
    }
    return MediaOk;
}

void VideoData::DropBuffer() {
    m_memory.reset();
    m_planeCount = 0;
    m_format = VideoDataFormatNone;
    m_size = {};
}
