/*
 * Plays the neighbours of a filter under test. Samples go in through TestSourcePin::Push, which
 * turns a Sample into a real media sample and delivers it; what reaches SinkPin is turned back
 * into a Sample or into a line of its log. RiggedAllocator takes part when the sink offers it, and
 * leaves the real work to the system's allocator. Hooks and settings are plain fields, so a test
 * sets them before the call that they are to affect.
 */
#include "tests/filters/peers.h"

Sample Sample::Of(IMediaSample* sample) {
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    Sample content{.bytes = {data, data + sample->GetActualDataLength()},
                   .discontinuity = sample->IsDiscontinuity() == S_OK,
                   .syncPoint = sample->IsSyncPoint() == S_OK,
                   .preroll = sample->IsPreroll() == S_OK};
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // With a start but no stop, GetTime succeeds with VFW_S_NO_STOP_TIME, so the start needs only
    // success while the stop needs exactly S_OK. A sample without times leaves both empty.
    const HRESULT timed = sample->GetTime(&start, &stop);
    if (SUCCEEDED(timed)) content.start = start;
    if (timed == S_OK) content.stop = stop;
    return content;
}

RiggedAllocator::RiggedAllocator() {
    CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator, m_real.PutVoid());
}

HRESULT RiggedAllocator::SetProperties(ALLOCATOR_PROPERTIES* wanted, ALLOCATOR_PROPERTIES* granted) {
    // request keeps what was asked for, since grant may change only the copy.
    ALLOCATOR_PROPERTIES properties = request = *wanted;
    if (grant) COM_TRY(grant(properties));
    return m_real->SetProperties(&properties, granted);
}

HRESULT RiggedAllocator::Decommit() {
    // The hook is taken out of its field before it runs, so it fires once even if it brings about
    // another Decommit.
    if (const auto hook = std::exchange(beforeNextDecommit, nullptr)) hook();
    return m_real->Decommit();
}

HRESULT RiggedAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) {
    lastFlags = flags;
    // Asking without waiting first shows whether the pool is dry, so the event is set before the
    // second call blocks. The caller's own flags are only recorded, not passed on.
    HRESULT result = m_real->GetBuffer(sample, start, stop, AM_GBF_NOWAIT);
    if (result == VFW_E_TIMEOUT) {
        exhausted.Set();
        result = m_real->GetBuffer(sample, start, stop, 0);
    }
    COM_TRY(result);
    BYTE* data = nullptr;
    (*sample)->GetPointer(&data);
    std::fill_n(data, (*sample)->GetSize(), kUnwritten);
    if (const std::optional<Type> type = std::exchange(attachToNext, std::nullopt))
        (*sample)->SetMediaType(type->Get());
    return S_OK;
}

HRESULT TestSourcePin::QueryInterface(REFIID iid, void** ppv) {
    if (iid == IID_IMediaSeeking && seeking) return GetInterface<IMediaSeeking>(seeking, ppv);
    return SourcePin::QueryInterface(iid, ppv);
}

HRESULT TestSourcePin::Push(const Sample& content, const Type* attached) {
    ComPtr<IMediaSample> sample;
    COM_TRY(Fill(content.bytes, sample));
    REFERENCE_TIME start = content.start.value_or(0);
    REFERENCE_TIME stop = content.stop.value_or(0);
    // A null pointer marks a time as unset, which keeps an empty optional distinct from a time of
    // 0.
    sample->SetTime(content.start ? &start : nullptr, content.stop ? &stop : nullptr);
    sample->SetDiscontinuity(content.discontinuity);
    sample->SetSyncPoint(content.syncPoint);
    sample->SetPreroll(content.preroll);
    if (attached) sample->SetMediaType(attached->Get());
    return Deliver(sample.Get());
}

HRESULT SinkPin::QueryDirection(PIN_DIRECTION* direction) {
    if (onQueryDirection) onQueryDirection();
    return CBaseInputPin::QueryDirection(direction);
}

HRESULT SinkPin::GetAllocator(IMemAllocator** offered) {
    return allocator ? GetInterface<IMemAllocator>(allocator, offered) : VFW_E_NO_ALLOCATOR;
}

HRESULT SinkPin::NotifyAllocator(IMemAllocator* chosen, BOOL readOnly) {
    return insistsOnItsAllocator && chosen != allocator ? E_FAIL : CBaseInputPin::NotifyAllocator(chosen, readOnly);
}

HRESULT SinkPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
    if (!requirements) return E_NOTIMPL;
    *properties = *requirements;
    return S_OK;
}

HRESULT SinkPin::Receive(IMediaSample* sample) {
    samples.push_back(Sample::Of(sample));
    return onReceive ? onReceive(sample) : S_OK;
}

HRESULT SinkPin::BeginFlush() {
    if (onBeginFlush) onBeginFlush();
    return Log("begin flush");
}

HRESULT SinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return Log("segment " + std::to_string(start) + " " + std::to_string(stop) + " " + std::to_string(rate));
}

HRESULT SinkPin::GetMediaType(int position, CMediaType* type) {
    return onlyType && position == 0 ? type->CopyFrom(*onlyType->Get()) : VFW_S_NO_MORE_ITEMS;
}

HRESULT SinkPin::CheckMediaType(const CMediaType* type) {
    if (!onlyType) return S_OK;
    // The subtype and Block() must both match; S_FALSE refuses the type.
    return type->subtype == onlyType->Get()->subtype && Type(*type).Block() == onlyType->Block() ? S_OK : S_FALSE;
}

HRESULT SinkPin::Log(const std::string& call) {
    log.push_back(call);
    return S_OK;
}
