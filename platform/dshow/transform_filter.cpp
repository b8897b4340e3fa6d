#include "platform/dshow/transform_filter.h"

#include "platform/dshow/result.h"

CBasePin* CTransformFilter::PinAt(int position) {
    switch (position) {
        case 0: return m_pInput.get();
        case 1: return m_pOutput.get();
        default: return nullptr;
    }
}

HRESULT CTransformFilter::Pause() {
    const ScopedLock lock(StateLock());
    const bool starting = IsStopped();
    m_skipReported = false;
    COM_TRY(CBaseFilter::Pause());
    // Without an input no sample will ever come, and a renderer would keep the whole graph waiting for its first.
    if (starting && !m_pInput->IsConnected()) m_pOutput->TellDownstream(&IPin::EndOfStream);
    return S_OK;
}

HRESULT CTransformFilter::Receive(IMediaSample* in) {
    ComPtr<IMediaSample> out;
    COM_TRY(InitializeOutputSample(in, out));
    const HRESULT result = Transform(in, out.Get());
    if (FAILED(result)) return result;

    m_previousSkipped = result != S_OK;
    if (!m_previousSkipped) return m_pOutput->Deliver(out.Get());
    out = nullptr;
    if (!m_skipReported.exchange(true)) NotifyEvent(EC_QUALITY_CHANGE);
    return S_OK;  // S_FALSE would tell the upstream filter to stop sending.
}

HRESULT CTransformFilter::InitializeOutputSample(IMediaSample* in, ComPtr<IMediaSample>& out) {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const HRESULT timed = in->GetTime(&start, &stop);
    REFERENCE_TIME* const startIfAny = SUCCEEDED(timed) ? &start : nullptr;
    REFERENCE_TIME* const stopIfAny = timed == S_OK ? &stop : nullptr;
    const bool syncPoint = in->IsSyncPoint() == S_OK;

    const DWORD flags = (m_previousSkipped ? AM_GBF_PREVFRAMESKIPPED : 0) | (syncPoint ? 0 : AM_GBF_NOTASYNCPOINT);
    COM_TRY(m_pOutput->GetDeliveryBuffer(out.Put(), startIfAny, stopIfAny, flags));

    // Everything is set, also to "none": the sample may remember its last journey.
    out->SetTime(startIfAny, stopIfAny);
    out->SetSyncPoint(syncPoint);
    out->SetDiscontinuity(in->IsDiscontinuity() == S_OK);
    out->SetPreroll(in->IsPreroll() == S_OK);
    LONGLONG first = 0;
    LONGLONG last = 0;
    const bool hasMediaTime = in->GetMediaTime(&first, &last) == S_OK;
    out->SetMediaTime(hasMediaTime ? &first : nullptr, hasMediaTime ? &last : nullptr);
    return S_OK;
}
