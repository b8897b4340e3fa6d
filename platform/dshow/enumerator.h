#pragma once

#include "platform/com/com_ptr.h"
#include "platform/dshow/unknown.h"

// A COM enumerator over a list that it reads by position. It keeps no copy, so it cannot fall out of step. `List`
// gives:
//   Interface, kInterfaceId    the enumerator's interface
//   Item                       what it hands out, by pointer
//   Source                     the COM object that has the list, which the enumerator keeps alive
//   Fetch(source, at, &item)   S_OK with an item for the caller, S_FALSE past the end, or a failure
//   Discard(item)
template <class List>
class CEnumerator final : public WithInterfaces<CUnknown, typename List::Interface> {
    using Interface = typename List::Interface;
    using Item = typename List::Item;
    using Source = typename List::Source;

public:
    explicit CEnumerator(Source* source, int position = 0)
        : WithInterfaces<CUnknown, Interface>("CEnumerator", nullptr), m_source(source), m_position(position) {}

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppv) override {
        if (iid == List::kInterfaceId) return GetInterface<Interface>(this, ppv);
        return CUnknown::NonDelegatingQueryInterface(iid, ppv);
    }

    STDMETHODIMP Next(ULONG wanted, Item** items, ULONG* fetched) override {
        if (!items) return E_POINTER;
        if (wanted > 1 && !fetched) return E_INVALIDARG;
        ULONG count = 0;
        HRESULT result = S_OK;
        while (count < wanted && (result = List::Fetch(m_source.Get(), m_position, &items[count])) == S_OK) {
            ++count;
            ++m_position;
        }
        if (fetched) *fetched = count;
        // A caller frees nothing after a failure, so what was fetched before one goes out as a short read.
        return FAILED(result) && count > 0 ? S_FALSE : result;
    }

    STDMETHODIMP Skip(ULONG count) override {
        for (Item* item = nullptr; count > 0; --count) {
            if (const HRESULT result = Next(1, &item, nullptr); result != S_OK) return result;
            List::Discard(item);
        }
        return S_OK;
    }

    STDMETHODIMP Reset() override {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(Interface** clone) override {
        return HandOutNew<CEnumerator>(clone, m_source.Get(), m_position);
    }

private:
    const ComPtr<Source> m_source;
    int m_position;
};
