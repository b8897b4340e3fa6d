#include "platform/media/ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

// FFmpeg fills its global tables when the first context of a kind is made. Built without threads, it does not guard
// that step, so contexts are made under this lock. Using them needs none.
class SetupLock {
public:
    SetupLock(const SetupLock&) = delete;
#ifdef _WIN32
    SetupLock() {
        AcquireSRWLockExclusive(&s_lock);
    }
    ~SetupLock() {
        ReleaseSRWLockExclusive(&s_lock);
    }

private:
    static inline constinit SRWLOCK s_lock = SRWLOCK_INIT;
#else
    SetupLock() {
        pthread_mutex_lock(&s_lock);
    }
    ~SetupLock() {
        pthread_mutex_unlock(&s_lock);
    }

private:
    static inline constinit pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
#endif
};

MediaStatus StatusOf(int result) {
    if (result >= 0) return MediaOk;
    if (result == AVERROR(EAGAIN)) return MediaErrNeedInput;
    return result == AVERROR(ENOMEM) ? MediaErrOutOfMemory : MediaErrBadStream;
}

}  // namespace

void FfmpegDeleter::operator()(AVCodecContext* context) const {
    avcodec_free_context(&context);
}

void FfmpegDeleter::operator()(AVFrame* frame) const {
    av_frame_free(&frame);
}

void FfmpegDeleter::operator()(AVPacket* packet) const {
    av_packet_free(&packet);
}

void FfmpegDeleter::operator()(SwsContext* context) const {
    sws_freeContext(context);
}

void FfmpegDeleter::operator()(uint8_t* memory) const {
    av_free(memory);
}

MediaStatus FfmpegDecoder::Open(Codec codec) {
    const SetupLock lock;
    av_log_set_callback(nullptr);

    // The layer III decoder takes the layer from each frame's header, and so serves all three.
    const AVCodec* decoder = avcodec_find_decoder_by_name(codec == kMpeg1Video ? "mpeg1video" : "mp3float");
    FfmpegDecoder opened;
    opened.m_context.reset(avcodec_alloc_context3(decoder));
    opened.m_packet.reset(av_packet_alloc());
    opened.m_frame.reset(av_frame_alloc());
    if (!opened.m_context || !opened.m_packet || !opened.m_frame) return MediaErrOutOfMemory;

    opened.m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;  // Pictures come out in coded order.
    MEDIA_TRY(StatusOf(avcodec_open2(opened.m_context.get(), decoder, nullptr)));
    *this = std::move(opened);
    return MediaOk;
}

MediaStatus FfmpegDecoder::Decode(std::span<const uint8_t> packet) {
    // libavcodec reads a padded copy of a packet that it does not own, so it touches nothing outside these bytes.
    m_packet->data = const_cast<uint8_t*>(packet.data());
    m_packet->size = static_cast<int>(packet.size());
    const int sent = avcodec_send_packet(m_context.get(), m_packet.get());

    // Also after a failure: short of memory, libavcodec can report one and still keep a frame, which would block it.
    const int received = avcodec_receive_frame(m_context.get(), m_frame.get());
    return StatusOf(sent < 0 && received < 0 ? sent : received);
}

void FfmpegDecoder::Flush() {
    avcodec_flush_buffers(m_context.get());
}

FfmpegPtr<SwsContext> CreateScaler(PictureSize from, PictureSize to, int format, int flags) {
    const SetupLock lock;
    return FfmpegPtr<SwsContext>(sws_getContext(from.width, from.height, AV_PIX_FMT_YUV420P, to.width, to.height,
                                                static_cast<AVPixelFormat>(format), flags, nullptr, nullptr, nullptr));
}
