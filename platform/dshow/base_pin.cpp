/*
 * Keeps one pin's side of a connection, which is its peer, media type and allocator, and answers
 * questions about it. Connecting takes two steps: CheckConnect refuses early without the
 * connection lock, then RecordConnection checks again and stores type and peer. Disconnect undoes
 * this through ForgetConnection. Both changes need a stopped filter, and queries take just the
 * filter lock, so they need not wait for streaming.
 */
#include "platform/dshow/base_pin.h"

#include <cwchar>

#include "platform/dshow/enumerator.h"
#include "platform/dshow/result.h"
#include "platform/dshow/task_memory.h"

namespace {

struct MediaTypeList {
    using Interface = IEnumMediaTypes;
    using Item = AM_MEDIA_TYPE;
    using Source = CBasePin;
    static constexpr const IID& kInterfaceId = IID_IEnumMediaTypes;

    static HRESULT Fetch(CBasePin* pin, int position, AM_MEDIA_TYPE** item) {
        CMediaType type;
        // A success code other than S_OK, such as VFW_S_NO_MORE_ITEMS, becomes S_FALSE, which ends
        // the list; real failures pass through.
        if (const HRESULT result = pin->ProposedType(position, type); result != S_OK) {
            return FAILED(result) ? result : S_FALSE;
        }
        // The block starts out zeroed, so that if duplicating fails, freeing it meets no stray
        // pointers.
        const AM_MEDIA_TYPE empty{};
        MediaTypePtr copy(CopyToTaskMemory(&empty, 1));
        if (!copy) return E_OUTOFMEMORY;
        COM_TRY(DuplicateMediaType(type, *copy));
        *item = copy.release();
        return S_OK;
    }
    static void Discard(AM_MEDIA_TYPE* item) { DeleteMediaType(item); }
};

}  // namespace

CBasePin::CBasePin(const char* objectName, CBaseFilter& filter, PIN_DIRECTION direction, const WCHAR* name)
    : m_filter(filter), m_objectName(objectName), m_direction(direction), m_name(name) {}

HRESULT CBasePin::QueryInterface(REFIID iid, void** ppv) {
    // Both base interfaces contain an IUnknown. COM identity needs the same pointer each time, so
    // IPin's is the one given out.
    if (iid == IID_IUnknown || iid == IID_IPin) return GetInterface<IPin>(this, ppv);
    if (iid == IID_IQualityControl) return GetInterface<IQualityControl>(this, ppv);
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CBasePin::CheckConnect(IPin* peer) const {
    if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
    if (!m_filter.IsStopped()) return VFW_E_NOT_STOPPED;
    PIN_DIRECTION direction{};
    // A peer that cannot tell its direction is let through.
    if (SUCCEEDED(peer->QueryDirection(&direction)) && direction == m_direction) return VFW_E_INVALID_DIRECTION;
    return S_OK;
}

// The caller holds the connection lock, so neither peer nor state can change between these checks
// and the end.
HRESULT CBasePin::RecordConnection(IPin* peer, const AM_MEDIA_TYPE& type) {
    // Another thread may have been at work since CheckConnect.
    if (m_peer) return VFW_E_ALREADY_CONNECTED;
    if (!m_filter.IsStopped()) return VFW_E_NOT_STOPPED;
    HRESULT result = m_type.CopyFrom(type);
    // Any answer but S_OK refuses: S_FALSE, though a success code, becomes
    // VFW_E_TYPE_NOT_ACCEPTED. A failure of SetMediaType is returned as it is.
    if (SUCCEEDED(result)) result = CheckMediaType(&m_type) == S_OK ? SetMediaType(&m_type) : VFW_E_TYPE_NOT_ACCEPTED;
    if (FAILED(result)) {
        m_type.Clear();
        return result;
    }
    // Set last, so a refused type leaves the pin unconnected.
    m_peer = peer;
    return S_OK;
}

void CBasePin::ForgetConnection() {
    m_allocator = nullptr;
    m_type.Clear();
    m_peer = nullptr;
}

HRESULT CBasePin::Disconnect() {
    // Asked first without the lock, since a running filter may hold the receive lock for long.
    if (!m_filter.IsStopped()) return VFW_E_NOT_STOPPED;
    const ConnectionLock lock(m_filter);
    if (!m_filter.IsStopped()) return VFW_E_NOT_STOPPED;  // Started by another thread meanwhile.
    if (!m_peer) return S_FALSE;
    ForgetConnection();
    return S_OK;
}

HRESULT CBasePin::ConnectedTo(IPin** peer) {
    if (!peer) return E_POINTER;
    *peer = Peer().Detach();
    return *peer ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    const ScopedLock lock(m_filter.FilterLock());
    // Copied even when unconnected, so the caller then gets an empty type along with the error.
    COM_TRY(DuplicateMediaType(m_type, *type));
    return m_peer ? S_OK : VFW_E_NOT_CONNECTED;
}

HRESULT CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (!info) return E_POINTER;
    info->dir = m_direction;
    lstrcpynW(info->achName, m_name, MAX_PIN_NAME);
    return GetInterface<IBaseFilter>(&m_filter, &info->pFilter);
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION* direction) {
    if (!direction) return E_POINTER;
    *direction = m_direction;
    return S_OK;
}

HRESULT CBasePin::QueryId(LPWSTR* id) {
    return HandOutString(m_name, id);
}

HRESULT CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    CMediaType copy;
    const ScopedLock lock(m_filter.FilterLock());
    // A copy that fails, for instance for lack of memory, also reads as a refusal.
    return SUCCEEDED(copy.CopyFrom(*type)) && CheckMediaType(&copy) == S_OK ? S_OK : S_FALSE;
}

HRESULT CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
    return HandOutNew<CEnumerator<MediaTypeList>>(types, this);
}

HRESULT CBasePin::ProposedType(int position, CMediaType& type) {
    type.Clear();
    const ScopedLock lock(m_filter.FilterLock());
    return GetMediaType(position, &type);
}

HRESULT CBasePin::Notify(IBaseFilter* /*sender*/, Quality quality) {
    // A sink that was set takes precedence over the upstream route, and setting null restores that
    // route. The local pointer holds a reference during the call.
    ComPtr<IQualityControl> target = m_qualitySink.load();
    if (!target) target = UpstreamQualityControl();
    return target ? target->Notify(&m_filter, quality) : VFW_E_NOT_FOUND;
}

HRESULT CBasePin::SetSink(IQualityControl* sink) {
    m_qualitySink = sink;
    return S_OK;
}

HRESULT CBasePin::CreateSystemAllocator(ComPtr<IMemAllocator>& allocator) {
    // PutVoid first releases whatever `allocator` held. The calling thread must have initialised
    // COM.
    return CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                            allocator.PutVoid());
}
