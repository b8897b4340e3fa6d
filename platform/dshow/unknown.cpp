/*
 * Gives each object its own reference count and answer to IID_IUnknown, and counts the module's
 * living objects. The last Release on an Identity deletes the CUnknown around it, so a counted
 * object must come from new.
 */
#include "platform/dshow/unknown.h"

namespace {
constinit std::atomic<int> g_liveObjects = 0;
}

CUnknown::CUnknown(const char* objectName, IUnknown* outer)
    : m_objectName(objectName), m_owner(outer ? outer : &m_identity) {
    ++g_liveObjects;
}

CUnknown::~CUnknown() {
    --g_liveObjects;
}

bool CUnknown::AnyAlive() {
    return g_liveObjects != 0;
}

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID iid, void** ppv) {
    // Answers with m_identity, not the owner, so that an outer object can hold its part.
    if (iid == IID_IUnknown) return GetInterface<IUnknown>(&m_identity, ppv);
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT CUnknown::Identity::QueryInterface(REFIID iid, void** ppv) {
    return m_object.NonDelegatingQueryInterface(iid, ppv);
}

ULONG CUnknown::Identity::AddRef() {
    return ++m_references;
}

ULONG CUnknown::Identity::Release() {
    if (const ULONG left = --m_references; left != 0) return left;
    m_references = 1;  // A reference taken and dropped during destruction must not delete the object again.
    delete &m_object;
    return 0;
}
