// A source filter through which a program pushes compressed media into a graph. It stands in for a player's file
// reader and splitter, and borrows the module's filter and pin base classes to stay short.
#pragma once

#include <algorithm>
#include <span>

#include "platform/dshow/output_pin.h"
#include "platform/dshow/result.h"

template <class Pin>
class OnePinFilter final : public CBaseFilter {
public:
    OnePinFilter() : CBaseFilter("OnePinFilter", nullptr, CLSID_NULL) {}
    CBasePin* PinAt(int position) override { return position == 0 ? &pin : nullptr; }

    Pin pin{*this};
};

class SourcePin : public CBaseOutputPin {
public:
    explicit SourcePin(CBaseFilter& filter) : CBaseOutputPin("SourcePin", filter, L"Out") {}

    // Says what the pin will deliver, before it is connected.
    HRESULT Offer(const AM_MEDIA_TYPE& type, LONG largestSample) {
        m_largestSample = largestSample;
        return m_offer.CopyFrom(type);
    }

    // A sample that holds `bytes`, ready for its times and for Deliver.
    HRESULT Fill(std::span<const BYTE> bytes, ComPtr<IMediaSample>& sample) {
        COM_TRY(GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0));
        COM_TRY(sample->SetActualDataLength(static_cast<LONG>(bytes.size())));
        BYTE* buffer = nullptr;
        COM_TRY(sample->GetPointer(&buffer));
        std::copy(bytes.begin(), bytes.end(), buffer);
        return S_OK;
    }

private:
    HRESULT GetMediaType(int position, CMediaType* type) override {
        return position == 0 ? type->CopyFrom(m_offer) : VFW_S_NO_MORE_ITEMS;
    }
    HRESULT CheckMediaType(const CMediaType* type) override {
        return type->subtype == m_offer.subtype ? S_OK : S_FALSE;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* wanted) override {
        wanted->cBuffers = 2;
        wanted->cbBuffer = m_largestSample;
        ALLOCATOR_PROPERTIES granted;
        return allocator->SetProperties(wanted, &granted);
    }

    CMediaType m_offer;
    LONG m_largestSample = 0;
};
