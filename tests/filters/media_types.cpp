#include "tests/filters/media_types.h"

#include <dvdmedia.h>
#include <mmreg.h>

namespace {

template <class Format>
Bytes BytesOf(const Format& format) {
    const auto* const start = reinterpret_cast<const BYTE*>(&format);
    return {start, start + sizeof format};
}

template <class Format>
Bytes VideoBlock(const BITMAPINFOHEADER& header) {
    Format format{};
    format.AvgTimePerFrame = kFrameTime;
    format.bmiHeader = header;
    return BytesOf(format);
}

}  // namespace

GUID ParseGuid(const wchar_t* text) {
    GUID guid{};
    IIDFromString(text, &guid);
    return guid;
}

Type::Type(REFGUID major, REFGUID subtype, REFGUID format, Bytes block) : m_block(std::move(block)) {
    m_type.majortype = major;
    m_type.subtype = subtype;
    m_type.formattype = format;
}

Type::Type(const AM_MEDIA_TYPE& type) : m_type(type), m_block(type.pbFormat, type.pbFormat + type.cbFormat) {}

AM_MEDIA_TYPE* Type::Get() const {
    m_type.cbFormat = static_cast<ULONG>(m_block.size());
    m_type.pbFormat = m_nullBlock || m_block.empty() ? nullptr : m_block.data();
    return &m_type;
}

Type Type::WithBlockSize(size_t bytes) const {
    Type type = *this;
    type.m_block.resize(bytes);
    return type;
}

Type Type::WithNullBlock() const {
    Type type = *this;
    type.m_nullBlock = true;
    return type;
}

Type Type::WithFormatType(REFGUID format) const {
    Type type = *this;
    type.m_type.formattype = format;
    return type;
}

Type VideoType(REFGUID subtype, LONG width, LONG height, WORD bitCount, DWORD sizeImage, REFGUID format) {
    const BITMAPINFOHEADER header = {sizeof header, width, height, 1, bitCount, BI_RGB, sizeImage, 0, 0, 0, 0};
    return {MEDIATYPE_Video, subtype, format,
            format == FORMAT_VideoInfo ? VideoBlock<VIDEOINFOHEADER>(header) : VideoBlock<VIDEOINFOHEADER2>(header)};
}

Type MpegAudioType(DWORD rate, WORD channels, int layerFlag) {
    MPEG1WAVEFORMAT format{};
    format.wfx = {WAVE_FORMAT_MPEG, channels, rate, 0, 1, 0, static_cast<WORD>(layerFlag < 0 ? 0 : 22)};
    format.fwHeadLayer = static_cast<WORD>(layerFlag);
    return {MEDIATYPE_Audio, kMpegAudio, FORMAT_WaveFormatEx, layerFlag < 0 ? BytesOf(format.wfx) : BytesOf(format)};
}

Type PcmType(DWORD rate, WORD channels, WORD bits) {
    const auto blockAlign = static_cast<WORD>(channels * bits / 8);
    const WAVEFORMATEX format = {WAVE_FORMAT_PCM, channels, rate, rate * blockAlign, blockAlign, bits, 0};
    return {MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, BytesOf(format)};
}
