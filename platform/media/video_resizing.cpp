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
    m_scaler.reset();
    m_result.reset(av_frame_alloc());
    if (!m_result) return MediaErrOutOfMemory;

    m_result->format = AV_PIX_FMT_YUV420P;
    m_result->width = to.width;
    m_result->height = to.height;
    constexpr int kWidestVector = 64;
    if (av_frame_get_buffer(m_result.get(), kWidestVector) < 0) return MediaErrOutOfMemory;
    std::memset(m_result->buf[0]->data, 0, m_result->buf[0]->size);

    m_scaler = CreateScaler(from, to, AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND);
    m_from = from;
    m_to = to;
    return m_scaler ? MediaOk : MediaErrOutOfMemory;
}
