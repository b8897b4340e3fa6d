#include "decoders/decoder_unknown.h"

#include <algorithm>

constinit std::atomic<int> g_cDecoderObjects = 0;

namespace {

// AddRef and Release never report 0 for an object that lives on.
ULONG ReportedCount(int count) {
    return std::max<ULONG>(static_cast<ULONG>(count), 1);
}

}  // namespace

CDecoderUnknown::CDecoderUnknown() {
    ++g_cDecoderObjects;
}

CDecoderUnknown::~CDecoderUnknown() {
    --g_cDecoderObjects;
}

HRESULT CDecoderUnknown::NonDelegatingQueryInterface(REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (iid != IID_IUnknown) {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    *ppv = this;
    NonDelegatingAddRef();
    return S_OK;
}

ULONG CDecoderUnknown::NonDelegatingAddRef() {
    return ReportedCount(++m_cRef);
}

ULONG CDecoderUnknown::NonDelegatingRelease() {
    // The count is not read a second time: by then another thread's Release may have deleted the object.
    const int count = --m_cRef;
    if (count != 0) return ReportedCount(count);
    m_cRef = 1;  // A reference taken and dropped during destruction must not delete the object again.
    delete this;
    return 0;
}
