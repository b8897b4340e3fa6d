// MPEG-1 video decoding (ISO/IEC 11172-2), from runs of the stream to pictures in display order.
#pragma once

#include <memory>

#include "platform/media/color_space_conversion.h"
#include "platform/media/ffmpeg.h"
#include "platform/media/media_data.h"
#include "platform/media/mpeg_video_slices.h"
#include "platform/media/mpeg_video_splitter.h"
#include "platform/media/video_data.h"
#include "platform/media/video_resizing.h"

enum VideoStreamType : int {
    VideoStreamNone = 0,
    VideoStreamMpeg1 = 17,
};

struct VideoDecoderParams {
    int threadCount = 0;
    int width = 0;
    int height = 0;
    VideoStreamType streamType = VideoStreamNone;
    double playbackRate = 0;
};

class MPEG2VideoDecoderCore {
public:
    // Accepts MPEG-1 on one thread at the normal rate, with a width and height from 1 to 4095.
    MediaStatus Configure(const VideoDecoderParams& params);
    MediaStatus QueryStreamInfo(VideoDecoderParams& info) const;

    // Takes over all of `input` and writes the next picture into `output`, in that picture's format and size. Further
    // pictures wait for further calls, with or without input; so do all when `output` has no planes. Pictures that
    // cannot be decoded are passed over, and reported only by a call that has no picture to give. Beyond reading the
    // stream, a call does the work of only a few pictures, whatever the stream holds.
    MediaStatus DecodeNext(MediaData& input, VideoData& output);

    void Shutdown() { *this = {}; }

private:
    MediaStatus DecodeUnit(const MpegUnit& unit, int& misses);
    MediaStatus DecodePicture(const MpegUnit& unit, int& misses);
    MediaStatus DecodeSequenceHeader(const MpegUnit& unit);
    MediaStatus Present(AVFrame& picture, VideoData& output);

    VideoDecoderParams m_params;
    MpegVideoSplitter m_splitter;
    FfmpegDecoder m_decoder;
    enum class Sequence { kNone, kMpeg1, kMpeg2 } m_sequence = Sequence::kNone;
    MacroblockGrid m_grid;  // of that sequence

    // The latest I or P picture, until the B pictures that are shown before it have been.
    FfmpegPtr<AVFrame> m_heldReference;

    VideoResizing m_resizing;
    ColorSpaceConversion m_conversion;
};

// The base of a decoder object that makes a core of its own.
class MPEG2VideoDecoder {
public:
    virtual ~MPEG2VideoDecoder() = default;

    // Shuts down and deletes the core, if there is one.
    void Shutdown() {
        if (m_pCore) m_pCore->Shutdown();
        m_pCore.reset();
    }

protected:
    std::unique_ptr<MPEG2VideoDecoderCore> m_pCore;
};
