// Media types as a peer would write them, and the module's identifiers as its users know them.
#pragma once

#include <dshow.h>

#include <cstring>

#include "tests/support/files.h"

GUID ParseGuid(const wchar_t* text);

inline const GUID kVideoFilter = ParseGuid(L"{89C4B786-A490-4A3E-AA70-E6A8C61D3689}");
inline const GUID kVideoPage = ParseGuid(L"{A1C6833E-A3EC-4397-9FA9-151792F3408F}");
inline const GUID kAudioFilter = ParseGuid(L"{E2E7539A-CECF-4A6A-B187-939943ECEF05}");
inline const GUID kAudioPage = ParseGuid(L"{F4F5C9E9-CFCC-4C65-A8BD-0423A338F188}");
inline const GUID kMpeg = ParseGuid(L"{4745504D-0000-0010-8000-00AA00389B71}");
inline const GUID kMpg1 = ParseGuid(L"{3147504D-0000-0010-8000-00AA00389B71}");
inline const GUID kMpegAudio = ParseGuid(L"{00000050-0000-0010-8000-00AA00389B71}");

inline constexpr REFERENCE_TIME kFrameTime = 400'000;

// A media type as a value.
class Type {
public:
    Type(REFGUID major, REFGUID subtype, REFGUID format, Bytes block = {});
    explicit Type(const AM_MEDIA_TYPE& type);

    // Valid until this object changes.
    AM_MEDIA_TYPE* Get() const;

    template <class Format>
    Format Read() const {
        Format format{};
        std::memcpy(&format, m_block.data(), std::min(sizeof format, m_block.size()));
        return format;
    }
    const Bytes& Block() const { return m_block; }

    Type WithBlockSize(size_t bytes) const;
    // cbFormat stays as it is.
    Type WithNullBlock() const;
    Type WithFormatType(REFGUID format) const;

private:
    mutable AM_MEDIA_TYPE m_type{};
    mutable Bytes m_block;
    bool m_nullBlock = false;
};

// With a VIDEOINFOHEADER, or a VIDEOINFOHEADER2 for any other `format`.
Type VideoType(REFGUID subtype, LONG width, LONG height, WORD bitCount = 0, DWORD sizeImage = 0,
               REFGUID format = FORMAT_VideoInfo);

// With a WAVEFORMATEX, or an MPEG1WAVEFORMAT when a layer is given.
Type MpegAudioType(DWORD rate, WORD channels, int layerFlag = -1);
Type PcmType(DWORD rate, WORD channels, WORD bits = 16);
