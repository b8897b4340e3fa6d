#pragma once

#include "platform/dshow/base_filter.h"
#include "platform/dshow/media_type.h"

// What input and output pins share: a name, media types, and the record of a connection. A pin is a COM object of its
// own, but lives and dies with its filter, so a reference to the pin is a reference to the filter.
class CBasePin : public IPin, public IQualityControl {
public:
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;
    virtual ~CBasePin() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return m_filter.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_filter.Release(); }

    // IPin
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** peer) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    // Declining means that every input feeds every output.
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }

    // IQualityControl
    STDMETHODIMP Notify(IBaseFilter* sender, Quality quality) override;
    STDMETHODIMP SetSink(IQualityControl* sink) override;

    const WCHAR* Name() const { return m_name; }
    ComPtr<IPin> Peer() const { return ReadLocked(m_filter.FilterLock(), m_peer); }
    bool IsConnected() const { return static_cast<bool>(Peer()); }
    // The caller holds one of the filter's locks.
    const CMediaType& ConnectionType() const { return m_type; }

    // A type that the pin proposes, the best first; anything but S_OK past the last.
    HRESULT ProposedType(int position, CMediaType& type);

    // The filter leaves, and returns to, the stopped state.
    virtual HRESULT Activate() { return S_OK; }
    virtual void Deactivate() = 0;

protected:
    CBasePin(const char* objectName, CBaseFilter& filter, PIN_DIRECTION direction, const WCHAR* name);

    // These are called under the filter lock.
    virtual HRESULT GetMediaType(int /*position*/, CMediaType* /*type*/) { return VFW_S_NO_MORE_ITEMS; }
    virtual HRESULT CheckMediaType(const CMediaType* type) = 0;  // Only S_OK accepts.
    virtual HRESULT SetMediaType(const CMediaType* /*type*/) { return S_OK; }
    virtual void ForgetConnection();

    // Where a quality message goes when no sink has been set.
    virtual ComPtr<IQualityControl> UpstreamQualityControl() { return nullptr; }

    // Held while a connection is made or broken.
    class ConnectionLock {
    public:
        explicit ConnectionLock(CBaseFilter& filter)
            : m_receive(filter.ReceiveLock()), m_state(filter.StateLock()), m_filter(filter.FilterLock()) {}

    private:
        const ScopedLock m_receive;
        const ScopedLock m_state;
        const ScopedLock m_filter;
    };

    // Whether the pin is free to connect to `peer`. Asked before the connection lock, which a running filter may hold
    // for as long as it likes.
    HRESULT CheckConnect(IPin* peer) const;
    // Becomes connected to `peer` if the pin takes the type.
    HRESULT RecordConnection(IPin* peer, const AM_MEDIA_TYPE& type);

    static HRESULT CreateSystemAllocator(ComPtr<IMemAllocator>& allocator);

    CBaseFilter& m_filter;
    ComPtr<IMemAllocator> m_allocator;  // Of the connection.

private:
    const char* const m_objectName;  // For whoever meets the pin in a debugger or a crash dump.
    const PIN_DIRECTION m_direction;
    const WCHAR* const m_name;
    ComPtr<IPin> m_peer;
    CMediaType m_type;
    std::atomic<IQualityControl*> m_qualitySink = nullptr;  // Not referenced: a sink removes itself before it goes.
};
