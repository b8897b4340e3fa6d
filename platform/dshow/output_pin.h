#pragma once

#include "platform/dshow/base_pin.h"

// A pin that agrees on a media type and an allocator with a downstream pin, and pushes samples into it.
class CBaseOutputPin : public CBasePin {
public:
    // IPin. The stream's calls are for input pins.
    STDMETHODIMP Connect(IPin* peer, const AM_MEDIA_TYPE* wanted) override;
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP EndOfStream() override { return E_UNEXPECTED; }
    STDMETHODIMP BeginFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP EndFlush() override { return E_UNEXPECTED; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return E_UNEXPECTED; }

    // Waits for an empty sample; fails as soon as the filter stops. The arguments are those of
    // IMemAllocator::GetBuffer.
    HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags);
    virtual HRESULT Deliver(IMediaSample* sample);

    // Makes one of IPin's stream calls on the downstream pin. Without one there is nobody to tell, which is no error.
    template <class... Arguments>
    HRESULT TellDownstream(HRESULT (STDMETHODCALLTYPE IPin::*call)(Arguments...), Arguments... arguments) {
        const ComPtr<IPin> peer = Peer();
        return peer ? (peer.Get()->*call)(arguments...) : S_OK;
    }

    HRESULT Activate() override;
    void Deactivate() override;

protected:
    CBaseOutputPin(const char* objectName, CBaseFilter& filter, const WCHAR* name)
        : CBasePin(objectName, filter, PINDIR_OUTPUT, name) {}

    // Sets the allocator up. `properties` come in as the downstream pin would like them.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) = 0;
    void ForgetConnection() override;

private:
    HRESULT SearchForType(IPin* peer, IMemInputPin* transport, const AM_MEDIA_TYPE& pattern);
    HRESULT ConnectWithType(IPin* peer, IMemInputPin* transport, const AM_MEDIA_TYPE& type);
    HRESULT AgreeOnAllocator(IMemInputPin* transport);
    HRESULT OfferAllocator(IMemInputPin* transport, IMemAllocator* allocator);
    ComPtr<IMemAllocator> Allocator() const { return ReadLocked(m_filter.FilterLock(), m_allocator); }

    ComPtr<IMemInputPin> m_transport;
};
