// How COM creates the module's objects, and learns when the module may go.
#include "platform/com/com_ptr.h"
#include "platform/dshow/module.h"

namespace {

constinit std::atomic<int> g_serverLocks = 0;

class CClassFactory final : public WithInterfaces<CUnknown, IClassFactory> {
public:
    explicit CClassFactory(const CFactoryTemplate* entry) : WithInterfaces("CClassFactory", nullptr), m_entry(*entry) {}

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv) override {
        // One pointer for both, so that it makes no difference which of the two DllGetClassObject was asked for.
        if (iid == IID_IClassFactory || iid == IID_IUnknown) return GetInterface<IClassFactory>(this, ppv);
        return CUnknown::NonDelegatingQueryInterface(iid, ppv);
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // An outer object could never release its part through an interface that forwards back to itself.
        if (outer && iid != IID_IUnknown) return E_NOINTERFACE;

        HRESULT result = S_OK;
        CUnknown* const object = m_entry.create(outer, &result);
        if (!object) return FAILED(result) ? result : E_OUTOFMEMORY;
        // Unless the caller gets a reference, this is the last one.
        const ComPtr<IUnknown> identity = object->NonDelegatingUnknown();
        return FAILED(result) ? result : identity->QueryInterface(iid, ppv);
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        g_serverLocks += lock ? 1 : -1;
        return S_OK;
    }

private:
    const CFactoryTemplate& m_entry;
};

}  // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
    for (const CFactoryTemplate& entry : FactoryTemplates()) {
        if (*entry.classId == classId) return HandOutNew<CClassFactory>(reinterpret_cast<IClassFactory**>(ppv), &entry);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() {
    return g_serverLocks > 0 || CUnknown::AnyAlive() ? S_FALSE : S_OK;
}
