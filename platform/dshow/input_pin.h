#pragma once

#include "platform/dshow/base_pin.h"

// A pin that is given its connection and its samples. What becomes of the stream is left to the derived class.
class CBaseInputPin : public CBasePin, public IMemInputPin {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CBasePin::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CBasePin::Release(); }

    // IPin
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP ReceiveConnection(IPin* peer, const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }

    // S_OK while the stream may flow, otherwise the answer that makes the upstream filter pause it.
    HRESULT CheckStreaming() const;

    void Deactivate() override { m_flushing = false; }

protected:
    CBaseInputPin(const char* objectName, CBaseFilter& filter, const WCHAR* name)
        : CBasePin(objectName, filter, PINDIR_INPUT, name) {}

    ComPtr<IQualityControl> UpstreamQualityControl() override;

private:
    std::atomic<bool> m_flushing = false;
};
