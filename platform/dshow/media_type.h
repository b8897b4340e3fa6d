// Media types and their format blocks.
#pragma once

#include <dshow.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

// A media type that owns its format block.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType() : AM_MEDIA_TYPE{} {}
    CMediaType(const CMediaType&) = delete;
    CMediaType& operator=(const CMediaType&) = delete;
    ~CMediaType() { Clear(); }

    void Clear();
    [[nodiscard]] HRESULT CopyFrom(const AM_MEDIA_TYPE& other);

    // Makes this the type of samples that are all of one size and do not depend on each other.
    void Describe(REFGUID major, REFGUID sub, REFGUID format, ULONG sampleBytes);

    // Replaces the format block by one that is not initialised. Null when memory is short.
    [[nodiscard]] BYTE* AllocFormatBuffer(ULONG bytes);
};

// Fills `target`, which holds nothing yet, with a copy that its owner frees. On failure it is all zero.
[[nodiscard]] HRESULT DuplicateMediaType(const AM_MEDIA_TYPE& source, AM_MEDIA_TYPE& target);

// Frees a type that lies in task memory itself, as those from enumerators and samples do.
void DeleteMediaType(AM_MEDIA_TYPE* type);

struct MediaTypeDeleter {
    void operator()(AM_MEDIA_TYPE* type) const { DeleteMediaType(type); }
};
using MediaTypePtr = std::unique_ptr<AM_MEDIA_TYPE, MediaTypeDeleter>;

// The type that the sample carries to announce a change of format; null for most samples.
MediaTypePtr AttachedMediaType(IMediaSample* sample);

// The start of the format block, provided that the type is of that format and the block holds a whole `Format`.
template <class Format>
std::optional<Format> ReadFormat(const AM_MEDIA_TYPE& type, REFGUID formatType) {
    if (type.formattype != formatType || !type.pbFormat || type.cbFormat < sizeof(Format)) return std::nullopt;
    Format format;
    std::memcpy(&format, type.pbFormat, sizeof format);
    return format;
}

// The bytes from one row of a bitmap to the next: rows are padded to whole 32-bit words.
constexpr int64_t BitmapRowBytes(int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// The bytes of a whole bitmap; 0 when its dimensions are not those of a picture that a sample could hold.
DWORD GetBitmapSize(const BITMAPINFOHEADER& header);

// The subtype that stands for a FOURCC or a wave format tag.
constexpr GUID SubtypeOf(DWORD code) {
    return {code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}
