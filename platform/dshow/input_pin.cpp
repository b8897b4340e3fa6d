#include "platform/dshow/input_pin.h"

#include "platform/dshow/result.h"

HRESULT CBaseInputPin::QueryInterface(REFIID iid, void** ppv) {
    if (iid == IID_IMemInputPin) return GetInterface<IMemInputPin>(this, ppv);
    return CBasePin::QueryInterface(iid, ppv);
}

HRESULT CBaseInputPin::ReceiveConnection(IPin* peer, const AM_MEDIA_TYPE* type) {
    if (!peer || !type) return E_POINTER;
    COM_TRY(CheckConnect(peer));
    const ConnectionLock lock(m_filter);
    return RecordConnection(peer, *type);
}

HRESULT CBaseInputPin::BeginFlush() {
    m_flushing = true;
    return S_OK;
}

HRESULT CBaseInputPin::EndFlush() {
    m_flushing = false;
    return S_OK;
}

HRESULT CBaseInputPin::GetAllocator(IMemAllocator** allocator) {
    if (!allocator) return E_POINTER;
    *allocator = nullptr;
    const ScopedLock lock(m_filter.FilterLock());
    if (!m_allocator) COM_TRY(CreateSystemAllocator(m_allocator));
    return GetInterface<IMemAllocator>(m_allocator.Get(), allocator);
}

HRESULT CBaseInputPin::NotifyAllocator(IMemAllocator* allocator, BOOL /*readOnly*/) {
    if (!allocator) return E_POINTER;
    const ScopedLock lock(m_filter.FilterLock());
    m_allocator = allocator;
    return S_OK;
}

HRESULT CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    if (!samples || !processed) return E_POINTER;
    for (*processed = 0; *processed < count; ++*processed) {
        if (const HRESULT result = Receive(samples[*processed]); result != S_OK) return result;
    }
    return S_OK;
}

HRESULT CBaseInputPin::CheckStreaming() const {
    if (m_filter.IsStopped()) return VFW_E_WRONG_STATE;
    if (m_flushing) return S_FALSE;
    return IsConnected() ? S_OK : VFW_E_NOT_CONNECTED;
}

ComPtr<IQualityControl> CBaseInputPin::UpstreamQualityControl() {
    ComPtr<IQualityControl> control;
    if (const ComPtr<IPin> peer = Peer()) peer->QueryInterface(IID_IQualityControl, control.PutVoid());
    return control;
}
