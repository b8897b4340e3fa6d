#pragma once

#include <memory>

#include "platform/dshow/transform_pins.h"

// A filter with one input and one output pin that fills a new sample for each one it receives.
class CTransformFilter : public CBaseFilter {
public:
    using CBaseFilter::CBaseFilter;

    STDMETHODIMP Pause() override;
    CBasePin* PinAt(int position) override;

protected:
    // Called on the streaming thread, under the receive lock. `out` already has the times and flags of `in`. S_OK
    // delivers it, S_FALSE drops it, and a failure goes back upstream.
    virtual HRESULT Transform(IMediaSample* in, IMediaSample* out) = 0;

    // These are called under the filter lock; SetMediaType and DecideBufferSize under the receive lock as well.
    virtual HRESULT CheckInputType(const CMediaType* type) = 0;
    virtual HRESULT CheckTransform(const CMediaType* in, const CMediaType* out) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) = 0;
    virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* type) = 0;

    // The derived class's constructor makes both, or reports failure.
    std::unique_ptr<CTransformInputPin> m_pInput;
    std::unique_ptr<CTransformOutputPin> m_pOutput;

private:
    friend class CTransformInputPin;
    friend class CTransformOutputPin;

    HRESULT Receive(IMediaSample* in);
    HRESULT InitializeOutputSample(IMediaSample* in, ComPtr<IMediaSample>& out);

    bool m_previousSkipped = false;
    std::atomic<bool> m_skipReported = false;  // Since the last Pause.
};
