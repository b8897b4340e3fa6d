// Identity, lifetime and aggregation of the module's COM objects.
#pragma once

#include <unknwn.h>

#include <atomic>
#include <new>

// An object's own reference count and interface lookup. Its interfaces forward to the owner, which is the outer
// object when it is aggregated and the object itself otherwise.
class CUnknown {
public:
    CUnknown(const char* objectName, IUnknown* outer);
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;

    // Answers IID_IUnknown. An override answers its own interfaces and passes the rest on.
    virtual HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv);
    virtual ~CUnknown();

    // Always this object, never the outer one. The count starts at 0.
    IUnknown* NonDelegatingUnknown() { return &m_identity; }

    static bool AnyAlive();

protected:
    IUnknown* Owner() const { return m_owner; }

private:
    class Identity final : public IUnknown {
    public:
        explicit Identity(CUnknown& object) : m_object(object) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        CUnknown& m_object;
        std::atomic<ULONG> m_references = 0;
    };

    const char* const m_objectName;  // For whoever meets the object in a debugger or a crash dump.
    Identity m_identity{*this};
    IUnknown* const m_owner;  // Not referenced: an outer object outlives its parts.
};

// Adds interfaces to a class derived from CUnknown and forwards their IUnknown methods to the owner.
template <class Base, class... Interfaces>
class WithInterfaces : public Base, public Interfaces... {
public:
    using Base::Base;

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return this->Owner()->QueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return this->Owner()->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return this->Owner()->Release(); }
};

// Hands out `object` as an `Interface`, with a reference for the caller.
template <class Interface, class Object, class Out>
HRESULT GetInterface(Object* object, Out** out) {
    if (!out) return E_POINTER;
    Interface* const part = object;
    if (part) part->AddRef();
    *out = part;
    return S_OK;
}

// Hands out a new object as an `Interface`.
template <class Object, class Interface, class... Arguments>
HRESULT HandOutNew(Interface** out, Arguments... arguments) {
    if (!out) return E_POINTER;
    GetInterface<Interface>(new (std::nothrow) Object(arguments...), out);
    return *out ? S_OK : E_OUTOFMEMORY;
}
