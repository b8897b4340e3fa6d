#pragma once

#include <ocidl.h>

#include "platform/dshow/result.h"
#include "platform/dshow/task_memory.h"
#include "platform/dshow/transform_filter.h"

// What the two filters share: their pins, their one property page, and a decoder object that they know by its host
// interface. That object comes with the input connection and is neither reset by a flush nor drained at the end.
template <class IDecoder>
class CDecoderFilter : public WithInterfaces<CTransformFilter, ISpecifyPropertyPages> {
public:
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv) override {
        if (iid == IID_ISpecifyPropertyPages) return GetInterface<ISpecifyPropertyPages>(this, ppv);
        return CBaseFilter::NonDelegatingQueryInterface(iid, ppv);
    }

    STDMETHODIMP GetPages(CAUUID* pages) override {
        if (!pages) return E_POINTER;
        pages->cElems = 1;
        pages->pElems = CopyToTaskMemory(&m_pageId, 1);
        return pages->pElems ? S_OK : E_OUTOFMEMORY;
    }

protected:
    CDecoderFilter(const char* objectName, IUnknown* outer, REFCLSID classId, REFCLSID pageId, HRESULT* result)
        : WithInterfaces(objectName, outer, classId), m_pageId(pageId) {
        m_pInput.reset(new (std::nothrow) CTransformInputPin("CTransformInputPin", *this, L"In"));
        if (m_pInput) m_pOutput.reset(new (std::nothrow) CTransformOutputPin("CTransformOutputPin", *this, L"Out"));
        if (result) *result = m_pOutput ? S_OK : E_OUTOFMEMORY;
    }

    // Starts afresh with a new `Decoder`. If that cannot be set up the filter is left without one.
    template <class Decoder, class InitDesc>
    HRESULT ReplaceDecoder(const InitDesc& desc) {
        m_pDecoder = nullptr;  // First, so that the two are never in memory together.
        const ComPtr<IDecoder> decoder = new (std::nothrow) Decoder;
        if (!decoder || FAILED(decoder->Init(&desc))) return E_UNEXPECTED;
        m_pDecoder = decoder;
        return S_OK;
    }

    // S_OK when there is an output type at `position` of a list of `count`.
    HRESULT CheckTypePosition(int position, int count) const {
        if (!m_pInput->IsConnected() || !m_pDecoder) return VFW_S_NO_MORE_ITEMS;
        if (position < 0) return E_INVALIDARG;
        return position < count ? S_OK : VFW_S_NO_MORE_ITEMS;
    }

    // Asks for `count` buffers of `bytes` bytes, and settles for no less.
    HRESULT RequestBuffers(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties, LONG count, LONG bytes) const {
        if (!m_pInput->IsConnected()) return E_UNEXPECTED;
        properties->cBuffers = count;
        properties->cbBuffer = bytes;
        ALLOCATOR_PROPERTIES granted{};
        COM_TRY(allocator->SetProperties(properties, &granted));
        return granted.cBuffers < count || granted.cbBuffer < bytes ? E_FAIL : S_OK;
    }

    CCritSec m_csDecoder;  // Held for the whole of Transform, inside the receive lock.
    ComPtr<IDecoder> m_pDecoder;

private:
    const CLSID m_pageId;
};
