#include "platform/dshow/output_pin.h"

#include "platform/dshow/result.h"

namespace {

// A partial type leaves some of its three GUIDs open, as GUID_NULL.
bool IsComplete(const AM_MEDIA_TYPE& type) {
    return type.majortype != GUID_NULL && type.subtype != GUID_NULL && type.formattype != GUID_NULL;
}

bool Matches(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& pattern) {
    const auto fits = [](REFGUID value, REFGUID wanted) { return wanted == GUID_NULL || value == wanted; };
    return fits(type.majortype, pattern.majortype) && fits(type.subtype, pattern.subtype) &&
           fits(type.formattype, pattern.formattype);
}

MediaTypePtr NextType(IEnumMediaTypes* types) {
    AM_MEDIA_TYPE* type = nullptr;
    ULONG fetched = 0;
    return MediaTypePtr(types->Next(1, &type, &fetched) == S_OK ? type : nullptr);
}

}  // namespace

HRESULT CBaseOutputPin::Connect(IPin* peer, const AM_MEDIA_TYPE* wanted) {
    if (!peer) return E_POINTER;
    COM_TRY(CheckConnect(peer));
    ComPtr<IMemInputPin> transport;
    if (FAILED(peer->QueryInterface(IID_IMemInputPin, transport.PutVoid()))) return VFW_E_NO_TRANSPORT;

    const ConnectionLock lock(m_filter);
    if (wanted && IsComplete(*wanted)) return ConnectWithType(peer, transport.Get(), *wanted);
    return SearchForType(peer, transport.Get(), wanted ? *wanted : AM_MEDIA_TYPE{});
}

// Our own types go first: they are the ones known to have the stream's size or rate.
HRESULT CBaseOutputPin::SearchForType(IPin* peer, IMemInputPin* transport, const AM_MEDIA_TYPE& pattern) {
    for (IPin* const proposer : {static_cast<IPin*>(this), peer}) {
        ComPtr<IEnumMediaTypes> types;
        if (FAILED(proposer->EnumMediaTypes(types.Put())) || !types) continue;
        while (const MediaTypePtr type = NextType(types.Get())) {
            if (Matches(*type, pattern) && SUCCEEDED(ConnectWithType(peer, transport, *type))) return S_OK;
        }
    }
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

HRESULT CBaseOutputPin::ConnectWithType(IPin* peer, IMemInputPin* transport, const AM_MEDIA_TYPE& type) {
    // Our side first, since the peer may look at the connection while it makes up its mind.
    COM_TRY(RecordConnection(peer, type));
    HRESULT result = peer->ReceiveConnection(this, &ConnectionType());
    if (SUCCEEDED(result)) {
        result = AgreeOnAllocator(transport);
        if (FAILED(result)) peer->Disconnect();
    }
    if (FAILED(result)) {
        ForgetConnection();
        return result;
    }
    m_transport = transport;
    return S_OK;
}

// The downstream pin's allocator if it has one that will do, since its buffers may be video memory; else the system's.
HRESULT CBaseOutputPin::AgreeOnAllocator(IMemInputPin* transport) {
    ComPtr<IMemAllocator> allocator;
    const bool offered = SUCCEEDED(transport->GetAllocator(allocator.Put())) && allocator;
    if (offered && SUCCEEDED(OfferAllocator(transport, allocator.Get()))) return S_OK;
    COM_TRY(CreateSystemAllocator(allocator));
    return OfferAllocator(transport, allocator.Get());
}

HRESULT CBaseOutputPin::OfferAllocator(IMemInputPin* transport, IMemAllocator* allocator) {
    ALLOCATOR_PROPERTIES properties{};
    if (FAILED(transport->GetAllocatorRequirements(&properties))) properties = {};
    if (properties.cbAlign == 0) properties.cbAlign = 1;
    COM_TRY(DecideBufferSize(allocator, &properties));
    COM_TRY(transport->NotifyAllocator(allocator, FALSE));
    m_allocator = allocator;
    return S_OK;
}

void CBaseOutputPin::ForgetConnection() {
    m_transport = nullptr;
    CBasePin::ForgetConnection();
}

HRESULT CBaseOutputPin::Activate() {
    const ComPtr<IMemAllocator> allocator = Allocator();
    return allocator ? allocator->Commit() : S_OK;
}

// This is what wakes a streaming thread that waits for a buffer. Stopping cannot fail, so the result is of no use.
void CBaseOutputPin::Deactivate() {
    if (const ComPtr<IMemAllocator> allocator = Allocator()) allocator->Decommit();
}

HRESULT CBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                          DWORD flags) {
    const ComPtr<IMemAllocator> allocator = Allocator();
    return allocator ? allocator->GetBuffer(sample, start, stop, flags) : VFW_E_NOT_CONNECTED;
}

HRESULT CBaseOutputPin::Deliver(IMediaSample* sample) {
    const ComPtr<IMemInputPin> transport = ReadLocked(m_filter.FilterLock(), m_transport);
    return transport ? transport->Receive(sample) : VFW_E_NOT_CONNECTED;
}
