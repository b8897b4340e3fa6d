#pragma once

#include "decoders/decoder_unknown.h"
#include "decoders/host_api.h"
#include "platform/media/mpeg_audio_codec.h"
#include "platform/primitives/memory.h"

// Turns an MPEG audio elementary stream, pushed in runs of any length, into 16-bit PCM, one frame a call.
class CMpegAudioDecoder final : public CDecoderObject<IMpegAudioDecoder, IID_VelqMpegAudioDecoder, MpegAudioCodec> {
public:
    // The most that the unconsumed input and a new run may come to.
    static constexpr int kInputBufferBytes = 36864;

    ~CMpegAudioDecoder() override { Close(); }

    HRESULT STDMETHODCALLTYPE Init(const AudioInitDesc* desc) override;
    HRESULT STDMETHODCALLTYPE Decode(const BYTE* data, int size, BYTE* out, int* outBytes) override;
    HRESULT STDMETHODCALLTYPE Close() override;

private:
    void TakeInput(const BYTE* data, int size);

    MediaData m_input;   // the unconsumed input, within the first m_bufferBytes bytes of m_pCurrent
    AudioData m_output;  // the caller's buffer of the current call
    BYTE* m_pCurrent = nullptr;
    AlignedBlock<BYTE> m_buffers[2];
    int m_bufferIndex = 0;  // which of m_buffers is m_pCurrent
    int m_bufferBytes = 0;
};
