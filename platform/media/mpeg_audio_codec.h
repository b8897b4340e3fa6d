// MPEG audio decoding (ISO/IEC 11172-3 layers I to III, and the lower sampling rates of ISO/IEC 13818-3).
#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/media_data.h"
#include "platform/media/mpeg_audio_framer.h"

struct MP3DecoderParams {
    int threadCount = 0;
};

class MpegAudioCodec {
public:
    virtual ~MpegAudioCodec() = default;

    // Starts afresh; accepts one thread only. A failure changes nothing.
    MediaStatus Configure(const MP3DecoderParams& params);

    // Decodes the next frame of `input` into `output`, at the frame's own rate and with its own channels. Junk and
    // damaged frames are consumed on the way. A frame that `output` has no room for stays in `input`.
    MediaStatus DecodeNext(MediaData& input, AudioData& output);

    void Shutdown() { m_decoder = {}; }

private:
    FfmpegDecoder m_decoder;
    MpegAudioFramer m_framer;
};
