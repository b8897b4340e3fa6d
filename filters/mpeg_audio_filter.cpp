/*
 * Turns samples of compressed MPEG audio into PCM. Connecting the input creates the decoder and
 * keeps the format from which the output type is built. Transform then draws frames out of the
 * decoder one at a time, feeding it more of the input whenever it runs dry, and passes each frame
 * downstream itself. The time of the input sample starts a running clock that StampTimes advances
 * by the length of each frame.
 */
#include "filters/mpeg_audio_filter.h"

#include <mmreg.h>

#include <algorithm>

#include "decoders/mpeg_audio_decoder.h"
#include "filters/identifiers.h"
#include "platform/dshow/module.h"

namespace {

constexpr int kSamplesPerFrame = 1152;
constexpr int kBytesPerSample = 2;
constexpr int kBufferCount = 10;
// 1152 * 8 * 2 = 18432 bytes. RequestBuffers fails the connection if the allocator grants less.
constexpr int kBufferBytes = kSamplesPerFrame * 8 * kBytesPerSample;  // A frame of up to eight channels.

// The most that goes into the decoder at once, leaving room for the unfinished frame that it may still hold.
constexpr size_t kPieceBytes = CMpegAudioDecoder::kInputBufferBytes - 4096;

constexpr REFERENCE_TIME kNoTime = -1;
constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;

// The cbSize that marks a format block as a full MPEG1WAVEFORMAT: 40 - 18 = 22.
constexpr WORD kMpegExtensionBytes = sizeof(MPEG1WAVEFORMAT) - sizeof(WAVEFORMATEX);
static_assert(sizeof(WAVEFORMATEX) == 18 && kMpegExtensionBytes == 22);

std::optional<WAVEFORMATEX> WaveFormatOf(const AM_MEDIA_TYPE& type) {
    return ReadFormat<WAVEFORMATEX>(type, FORMAT_WaveFormatEx);
}

bool NamesLayerOneOrTwo(const AM_MEDIA_TYPE& type) {
    const auto format = ReadFormat<MPEG1WAVEFORMAT>(type, FORMAT_WaveFormatEx);
    return format && (format->fwHeadLayer == ACM_MPEG_LAYER1 || format->fwHeadLayer == ACM_MPEG_LAYER2);
}

REFERENCE_TIME StartTimeOf(IMediaSample* sample) {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT result = sample->GetTime(&start, &stop);
    // A sample may have a start and no stop, and the start is all that is needed, since stops are
    // computed from the PCM length.
    return result == S_OK || result == VFW_S_NO_STOP_TIME ? start : kNoTime;
}

}  // namespace

CUnknown* CMpegAudioFilter::CreateInstance(IUnknown* outer, HRESULT* result) {
    return ReportIfNull(new (std::nothrow) CMpegAudioFilter(outer, result), result);
}

CMpegAudioFilter::CMpegAudioFilter(IUnknown* outer, HRESULT* result)
    : CDecoderFilter("CMpegAudioFilter", outer, CLSID_MpegAudioFilter, CLSID_MpegAudioPage, result) {}

HRESULT CMpegAudioFilter::CheckInputType(const CMediaType* type) {
    return type->majortype == MEDIATYPE_Audio && type->subtype == kSubtypeMpegAudio ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMpegAudioFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    if (out->formattype != FORMAT_WaveFormatEx) return VFW_E_TYPE_NOT_ACCEPTED;
    // The older, shorter PCMWAVEFORMAT is enough to tell the sample size.
    const auto format = ReadFormat<PCMWAVEFORMAT>(*out, FORMAT_WaveFormatEx);
    if (format && format->wBitsPerSample != 8 * kBytesPerSample) return VFW_E_TYPE_NOT_ACCEPTED;
    return CheckInputType(in);
}

HRESULT CMpegAudioFilter::GetMediaType(int position, CMediaType* type) {
    if (const HRESULT result = CheckTypePosition(position, 1); result != S_OK) return result;

    // For 44100 Hz stereo this gives a block of 4 bytes, 176400 bytes a second and a sample size
    // of 4 * 1152 = 4608.
    const auto blockAlign = static_cast<WORD>(m_wfxIn.nChannels * kBytesPerSample);
    const WAVEFORMATEX format = {
        .wFormatTag = WAVE_FORMAT_PCM,
        .nChannels = m_wfxIn.nChannels,
        .nSamplesPerSec = m_wfxIn.nSamplesPerSec,
        .nAvgBytesPerSec = blockAlign * m_wfxIn.nSamplesPerSec,
        .nBlockAlign = blockAlign,
        .wBitsPerSample = 8 * kBytesPerSample,
        .cbSize = 0,
    };
    BYTE* const block = type->AllocFormatBuffer(sizeof format);
    if (!block) return E_FAIL;
    std::memcpy(block, &format, sizeof format);
    type->Describe(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, blockAlign * kSamplesPerFrame);
    return S_OK;
}

HRESULT CMpegAudioFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    const WAVEFORMATEX format = WaveFormatOf(*type).value_or(WAVEFORMATEX{});
    switch (direction) {
        case PINDIR_INPUT:
            m_wfxIn = format;
            // Only a block with the MPEG extension names its layer, so the layer is checked just
            // for that size. Other blocks go straight on to the decoder.
            if (format.cbSize == kMpegExtensionBytes && !NamesLayerOneOrTwo(*type)) return E_UNEXPECTED;
            return ReplaceDecoder<CMpegAudioDecoder>(
                AudioInitDesc{static_cast<int>(format.nSamplesPerSec), format.nChannels});
        case PINDIR_OUTPUT: m_wfxOut = format; return S_OK;
        default: return E_FAIL;
    }
}

HRESULT CMpegAudioFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    return RequestBuffers(allocator, properties, kBufferCount, kBufferBytes);
}

HRESULT CMpegAudioFilter::Transform(IMediaSample* in, IMediaSample* /*out*/) {
    const ScopedLock lock(m_csDecoder);
    BYTE* data = nullptr;
    const LONG length = in->GetActualDataLength();
    if (in->GetPointer(&data) != S_OK || !data || length <= 0) return S_FALSE;

    std::span<const BYTE> input(data, length);
    bool discontinuity = in->IsDiscontinuity() == S_OK;
    // The loop ends when no buffer can be had or DecodeFrame has used up the input, and both exits
    // return S_FALSE.
    for (REFERENCE_TIME start = StartTimeOf(in);;) {
        ComPtr<IMediaSample> sample;
        // The buffer is fetched before decoding because the PCM is written straight into it. The
        // last one fetched for an input sample stays unfilled and is released by the ComPtr.
        if (FAILED(m_pOutput->GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0))) return S_FALSE;
        const int bytes = DecodeFrame(input, sample.Get());
        if (bytes <= 0) return S_FALSE;

        start = StampTimes(sample.Get(), start, bytes);
        // The first frame delivered takes the input's discontinuity flag, and the exchange clears
        // it for those that follow.
        sample->SetDiscontinuity(std::exchange(discontinuity, false));
        sample->SetSyncPoint(TRUE);
        sample->SetActualDataLength(bytes);
        sample->SetMediaTime(nullptr, nullptr);
        // Going on after a refusal empties the decoder, so that nothing from before a flush comes out after it.
        m_pOutput->Deliver(sample.Get());
    }
}

// Decodes the next frame into the sample and returns its bytes; 0 when the input is used up. The decoder is given a
// piece of the input only once it has no frame left, so there is always room for that piece.
int CMpegAudioFilter::DecodeFrame(std::span<const BYTE>& input, IMediaSample* sample) {
    BYTE* pcm = nullptr;
    if (FAILED(sample->GetPointer(&pcm))) return 0;
    for (std::span<const BYTE> piece;;) {
        // The count goes in as the room in the buffer and comes back as the bytes written, so it
        // is set anew before each call.
        int bytes = sample->GetSize();
        // The first pass hands over an empty piece, which asks for a frame from bytes that the
        // decoder already holds. Only when that yields none is more input taken.
        if (m_pDecoder->Decode(piece.data(), static_cast<int>(piece.size()), pcm, &bytes) == S_OK) return bytes;
        if (input.empty()) return 0;
        piece = input.first(std::min(input.size(), kPieceBytes));
        // The caller's span is shortened here, so the next call carries on behind this piece.
        input = input.subspan(piece.size());
    }
}

// Returns the start of the next sample.
REFERENCE_TIME CMpegAudioFilter::StampTimes(IMediaSample* sample, REFERENCE_TIME start, int bytes) const {
    // Without a start time or a usable output format the sample goes out untimed; the test also
    // keeps zero out of the divisions below. The returned kNoTime leaves the remaining frames of
    // this input untimed too.
    if (start == kNoTime || m_wfxOut.nChannels == 0 || m_wfxOut.nSamplesPerSec == 0) {
        sample->SetTime(nullptr, nullptr);
        return kNoTime;
    }
    // Multiplying before dividing by the rate keeps the precision. At 44100 Hz stereo, 4608 bytes
    // are 1152 sample frames, which last 261224 units of 100 ns.
    const REFERENCE_TIME duration =
        bytes / (kBytesPerSample * m_wfxOut.nChannels) * kUnitsPerSecond / m_wfxOut.nSamplesPerSec;
    // Capping the start before adding keeps the sum from overflowing: a start at INT64_MAX gives a
    // stop of INT64_MAX.
    REFERENCE_TIME stop = std::min(start, INT64_MAX - duration) + duration;
    sample->SetTime(&start, &stop);
    return stop;
}
