#pragma once

#include <array>

#include "decoders/host_api.h"
#include "filters/decoder_filter.h"

// MPEG-1 video in, uncompressed pictures out: at most one for each input sample, with that sample's times.
class CMpegVideoFilter final : public CDecoderFilter<IMpegVideoDecoder> {
public:
    static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);

private:
    CMpegVideoFilter(IUnknown* outer, HRESULT* result);

    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT CheckInputType(const CMediaType* type) override;
    HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) override;

    HRESULT SetupOutputFormat(const AM_MEDIA_TYPE& type);
    void CopyPicture(BYTE* target, LONG room) const;

    // The connections' headers; zero when a type has no VIDEOINFOHEADER.
    BITMAPINFOHEADER m_bmihIn{};
    BITMAPINFOHEADER m_bmihOut{};
    REFERENCE_TIME m_rtAvgTimePerFrame = 0;

    // The colour, flip flag and pitches follow the output connection's type, then any type attached to an output
    // sample. The pitches are 0 while the latest of these is one that the filter cannot produce.
    FrameDesc m_frame{};
    std::array<int, 4> m_outPitch{};
};
