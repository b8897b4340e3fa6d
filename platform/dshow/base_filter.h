// What every filter has: a state, a place in a graph, and pins.
//
// Three locks guard a filter and its pins, taken in this order:
//   the receive lock   held by the streaming thread for a whole sample, also while it waits downstream;
//   the state lock     held for the whole of Stop, Pause and Run, with their calls to the allocator and downstream;
//   the filter lock    held briefly. Of other objects it only counts references and makes the system's helpers, except
//                      while pins connect or disconnect.
// A pin's peer and type change under all three, so any one is enough to read them. The state is read without a lock.
// Changes of state take the last two locks, flushes and queries at most the filter lock: none of them waits for the
// streaming thread, wherever that is blocked, and a peer may make them from inside a call of ours.
#pragma once

#include <dshow.h>

#include <atomic>

#include "platform/com/com_ptr.h"
#include "platform/dshow/crit_sec.h"
#include "platform/dshow/unknown.h"

class CBasePin;

class CBaseFilter : public WithInterfaces<CUnknown, IBaseFilter, IAMovieSetup> {
public:
    CBaseFilter(const char* objectName, IUnknown* outer, REFCLSID classId);

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv) override;

    // IPersist, IMediaFilter
    STDMETHODIMP GetClassID(CLSID* classId) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    // IAMovieSetup. There is nothing to do: the module registers its filters from the factory templates.
    STDMETHODIMP Register() override { return S_FALSE; }
    STDMETHODIMP Unregister() override { return S_FALSE; }

    // Null past the last pin. The pins are the same for the filter's whole life.
    virtual CBasePin* PinAt(int position) = 0;

    bool IsStopped() const { return m_state == State_Stopped; }
    CCritSec& ReceiveLock() { return m_receiveLock; }
    CCritSec& StateLock() { return m_stateLock; }
    CCritSec& FilterLock() { return m_filterLock; }

    // Tells the graph, if the filter is in one.
    void NotifyEvent(long code, LONG_PTR detail = 0);

private:
    void DeactivatePins();

    const CLSID m_classId;
    CCritSec m_receiveLock;
    CCritSec m_stateLock;
    CCritSec m_filterLock;
    std::atomic<FILTER_STATE> m_state = State_Stopped;
    ComPtr<IReferenceClock> m_clock;
    // The graph owns the filter, so the filter holds no reference to it.
    IFilterGraph* m_graph = nullptr;
    IMediaEventSink* m_graphEvents = nullptr;
    WCHAR m_nameInGraph[MAX_FILTER_NAME] = {};
};
