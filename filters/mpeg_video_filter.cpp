/*
 * Turns compressed MPEG video into pictures laid out as the output connection asks. The input type
 * gives the size and frame time, which create the decoder and complete the output types on offer.
 * The output type sets the colour, row order and pitches through SetupOutputFormat. Transform
 * decodes into m_frame, whose planes belong to the decoder's side, and CopyPicture moves them into
 * the output sample.
 */
#include "filters/mpeg_video_filter.h"

#include <algorithm>

#include "decoders/mpeg_video_decoder.h"
#include "filters/identifiers.h"
#include "filters/video_formats.h"
#include "platform/dshow/module.h"

CUnknown* CMpegVideoFilter::CreateInstance(IUnknown* outer, HRESULT* result) {
    return ReportIfNull(new (std::nothrow) CMpegVideoFilter(outer, result), result);
}

CMpegVideoFilter::CMpegVideoFilter(IUnknown* outer, HRESULT* result)
    : CDecoderFilter("CMpegVideoFilter", outer, CLSID_MpegVideoFilter, CLSID_MpegVideoPage, result) {}

HRESULT CMpegVideoFilter::CheckInputType(const CMediaType* type) {
    const bool mpeg = type->subtype == kSubtypeMpeg || type->subtype == kSubtypeMpg1;
    return type->majortype == MEDIATYPE_Video && mpeg ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CMpegVideoFilter::CheckTransform(const CMediaType* in, const CMediaType* out) {
    // Connections are made with a VIDEOINFOHEADER only. The other blocks that OutputLayoutOf can
    // read matter for types attached to samples later.
    if (out->formattype != FORMAT_VideoInfo || !OutputLayoutOf(*out)) return VFW_E_TYPE_NOT_ACCEPTED;
    return CheckInputType(in);
}

HRESULT CMpegVideoFilter::GetMediaType(int position, CMediaType* type) {
    if (const HRESULT result = CheckTypePosition(position, kOutputTypeCount); result != S_OK) return result;

    // A copy, since the shared table has no picture size and must stay unchanged.
    OutputTypeEntry entry = g_OutputTypes[position];
    BITMAPINFOHEADER& header = entry.format.bmiHeader;
    header.biWidth = m_bmihIn.biWidth;
    header.biHeight = m_bmihIn.biHeight;
    header.biSizeImage = GetBitmapSize(header);
    entry.format.AvgTimePerFrame = m_rtAvgTimePerFrame;

    BYTE* const block = type->AllocFormatBuffer(entry.formatSize);
    if (!block) return E_FAIL;
    // The entry starts with the format block itself, so its first formatSize bytes are the whole
    // block: 88 without colour masks, 100 with them.
    std::memcpy(block, &entry, entry.formatSize);
    type->Describe(MEDIATYPE_Video, *entry.subtype, FORMAT_VideoInfo, header.biSizeImage);
    return S_OK;
}

HRESULT CMpegVideoFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* type) {
    const auto format = ReadFormat<VIDEOINFOHEADER>(*type, FORMAT_VideoInfo);
    const BITMAPINFOHEADER header = format ? format->bmiHeader : BITMAPINFOHEADER{};
    switch (direction) {
        case PINDIR_INPUT:
            m_bmihIn = header;
            if (format) m_rtAvgTimePerFrame = format->AvgTimePerFrame;
            // Without a size this fails, and the graph goes on to another decoder.
            return ReplaceDecoder<CMpegVideoDecoder>(VideoInitDesc{header.biWidth, header.biHeight});
        case PINDIR_OUTPUT: m_bmihOut = header; return SetupOutputFormat(*type);
        default: return E_FAIL;
    }
}

// S_FALSE for a type that the filter cannot produce. The colour then stays as it was, for decoding to go on in.
HRESULT CMpegVideoFilter::SetupOutputFormat(const AM_MEDIA_TYPE& type) {
    // Cleared first, so that a rejected type leaves pitches of 0, by which Transform knows to
    // deliver nothing.
    m_outPitch = {};
    const std::optional<OutputLayout> layout = OutputLayoutOf(type);
    if (!layout) return S_FALSE;
    m_frame.color = layout->color;
    m_frame.flip = layout->bottomUp;
    m_outPitch = layout->pitch;
    return S_OK;
}

HRESULT CMpegVideoFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) {
    // An uncompressed bitmap may leave its image size at 0, and then it is computed from the
    // header.
    const DWORD bytes = m_bmihOut.biSizeImage != 0 ? m_bmihOut.biSizeImage : GetBitmapSize(m_bmihOut);
    // The bound keeps the cast to LONG below from turning negative.
    if (bytes == 0 || bytes > INT32_MAX) return E_FAIL;
    properties->cbAlign = 1;
    properties->cbPrefix = 0;
    return RequestBuffers(allocator, properties, 1, static_cast<LONG>(bytes));
}

HRESULT CMpegVideoFilter::Transform(IMediaSample* in, IMediaSample* out) {
    const ScopedLock lock(m_csDecoder);
    // This must come before decoding, which reads the colour from m_frame. The result is ignored
    // because a rejected type shows in the pitches.
    if (const MediaTypePtr type = AttachedMediaType(out)) SetupOutputFormat(*type);

    BYTE* source = nullptr;
    BYTE* target = nullptr;
    if (FAILED(in->GetPointer(&source)) || FAILED(out->GetPointer(&target)) || !source || !target) return S_FALSE;

    // A picture that will not be shown is decoded all the same, since later ones are predicted from it.
    if (m_pDecoder->Decode(source, in->GetActualDataLength(), &m_frame) != S_OK) return S_FALSE;
    const bool typeRejected = m_outPitch[0] == 0;
    if (typeRejected || in->IsPreroll() == S_OK) return S_FALSE;

    CopyPicture(target, out->GetSize());
    return S_OK;
}

// The planes one after another, as far as whole rows fit into `room` bytes.
void CMpegVideoFilter::CopyPicture(BYTE* target, LONG room) const {
    for (size_t plane = 0; plane < m_outPitch.size() && m_frame.plane[plane]; ++plane) {
        const int rows = m_frame.height[plane];
        const int sourcePitch = m_frame.pitch[plane];
        const int targetPitch = m_outPitch[plane];
        for (int row = 0; row < rows; ++row) {
            // Returning drops the later planes as well. A 352x288 YV12 picture needs 101376 + 2 *
            // 25344 = 152064 bytes to be copied in full.
            if (room < targetPitch) return;
            // With 288 rows and the flip set, target row 0 comes from source row 287.
            const ptrdiff_t sourceRow = m_frame.flip ? rows - 1 - row : row;
            // The two pitches may differ. The shorter one bounds the copy, and any rest of a wider
            // target row is left as it was.
            std::memcpy(target, m_frame.plane[plane] + sourceRow * sourcePitch, std::min(sourcePitch, targetPitch));
            target += targetPitch;
            room -= targetPitch;
        }
    }
}
