#include "platform/media/mpeg_audio_codec.h"

#include <emmintrin.h>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// Eight samples, rounded and clipped to 16 bits.
__m128i ToPcm(const float* samples) {
    const auto scaled = [](const float* four) {
        // Packing clips both ways, but a positive value beyond 32 bits would convert to the most negative one.
        const __m128 limited = _mm_min_ps(_mm_loadu_ps(four), _mm_set1_ps(1));
        return _mm_cvtps_epi32(_mm_mul_ps(limited, _mm_set1_ps(32768)));
    };
    return _mm_packs_epi32(scaled(samples), scaled(samples + 4));
}

// `frame` has one plane of floats for each channel, and a multiple of eight samples in each.
void WritePcm(const AVFrame& frame, const MpegAudioHeader& header, uint8_t* pcm) {
    const auto* left = reinterpret_cast<const float*>(frame.data[0]);
    const auto* right = reinterpret_cast<const float*>(frame.data[1]);
    const auto write = [&pcm](__m128i samples) {
        _mm_storeu_si128(reinterpret_cast<__m128i_u*>(pcm), samples);
        pcm += sizeof samples;
    };
    const bool stereo = header.Channels() == 2;
    for (int at = 0, count = header.SamplesPerChannel(); at < count; at += 8) {
        const __m128i first = ToPcm(left + at);
        if (stereo) {
            const __m128i second = ToPcm(right + at);
            write(_mm_unpacklo_epi16(first, second));
            write(_mm_unpackhi_epi16(first, second));
        } else {
            write(first);
        }
    }
}

}  // namespace

MediaStatus MpegAudioCodec::Configure(const MP3DecoderParams& params) {
    if (params.threadCount != 1) return MediaErrBadParam;
    MEDIA_TRY(m_decoder.Open(FfmpegDecoder::kMpegAudio));
    m_framer = {};
    return MediaOk;
}

MediaStatus MpegAudioCodec::DecodeNext(MediaData& input, AudioData& output) {
    if (!input.HasBuffer() || !output.HasBuffer()) return MediaErrNoBuffer;
    if (!m_decoder.IsOpen()) return MediaErrNotConfigured;

    while (const std::optional<MpegAudioHeader> header = m_framer.FindFrame(input)) {
        if (output.Room() < header->PcmBytes()) return MediaErrOutputTooSmall;

        // The filter banks and the bit reservoir of one format are only noise to another.
        if (m_framer.Previous() && !header->HasFormatOf(*m_framer.Previous())) m_decoder.Flush();

        const MediaStatus status = m_decoder.Decode({input.PendingData(), header->FrameBytes()});
        m_framer.ConsumeFrame(input, *header);
        if (status == MediaErrOutOfMemory) return status;
        if (status != MediaOk) continue;

        WritePcm(m_decoder.Frame(), *header, output.PendingData());
        output.SetPendingBytes(header->PcmBytes());
        return MediaOk;
    }
    return MediaErrNeedInput;
}
