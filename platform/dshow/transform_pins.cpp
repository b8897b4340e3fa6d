#include "platform/dshow/transform_pins.h"

#include "platform/dshow/result.h"
#include "platform/dshow/transform_filter.h"

CTransformInputPin::CTransformInputPin(const char* objectName, CTransformFilter& filter, const WCHAR* name)
    : CBaseInputPin(objectName, filter, name), m_transform(filter) {}

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* type) {
    const CBasePin& output = *m_transform.m_pOutput;
    return output.IsConnected() ? m_transform.CheckTransform(type, &output.ConnectionType())
                                : m_transform.CheckInputType(type);
}

HRESULT CTransformInputPin::SetMediaType(const CMediaType* type) {
    return m_transform.SetMediaType(PINDIR_INPUT, type);
}

HRESULT CTransformInputPin::Receive(IMediaSample* sample) {
    if (!sample) return E_POINTER;
    const ScopedLock lock(m_filter.ReceiveLock());
    if (const HRESULT result = CheckStreaming(); result != S_OK) return result;

    if (const MediaTypePtr type = AttachedMediaType(sample); type && QueryAccept(type.get()) != S_OK) {
        // The upstream filter gives up without a word after an error, so the graph must hear of it from us.
        m_filter.NotifyEvent(EC_ERRORABORT, VFW_E_INVALIDMEDIATYPE);
        EndOfStream();
        return VFW_E_INVALIDMEDIATYPE;
    }
    return m_transform.Receive(sample);
}

HRESULT CTransformInputPin::EndOfStream() {
    const ScopedLock lock(m_filter.ReceiveLock());  // It must not overtake the last sample.
    if (const HRESULT result = CheckStreaming(); result != S_OK) return result;
    return m_transform.m_pOutput->TellDownstream(&IPin::EndOfStream);
}

// The downstream pin lets go of its samples, which frees a streaming thread that waits in it or for one of them.
HRESULT CTransformInputPin::BeginFlush() {
    CBaseInputPin::BeginFlush();
    return m_transform.m_pOutput->TellDownstream(&IPin::BeginFlush);
}

HRESULT CTransformInputPin::EndFlush() {
    const HRESULT result = m_transform.m_pOutput->TellDownstream(&IPin::EndFlush);
    CBaseInputPin::EndFlush();
    return result;
}

HRESULT CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return m_transform.m_pOutput->TellDownstream(&IPin::NewSegment, start, stop, rate);
}

CTransformOutputPin::CTransformOutputPin(const char* objectName, CTransformFilter& filter, const WCHAR* name)
    : CBaseOutputPin(objectName, filter, name), m_transform(filter) {}

HRESULT CTransformOutputPin::QueryInterface(REFIID iid, void** ppv) {
    if (ppv && (iid == IID_IMediaSeeking || iid == IID_IMediaPosition)) {
        const ScopedLock lock(m_filter.FilterLock());
        if (m_seekingRelay || SUCCEEDED(CreateSeekingRelay())) return m_seekingRelay->QueryInterface(iid, ppv);
    }
    return CBaseOutputPin::QueryInterface(iid, ppv);
}

// Renderers seek through the pin that feeds them. The system has an object that relays both seeking interfaces to
// whatever an input pin is connected to at the time of each call; it holds no reference to that pin.
HRESULT CTransformOutputPin::CreateSeekingRelay() {
    ComPtr<IUnknown> relay;
    COM_TRY(CoCreateInstance(CLSID_SeekingPassThru, static_cast<IPin*>(this), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             relay.PutVoid()));
    ComPtr<ISeekingPassThru> setup;
    COM_TRY(relay->QueryInterface(IID_ISeekingPassThru, setup.PutVoid()));
    COM_TRY(setup->Init(FALSE, m_transform.m_pInput.get()));
    m_seekingRelay = relay;
    return S_OK;
}

HRESULT CTransformOutputPin::Connect(IPin* peer, const AM_MEDIA_TYPE* wanted) {
    // What comes out is not known before what goes in.
    if (peer && !IsConnected() && !m_transform.m_pInput->IsConnected()) return E_UNEXPECTED;
    return CBaseOutputPin::Connect(peer, wanted);
}

// A sample that a stop or a flush has overtaken goes no further.
HRESULT CTransformOutputPin::Deliver(IMediaSample* sample) {
    const HRESULT result = m_transform.m_pInput->CheckStreaming();
    return result == S_OK ? CBaseOutputPin::Deliver(sample) : result;
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* type) {
    return m_transform.GetMediaType(position, type);
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* type) {
    const CBasePin& input = *m_transform.m_pInput;
    return input.IsConnected() ? m_transform.CheckTransform(&input.ConnectionType(), type) : VFW_E_NOT_CONNECTED;
}

HRESULT CTransformOutputPin::SetMediaType(const CMediaType* type) {
    return m_transform.SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    return m_transform.DecideBufferSize(allocator, properties);
}

ComPtr<IQualityControl> CTransformOutputPin::UpstreamQualityControl() {
    return m_transform.m_pInput.get();
}
