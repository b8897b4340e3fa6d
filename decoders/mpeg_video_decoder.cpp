/*
 * Feeds runs of the stream to a decoder core and describes the picture that comes back, in memory
 * that m_output holds. Init builds a new core and marks the layout as stale. Decode lays m_output
 * out when it is stale or the colour changes, then asks the core for at most one picture. Close
 * drops both buffers, so planes given out earlier end there.
 */
#include "decoders/mpeg_video_decoder.h"

#include <iterator>
#include <new>

namespace {

constexpr int kRowAlignment = 16;

struct PictureFormat {
    VideoDataFormat format;
    int bitDepth;
};

PictureFormat MapColor(int color) {
    switch (color) {
        case FrameColorYV12: return {VideoDataFormatYV12, 8};
        case FrameColorYUY2: return {VideoDataFormatYUY2, 8};
        case FrameColorRGB32: return {VideoDataFormatRGB32, 8};
        case FrameColorRGB24: return {VideoDataFormatRGB24, 8};
        // For the two 16-bit formats the depth counts the whole pixel, for the other colours one
        // component.
        case FrameColorRGB555: return {VideoDataFormatRGB555, 16};
        case FrameColorRGB565: return {VideoDataFormatRGB565, 16};
        default: return {VideoDataFormatNone, 8};
    }
}

void DescribePlanes(const VideoData& picture, FrameDesc& frame) {
    for (int index = 0; index < std::ssize(frame.plane); ++index) {
        const VideoPlane plane = index < picture.PlaneCount() ? picture.Plane(index) : VideoPlane{};
        frame.plane[index] = plane.data;
        frame.pitch[index] = plane.pitch;
        frame.width[index] = plane.width;
        frame.height[index] = plane.height;
    }
}

}  // namespace

HRESULT CMpegVideoDecoder::Init(const VideoInitDesc* desc) {
    Shutdown();
    m_pCore.reset(new (std::nothrow) MPEG2VideoDecoderCore);
    if (!m_pCore) return E_FAIL;

    const VideoDecoderParams params = {
        .threadCount = 1,
        .width = desc->width,
        .height = desc->height,
        .streamType = VideoStreamMpeg1,
        .playbackRate = 1.0,
    };
    if (m_pCore->Configure(params) != MediaOk) {
        Shutdown();
        return E_FAIL;
    }
    VideoDecoderParams info = {.playbackRate = 1.0};
    if (m_pCore->QueryStreamInfo(info) != MediaOk) return E_FAIL;

    m_width = desc->width;
    m_height = desc->height;
    // Forces a layout at the new size even when the next call asks for the same colour as before.
    m_needsLayout = true;
    return S_OK;
}

HRESULT CMpegVideoDecoder::Decode(const BYTE* data, int size, FrameDesc* frame) {
    if (size < 0) return E_FAIL;
    m_input.AttachBuffer(data, size);
    m_input.SetPendingBytes(size);
    if (m_needsLayout || frame->color != m_lastColor) LayOutPicture(frame->color);
    if (!m_pCore) return E_FAIL;

    const MediaStatus status = m_pCore->DecodeNext(m_input, m_output);
    if (status != MediaOk) return status == MediaErrNeedInput ? S_FALSE : E_FAIL;
    // Reached only with a new picture: S_FALSE and E_FAIL leave the host's record as it was.
    DescribePlanes(m_output, *frame);
    return S_OK;
}

// A failure leaves the picture without planes, which the core reports; the next call tries again.
void CMpegVideoDecoder::LayOutPicture(int color) {
    // Noted even if the layout fails, since m_needsLayout then stays true and brings the next call
    // back here.
    m_lastColor = color;
    const auto [format, bitDepth] = MapColor(color);
    m_output.DropBuffer();
    m_output.SetAlignment(kRowAlignment);
    m_needsLayout =
        m_output.DefinePicture(m_width, m_height, format, bitDepth) != MediaOk || m_output.AllocatePicture() != MediaOk;
}

HRESULT CMpegVideoDecoder::Close() {
    m_output.DropBuffer();
    m_input.DropBuffer();
    Shutdown();
    m_needsLayout = true;
    return S_OK;
}
