#include "decoders/mpeg_audio_decoder.h"

#include <cstring>

// The record is not needed: every frame's header gives its own rate and channels.
HRESULT CMpegAudioDecoder::Init(const AudioInitDesc*) {
    if (Configure({.threadCount = 1}) != MediaOk) return E_FAIL;

    for (AlignedBlock<BYTE>& buffer : m_buffers) {
        if (!buffer && !buffer.Allocate(kInputBufferBytes)) {
            Close();
            return E_FAIL;
        }
    }
    m_input.DropBuffer();
    m_bufferIndex = 0;
    m_bufferBytes = 0;
    m_pCurrent = m_buffers[0];
    return S_OK;
}

HRESULT CMpegAudioDecoder::Decode(const BYTE* data, int size, BYTE* out, int* outBytes) {
    const int capacity = *outBytes;
    if (capacity < 0 || (data && (size < 0 || !m_buffers[0]))) {
        *outBytes = 0;
        return E_FAIL;
    }
    if (data) {
        if (size > kInputBufferBytes - m_input.PendingBytes()) return E_FAIL;
        TakeInput(data, size);
    }

    m_output.AttachBuffer(out, capacity);
    const MediaStatus status = DecodeNext(m_input, m_output);
    *outBytes = m_output.PendingBytes();
    if (status != MediaOk) return status == MediaErrNeedInput ? S_FALSE : E_FAIL;
    return S_OK;
}

// The unconsumed rest moves to the start of the other buffer, so the copy never overlaps, and the new bytes follow it.
void CMpegAudioDecoder::TakeInput(const BYTE* data, int size) {
    const int rest = m_input.PendingBytes();
    if (rest > 0) {
        m_bufferIndex = 1 - m_bufferIndex;
        m_pCurrent = m_buffers[m_bufferIndex];
        std::memcpy(m_pCurrent, m_input.PendingData(), rest);
    }
    std::memcpy(m_pCurrent + rest, data, size);
    m_bufferBytes = rest + size;
    m_input.AttachBuffer(m_pCurrent, m_bufferBytes);
    m_input.SetPendingBytes(m_bufferBytes);
}

HRESULT CMpegAudioDecoder::Close() {
    m_output.DropBuffer();
    m_input.DropBuffer();
    Shutdown();
    for (AlignedBlock<BYTE>& buffer : m_buffers) {
        buffer.Free();
    }
    return S_OK;
}
