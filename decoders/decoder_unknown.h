// The COM base of the three decoder objects.
#pragma once

#include <atomic>

#include "decoders/host_api.h"

// Live decoder objects of all kinds. DllCanUnloadNow does not consult it: hosts load and free the module themselves.
extern constinit std::atomic<int> g_cDecoderObjects;

// An object's identity and reference count. The first three slots have the shape of IUnknown, and this part of the
// object is what a query for IID_IUnknown hands out.
class CDecoderUnknown {
public:
    CDecoderUnknown();

    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** ppv);
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef();
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease();
    virtual ~CDecoderUnknown();

protected:
    // Where the host interface's QueryInterface, AddRef and Release go. The objects are never aggregated.
    CDecoderUnknown* const m_pOwner = this;

private:
    std::atomic<int> m_cRef = 0;
};

// The shape of every decoder object: its host interface first, so that the object's address is the interface pointer,
// then the codec that it drives, then the COM base.
template <class Interface, const IID& kInterfaceId, class Codec>
class CDecoderObject : public Interface, public Codec, public CDecoderUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** ppv) final {
        return m_pOwner->NonDelegatingQueryInterface(iid, ppv);
    }
    ULONG STDMETHODCALLTYPE AddRef() final { return m_pOwner->NonDelegatingAddRef(); }
    ULONG STDMETHODCALLTYPE Release() final { return m_pOwner->NonDelegatingRelease(); }

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** ppv) final {
        if (!ppv || iid != kInterfaceId) return CDecoderUnknown::NonDelegatingQueryInterface(iid, ppv);
        *ppv = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
};
