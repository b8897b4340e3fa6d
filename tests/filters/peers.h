// The neighbours that the tests give a filter: a source, a sink and an allocator that can be made to misbehave.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "examples/source_filter.h"
#include "platform/dshow/input_pin.h"
#include "tests/filters/media_types.h"

// What a sample holds and says.
struct Sample {
    // Copies the bytes, so the record stays valid after the sample's buffer has been reused.
    static Sample Of(IMediaSample* sample);

    Bytes bytes{};
    // Empty means that the sample carries no such time, which differs from 0.
    std::optional<REFERENCE_TIME> start{};
    std::optional<REFERENCE_TIME> stop{};
    bool discontinuity = false;
    bool syncPoint = false;
    bool preroll = false;
};

// A Windows event for signals between the test's threads. It cannot be copied, because the
// destructor closes the one handle.
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    ~Event() { CloseHandle(m_handle); }
    void Set() { SetEvent(m_handle); }
    void Reset() { ResetEvent(m_handle); }
    // The limit only turns a deadlock into a failure.
    bool Wait() { return WaitForSingleObject(m_handle, 60'000) == WAIT_OBJECT_0; }

private:
    // Manual reset and initially unset: once set, it lets every Wait through until Reset, even one
    // that begins later.
    const HANDLE m_handle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

// A COM object that the test owns outright.
template <class Interface, const IID& kInterfaceId>
class Fake : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override {
        if (iid == kInterfaceId || iid == IID_IUnknown) return GetInterface<Interface>(this, ppv);
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // Counting starts at 0 and reaching 0 again deletes nothing, so the test must keep the object
    // alive for as long as anyone holds a pointer to it.
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }

    std::atomic<ULONG> references = 0;
};

// The system's allocator with hooks. Its buffers come filled with kUnwritten.
class RiggedAllocator : public Fake<IMemAllocator, IID_IMemAllocator> {
public:
    static constexpr BYTE kUnwritten = 0xCD;

    RiggedAllocator();
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* wanted, ALLOCATOR_PROPERTIES* granted) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override { return m_real->GetProperties(properties); }
    // A failing commitResult is returned without touching the real allocator, so no buffers get
    // committed.
    STDMETHODIMP Commit() override { return FAILED(commitResult) ? commitResult : m_real->Commit(); }
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) override;
    // Samples belong to the real allocator and go back to it directly, so a call here is
    // unexpected.
    STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return E_UNEXPECTED; }

    // May alter the properties on their way to the real allocator, or fail the call.
    std::function<HRESULT(ALLOCATOR_PROPERTIES&)> grant;
    HRESULT commitResult = S_OK;
    std::function<void()> beforeNextDecommit;
    // Goes on the next buffer handed out and is then cleared, the way a downstream filter asks for
    // a new format.
    std::optional<Type> attachToNext;

    ALLOCATOR_PROPERTIES request{};
    // The flags of the latest GetBuffer call, as its caller gave them.
    DWORD lastFlags = 0;
    Event exhausted;  // Somebody has begun to wait for a buffer.

private:
    ComPtr<IMemAllocator> m_real;
};

class TestSourcePin : public SourcePin {
public:
    using SourcePin::SourcePin;
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;

    HRESULT Push(const Sample& content, const Type* attached = nullptr);

    // Not owned. While null, the pin answers for IMediaSeeking as SourcePin does.
    IMediaSeeking* seeking = nullptr;
};

class SinkPin : public CBaseInputPin {
public:
    explicit SinkPin(CBaseFilter& filter) : CBaseInputPin("SinkPin", filter, L"In") {}

    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP GetAllocator(IMemAllocator** offered) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* chosen, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    STDMETHODIMP Receive(IMediaSample* sample) override;
    STDMETHODIMP EndOfStream() override { return Log("end"); }
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override { return Log("end flush"); }
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    IMemAllocator* allocator = nullptr;  // None is offered without it.
    // Makes NotifyAllocator fail for an allocator other than the one above. If that is null, every
    // real one is refused.
    bool insistsOnItsAllocator = false;
    std::optional<ALLOCATOR_PROPERTIES> requirements;
    std::optional<Type> onlyType;  // Proposed, and alone accepted. Without it anything goes.
    // Runs on the delivering thread after the sample has been recorded; its result becomes
    // Receive's.
    std::function<HRESULT(IMediaSample*)> onReceive;
    std::function<void()> onBeginFlush;
    std::function<void()> onQueryDirection;

    std::vector<Sample> samples;
    // Calls other than Receive, in order of arrival, such as "segment 5 7 0.500000".
    std::vector<std::string> log;

private:
    HRESULT GetMediaType(int position, CMediaType* type) override;
    HRESULT CheckMediaType(const CMediaType* type) override;
    HRESULT Log(const std::string& call);
};
