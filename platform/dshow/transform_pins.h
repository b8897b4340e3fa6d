// The two pins of a transform filter, which leave every decision to it and pass the stream's calls through it.
#pragma once

#include "platform/dshow/input_pin.h"
#include "platform/dshow/output_pin.h"

// The filter's header includes this one, so the class is only declared here; references need no
// more.
class CTransformFilter;

class CTransformInputPin final : public CBaseInputPin {
public:
    CTransformInputPin(const char* objectName, CTransformFilter& filter, const WCHAR* name);

    // Holds the receive lock through the transform and the delivery. It may call EndOfStream
    // meanwhile, which takes the same lock again, so that lock must be recursive.
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override;
    // Takes no receive lock itself: a Receive that waits downstream holds it, and this call is
    // what frees that thread.
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    // Once the output is connected, a type must also suit the output's current type.
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;

    CTransformFilter& m_transform;
};

class CTransformOutputPin final : public CBaseOutputPin {
public:
    CTransformOutputPin(const char* objectName, CTransformFilter& filter, const WCHAR* name);

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP Connect(IPin* peer, const AM_MEDIA_TYPE* wanted) override;
    // Asks the input pin first, since that is where a flush begins.
    HRESULT Deliver(IMediaSample* sample) override;

private:
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT SetMediaType(const CMediaType* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override;
    ComPtr<IQualityControl> UpstreamQualityControl() override;

    HRESULT CreateSeekingRelay();

    CTransformFilter& m_transform;
    ComPtr<IUnknown> m_seekingRelay;  // Aggregated, on the first request.
};
