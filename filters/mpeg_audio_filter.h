#pragma once

#include <span>

#include "decoders/host_api.h"
#include "filters/decoder_filter.h"

// MPEG-1 audio in, 16-bit PCM out. An input sample may complete any number of frames, so the filter delivers each in a
// sample of its own and leaves the base class nothing to deliver.
class CMpegAudioFilter final : public CDecoderFilter<IMpegAudioDecoder> {
public:
    static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);

private:
    CMpegAudioFilter(IUnknown* outer, HRESULT* result);

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;

    int DecodeFrame(std::span<const BYTE>& input, IMediaSample* sample);
    REFERENCE_TIME StampTimes(IMediaSample* sample, REFERENCE_TIME start, int bytes) const;

    // The connections' formats; zero when a type has none. They announce and time the PCM, but what is decoded has the
    // rate and channels of the stream itself.
    WAVEFORMATEX m_wfxIn{};
    WAVEFORMATEX m_wfxOut{};
};
