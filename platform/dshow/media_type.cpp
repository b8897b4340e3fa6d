#include "platform/dshow/media_type.h"

#include <cstdlib>

#include "platform/dshow/task_memory.h"

namespace {

void ReleaseContents(AM_MEDIA_TYPE& type) {
    if (type.cbFormat != 0) CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    type = {};
}

}  // namespace

void CMediaType::Clear() {
    ReleaseContents(*this);
}

HRESULT CMediaType::CopyFrom(const AM_MEDIA_TYPE& other) {
    Clear();
    return DuplicateMediaType(other, *this);
}

void CMediaType::Describe(REFGUID major, REFGUID sub, REFGUID format, ULONG sampleBytes) {
    majortype = major;
    subtype = sub;
    formattype = format;
    bFixedSizeSamples = TRUE;
    bTemporalCompression = FALSE;
    lSampleSize = sampleBytes;
}

BYTE* CMediaType::AllocFormatBuffer(ULONG bytes) {
    CoTaskMemFree(pbFormat);
    pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(bytes));
    cbFormat = pbFormat ? bytes : 0;
    return pbFormat;
}

HRESULT DuplicateMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& target) {
    // A size without a block, or a block without a size, becomes no block.
    const ULONG bytes = source.pbFormat ? source.cbFormat : 0;
    BYTE* const block = bytes != 0 ? CopyToTaskMemory(source.pbFormat, bytes) : nullptr;
    if (bytes != 0 && !block) {
        target = {};
        return E_OUTOFMEMORY;
    }
    target = source;
    target.cbFormat = bytes;
    target.pbFormat = block;
    if (target.pUnk) target.pUnk->AddRef();
    return S_OK;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
    ReleaseContents(*type);
    CoTaskMemFree(type);
}

MediaTypePtr AttachedMediaType(IMediaSample* sample) {
    AM_MEDIA_TYPE* type = nullptr;
    return MediaTypePtr(sample->GetMediaType(&type) == S_OK ? type : nullptr);
}

DWORD GetBitmapSize(const BITMAPINFOHEADER& header) {
    const int64_t rowBytes = BitmapRowBytes(header.biWidth, header.biBitCount);
    if (rowBytes < 0 || rowBytes > INT32_MAX) return 0;
    const int64_t bytes = rowBytes * std::llabs(header.biHeight);
    return bytes <= INT32_MAX ? static_cast<DWORD>(bytes) : 0;
}
