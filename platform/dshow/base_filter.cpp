/*
 * Moves a filter between stopped, paused and running, and lets a graph find its pins, clock and
 * name. State changes run under the state lock and reach the pins by asking PinAt for positions
 * from 0 until it returns null. Pins are activated on leaving the stopped state and deactivated on
 * returning to it, so moving between paused and running leaves them alone. Clock, graph and name
 * have the filter lock instead.
 */
#include "platform/dshow/base_filter.h"

#include <cwchar>

#include "platform/dshow/base_pin.h"
#include "platform/dshow/enumerator.h"
#include "platform/dshow/result.h"

namespace {

struct PinList {
    using Interface = IEnumPins;
    using Item = IPin;
    using Source = CBaseFilter;
    static constexpr const IID& kInterfaceId = IID_IEnumPins;

    static HRESULT Fetch(CBaseFilter* filter, int position, IPin** item) {
        CBasePin* const pin = filter->PinAt(position);
        return pin ? GetInterface<IPin>(pin, item) : S_FALSE;
    }
    static void Discard(IPin* item) { item->Release(); }
};

}  // namespace

CBaseFilter::CBaseFilter(const char* objectName, IUnknown* outer, REFCLSID classId)
    : WithInterfaces(objectName, outer), m_classId(classId) {}

HRESULT CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** ppv) {
    // IBaseFilter derives from the other two, so one pointer serves all three.
    if (iid == IID_IBaseFilter || iid == IID_IMediaFilter || iid == IID_IPersist) {
        return GetInterface<IBaseFilter>(this, ppv);
    }
    if (iid == IID_IAMovieSetup) return GetInterface<IAMovieSetup>(this, ppv);
    return CUnknown::NonDelegatingQueryInterface(iid, ppv);
}

HRESULT CBaseFilter::GetClassID(CLSID* classId) {
    if (!classId) return E_POINTER;
    *classId = m_classId;
    return S_OK;
}

// From here on the pins neither take nor deliver a sample. One that is under way is left to find that out by itself.
HRESULT CBaseFilter::Stop() {
    const ScopedLock lock(m_stateLock);
    // The exchange makes the stopped state visible before the first pin is deactivated, and a
    // second Stop finds nothing left to do.
    if (m_state.exchange(State_Stopped) != State_Stopped) DeactivatePins();
    return S_OK;
}

void CBaseFilter::DeactivatePins() {
    for (int position = 0; CBasePin* const pin = PinAt(position); ++position) {
        pin->Deactivate();
    }
}

HRESULT CBaseFilter::Pause() {
    const ScopedLock lock(m_stateLock);
    if (IsStopped()) {
        for (int position = 0; CBasePin* const pin = PinAt(position); ++position) {
            if (const HRESULT result = pin->Activate(); FAILED(result)) {
                // This also reaches the pin that failed and those not yet activated, so Deactivate
                // must cope with a pin that never started. The state is still stopped.
                DeactivatePins();
                return result;
            }
        }
    }
    m_state = State_Paused;
    return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME /*start*/) {
    const ScopedLock lock(m_stateLock);
    // Pause takes the state lock again on this thread, so that lock must be recursive.
    if (IsStopped()) COM_TRY(Pause());
    m_state = State_Running;
    return S_OK;
}

// Does not wait: while Pause is still activating pins, this reports the stopped state.
HRESULT CBaseFilter::GetState(DWORD /*timeout*/, FILTER_STATE* state) {
    if (!state) return E_POINTER;
    *state = m_state;
    return S_OK;
}

HRESULT CBaseFilter::SetSyncSource(IReferenceClock* clock) {
    const ScopedLock lock(m_filterLock);
    m_clock = clock;
    return S_OK;
}

HRESULT CBaseFilter::GetSyncSource(IReferenceClock** clock) {
    const ScopedLock lock(m_filterLock);
    return GetInterface<IReferenceClock>(m_clock.Get(), clock);
}

HRESULT CBaseFilter::EnumPins(IEnumPins** pins) {
    return HandOutNew<CEnumerator<PinList>>(pins, this);
}

HRESULT CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin) return E_POINTER;
    for (int position = 0; CBasePin* const candidate = PinAt(position); ++position) {
        if (std::wcscmp(candidate->Name(), id) == 0) return GetInterface<IPin>(candidate, pin);
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    const ScopedLock lock(m_filterLock);
    lstrcpynW(info->achName, m_nameInGraph, MAX_FILTER_NAME);
    return GetInterface<IFilterGraph>(m_graph, &info->pGraph);
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) {
    ComPtr<IMediaEventSink> events;
    // Asked before the filter lock is taken, because this runs the graph's code.
    if (graph) graph->QueryInterface(IID_IMediaEventSink, events.PutVoid());  // A graph without one hears nothing.

    const ScopedLock lock(m_filterLock);
    m_graph = graph;
    // Kept without a reference, as `events` releases its own on return. Joining a null graph
    // clears both pointers.
    m_graphEvents = events.Get();
    lstrcpynW(m_nameInGraph, name ? name : L"", MAX_FILTER_NAME);
    return S_OK;
}

void CBaseFilter::NotifyEvent(long code, LONG_PTR detail) {
    if (IMediaEventSink* const events = ReadLocked(m_filterLock, m_graphEvents)) events->Notify(code, detail, 0);
}
