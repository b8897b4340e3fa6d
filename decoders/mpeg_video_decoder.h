#pragma once

#include "decoders/decoder_unknown.h"
#include "decoders/host_api.h"
#include "platform/media/mpeg_video_core.h"

// Turns an MPEG-1 video elementary stream into pictures of Init's size, in the format that each call asks for.
class CMpegVideoDecoder final : public CDecoderObject<IMpegVideoDecoder, IID_VelqMpegVideoDecoder, MPEG2VideoDecoder> {
public:
    ~CMpegVideoDecoder() override { Close(); }

    HRESULT STDMETHODCALLTYPE Init(const VideoInitDesc* desc) override;
    HRESULT STDMETHODCALLTYPE Decode(const BYTE* data, int size, FrameDesc* frame) override;
    HRESULT STDMETHODCALLTYPE Close() override;

private:
    void LayOutPicture(int color);

    int m_width = 0;
    int m_height = 0;
    int m_lastColor = FrameColorNone;  // what m_output was last laid out for
    MediaData m_input;
    VideoData m_output;
    bool m_needsLayout = true;
};
