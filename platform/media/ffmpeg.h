// Owning handles for FFmpeg's objects, and the only ways in which they are made.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/media/media_status.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

struct FfmpegDeleter {
    void operator()(AVCodecContext* context) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwsContext* context) const;
    void operator()(uint8_t* memory) const;  // from av_malloc
};

template <class Object>
using FfmpegPtr = std::unique_ptr<Object, FfmpegDeleter>;

// One of libavcodec's decoders, set up to answer each packet at once with at most one frame.
class FfmpegDecoder {
public:
    enum Codec { kMpeg1Video, kMpegAudio };

    // A failure leaves this object as it was.
    MediaStatus Open(Codec codec);
    bool IsOpen() const { return m_context != nullptr; }

    // MediaOk with the result in Frame(), or MediaErrNeedInput when the packet is accepted and gives none.
    MediaStatus Decode(std::span<const uint8_t> packet);
    AVFrame& Frame() const { return *m_frame; }

    // Forgets what earlier packets would contribute to later frames.
    void Flush();

private:
    FfmpegPtr<AVCodecContext> m_context;
    FfmpegPtr<AVPacket> m_packet;
    FfmpegPtr<AVFrame> m_frame;
};

struct PictureSize {
    int width = 0;
    int height = 0;

    bool operator==(const PictureSize&) const = default;
};

// A libswscale context from planar 4:2:0 to the AVPixelFormat `format`. Null when it cannot be made.
FfmpegPtr<SwsContext> CreateScaler(PictureSize from, PictureSize to, int format, int flags);
