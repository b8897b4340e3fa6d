/*
 * Decodes one JPEG image per call into a picture buffer that is kept for the next frame. Decode
 * parses the header first, compares what it found with Init's size and the colour asked for,
 * points the inherited m_dst fields at the buffer, and then lets the second parse deliver the
 * pixels. The plane given to the host lies in that buffer, so Close or a change of shape ends it.
 */
#include "decoders/mjpeg_video_decoder.h"

#include <new>

#include "decoders/memory_input_stream.h"

namespace {

constexpr int kInputWindowBytes = 16384;

}  // namespace

JpegStatus CMjpegImage::Shape(int width, int height, int channels, int precision) {
    if (m_pPixels && width == m_width && height == m_height && channels == m_channels && precision == m_precision) {
        return JpegOk;
    }
    m_width = width;
    m_height = height;
    m_channels = channels;
    m_precision = precision;
    // Rows have no padding: 640 pixels of 3 channels take 1920 bytes, or 3840 when the precision
    // is above 8.
    m_rowBytes = width * channels * (precision > 8 ? 2 : 1);
    return m_pPixels.Allocate(int64_t{m_rowBytes} * height) ? JpegOk : JpegErrOutOfMemory;
}

HRESULT CMjpegVideoDecoder::Init(const VideoInitDesc* desc) {
    m_width = desc->width;
    m_height = desc->height;
    return S_OK;
}

HRESULT CMjpegVideoDecoder::Decode(const BYTE* data, int size, FrameDesc* frame) {
    CMemoryInputStream stream(data, size);
    Reset();
    JPEG_TRY(m_bitStream.Attach(&stream, kInputWindowBytes));
    JPEG_TRY(ParseBitStream(JpegParseHeader));
    if (m_jpegMode == JpegModeUnknown) return JpegErrBadData;
    SetMcuGeometry();

    const JpegColor color = frame->color == FrameColorRGB32 ? JpegColorBgra : JpegColorBgr;
    // This test stands before PrepareDestination, so a refused frame leaves the buffer and
    // frame->color as they were.
    if (m_imageWidth != m_width || m_imageHeight != m_height || !CanDeliver(color)) return E_FAIL;
    frame->color = color == JpegColorBgra ? FrameColorRGB32 : FrameColorRGB24;
    JPEG_TRY(PrepareDestination(color));
    JPEG_TRY(ParseBitStream(JpegParseData));

    for (int plane = 0; plane < 4; ++plane) {
        const bool exists = plane == 0;
        frame->plane[plane] = exists ? m_pImage->m_pPixels.Get() : nullptr;
        frame->pitch[plane] = exists ? m_pImage->m_rowBytes : 0;
        frame->width[plane] = exists ? m_pImage->m_width : 0;
        frame->height[plane] = exists ? m_pImage->m_height : 0;
    }
    return S_OK;
}

HRESULT CMjpegVideoDecoder::Close() {
    m_pImage.reset();
    return S_OK;
}

bool CMjpegVideoDecoder::CanDeliver(JpegColor color) const {
    // An alpha channel is added to 8-bit RGB only.
    if (m_jpegColor == JpegColorRgb && color == JpegColorBgra && m_samplePrecision > 8) return false;
    return m_numComponents == 3 && HasConversionTo(color);
}

JpegStatus CMjpegVideoDecoder::PrepareDestination(JpegColor color) {
    // Close drops the image, so it is made again here on demand.
    if (!m_pImage) m_pImage.reset(new (std::nothrow) CMjpegImage);
    if (!m_pImage) return JpegErrOutOfMemory;
    CMjpegImage& image = *m_pImage;
    JPEG_TRY(image.Shape(m_imageWidth, m_imageHeight, color == JpegColorBgra ? 4 : 3, m_samplePrecision));
    image.m_color = color;

    // Lossless samples of fewer bits would make a picture that is all but black.
    if (m_samplePrecision < 8) return JpegErrBadParam;
    m_dstPlanes[0] = image.m_pPixels;
    m_dstSize = {image.m_width, image.m_height};
    m_dstLineStep[0] = image.m_rowBytes;
    // Must agree with Shape, which gives a sample two bytes as soon as the precision is above 8.
    m_dstPrecision = m_samplePrecision > 8 ? 16 : 8;
    m_dstChannels = image.m_channels;
    m_dstColor = image.m_color;
    m_dstSampling = JpegSampling444;
    m_dstPlanar = 0;
    return JpegOk;
}
