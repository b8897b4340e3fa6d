/*
 * Scales a picture into a frame that it keeps, and builds the scaler and that frame anew only when
 * a size differs from the last call's or there is no scaler. While the sizes stay the same, each
 * call overwrites the previous result.
 */
#include "platform/media/video_resizing.h"

#include <cstring>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

MediaStatus VideoResizing::Resize(const AVFrame& source, PictureSize size) {
    const PictureSize from = {source.width, source.height};
    if (!m_scaler || from != m_from || size != m_to) MEDIA_TRY(Prepare(from, size));
    const int rows =
        sws_scale(m_scaler.get(), source.data, source.linesize, 0, source.height, m_result->data, m_result->linesize);
    return rows == size.height ? MediaOk : MediaErrBadParam;
}

MediaStatus VideoResizing::Prepare(PictureSize from, PictureSize to) {
    // Dropped first, so that a failure below leaves no scaler and the next Resize prepares again.
    m_scaler.reset();
    m_result.reset(av_frame_alloc());
    if (!m_result) return MediaErrOutOfMemory;

    m_result->format = AV_PIX_FMT_YUV420P;
    m_result->width = to.width;
    m_result->height = to.height;
    constexpr int kWidestVector = 64;
    if (av_frame_get_buffer(m_result.get(), kWidestVector) < 0) return MediaErrOutOfMemory;
    std::memset(m_result->buf[0]->data, 0, m_result->buf[0]->size);

    // libswscale would do a very steep reduction in two steps, and read memory between them that it never wrote.
    constexpr int kSteepestFiltered = 32;
    // One side is enough, and exactly 32 to 1 is still filtered: 128 to 4 is bilinear, 129 to 4
    // takes single points.
    const bool steep = from.width > kSteepestFiltered * to.width || from.height > kSteepestFiltered * to.height;
    m_scaler = CreateScaler(from, to, AV_PIX_FMT_YUV420P, (steep ? SWS_POINT : SWS_BILINEAR) | SWS_ACCURATE_RND);
    m_from = from;
    m_to = to;
    return m_scaler ? MediaOk : MediaErrOutOfMemory;
}
