/*
 * Turns a decoded 4:2:0 picture into the output's format: YV12 by copying planes, the packed
 * formats through libswscale. Convert calls Prepare when the size or format differs from the last
 * one, and Pack then reuses those scalers. A width of 360 goes out as 352 columns written directly
 * and 8 by way of the strip.
 */
#include "platform/media/color_space_conversion.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int kGroupColumns = 16;

struct PackedFormat {
    AVPixelFormat pixelFormat;
    int bytesPerPixel;
};

PackedFormat Describe(VideoDataFormat format) {
    switch (format) {
        case VideoDataFormatYUY2: return {AV_PIX_FMT_YUYV422, 2};
        case VideoDataFormatRGB555: return {AV_PIX_FMT_RGB555LE, 2};
        case VideoDataFormatRGB565: return {AV_PIX_FMT_RGB565LE, 2};
        // The first byte of a pixel is blue, which FFmpeg's names put first.
        case VideoDataFormatRGB24: return {AV_PIX_FMT_BGR24, 3};
        default: return {AV_PIX_FMT_BGRA, 4};
    }
}

// Rounds down to whole groups: 360 gives 352, and anything below 16 gives 0, which leaves the
// picture to the edge scaler alone.
int BodyColumns(PictureSize size) {
    return size.width / kGroupColumns * kGroupColumns;
}

// libswscale's direct converters want an even height. The extra row is the source's padding and the output's slack.
int EvenRows(PictureSize size) {
    return (size.height + 1) & ~1;
}

void CopyAsYv12(const AVFrame& source, const VideoData& output) {
    constexpr int kSourcePlane[] = {0, 2, 1};  // Cr comes before Cb.
    for (int index = 0; index < 3; ++index) {
        const VideoPlane& plane = output.Plane(index);
        const int from = kSourcePlane[index];
        av_image_copy_plane(plane.data, plane.pitch, source.data[from], source.linesize[from], plane.width,
                            plane.height);
    }
}

// Converts as many columns as the scaler was made for. With the sizes and planes that it is given, this cannot fail.
void ConvertColumns(SwsContext* scaler, const AVFrame& source, int firstColumn, int rows, uint8_t* target, int pitch) {
    // Chroma has half the columns, so firstColumn must be even; as a multiple of 16 it is, and 352
    // becomes 176.
    const uint8_t* const from[4] = {source.data[0] + firstColumn, source.data[1] + firstColumn / 2,
                                    source.data[2] + firstColumn / 2};
    uint8_t* const to[4] = {target};
    const int pitches[4] = {pitch};
    sws_scale(scaler, from, source.linesize, 0, rows, to, pitches);
}

}  // namespace

MediaStatus ColorSpaceConversion::Convert(const AVFrame& source, VideoData& output) {
    if (output.Format() == VideoDataFormatYV12) {
        CopyAsYv12(source, output);
        return MediaOk;
    }
    if (output.Format() != m_format || output.Size() != m_size) MEDIA_TRY(Prepare(output.Size(), output.Format()));
    Pack(source, output.Plane(0));
    return MediaOk;
}

// Clears everything first and records size and format last, so after a failure the next packed
// picture prepares again.
MediaStatus ColorSpaceConversion::Prepare(PictureSize size, VideoDataFormat format) {
    *this = {};
    const PackedFormat packed = Describe(format);
    const PictureSize body = {BodyColumns(size), EvenRows(size)};
    if (body.width > 0) {
        m_body = CreateScaler(body, body, packed.pixelFormat, SWS_POINT);
        if (!m_body) return MediaErrOutOfMemory;
    }
    if (body.width < size.width) {
        // A full group even if fewer columns remain; the surplus is read from the source's
        // padding.
        const PictureSize edge = {kGroupColumns, body.height};
        m_edge = CreateScaler(edge, edge, packed.pixelFormat, SWS_POINT);
        m_strip.reset(static_cast<uint8_t*>(av_malloc_array(edge.height, kGroupColumns * packed.bytesPerPixel)));
        if (!m_edge || !m_strip) return MediaErrOutOfMemory;
    }
    m_size = size;
    m_format = format;
    return MediaOk;
}

void ColorSpaceConversion::Pack(const AVFrame& source, const VideoPlane& plane) {
    if (m_body) ConvertColumns(m_body.get(), source, 0, EvenRows(m_size), plane.data, plane.pitch);
    if (!m_edge) return;

    const int bytesPerPixel = Describe(m_format).bytesPerPixel;
    const int stripPitch = kGroupColumns * bytesPerPixel;
    const int first = BodyColumns(m_size);
    // A YUY2 plane's width counts pairs of pixels: 180 ends at column 360. From column 352 that
    // leaves 8 columns, or 16 bytes a row.
    const int end = m_format == VideoDataFormatYUY2 ? 2 * plane.width : plane.width;
    ConvertColumns(m_edge.get(), source, first, EvenRows(m_size), m_strip.get(), stripPitch);
    // Only the visible part leaves the strip; surplus columns and the row added for evenness stay
    // behind.
    av_image_copy_plane(plane.data + first * bytesPerPixel, plane.pitch, m_strip.get(), stripPitch,
                        (end - first) * bytesPerPixel, plane.height);
}
