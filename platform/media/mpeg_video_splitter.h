// Cuts an MPEG-1 video stream (ISO/IEC 11172-2) that arrives in runs of any length into its headers and pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/media/ffmpeg.h"

inline constexpr size_t kStartCodeBytes = 4;

// The first whole start code in [from, end) or, without one, the first position at which one may yet be completed.
size_t FindStartCode(const uint8_t* bytes, size_t from, size_t end);

// A slice's code is the row of macroblocks that it starts in, counted from 1.
inline bool IsSliceCode(uint8_t code) {
    return code >= 0x01 && code <= 0xAF;
}

// The start codes, after the prefix 00 00 01, that begin a unit.
enum class MpegUnitKind : uint8_t {
    kPicture = 0x00,
    kSequenceHeader = 0xB3,
    kSequenceEnd = 0xB7,
    kGroupOfPictures = 0xB8,
};

// A header and all that follows it up to the next one: for a picture, its slices.
struct MpegUnit {
    std::span<const uint8_t> bytes;  // from the start code on
    bool isMpeg2 = false;            // the header is followed by the extension that ISO/IEC 13818-2 gives it
    int slices = 0;

    MpegUnitKind Kind() const { return static_cast<MpegUnitKind>(bytes[3]); }
};

// Every byte is copied in once and scanned once, however the stream is divided.
class MpegVideoSplitter {
public:
    static constexpr size_t kMaxBacklog = 16 << 20;

    // Adds a run to the backlog, or fails and takes none of it.
    MediaStatus Append(std::span<const uint8_t> run);

    // What has arrived of the unit that TakeUnit will give next: nothing, or at least its start code.
    std::span<const uint8_t> Upcoming();

    // The next unit, once the start of the one after it has arrived. It is valid until the next Append.
    std::optional<MpegUnit> TakeUnit();

private:
    MediaStatus EnforceBound(size_t runBytes);
    MediaStatus MakeRoom(size_t runBytes);
    void Discard();
    bool ScanToUnitStart();
    void BeginUnit();

    // The backlog is [m_begin, m_end) of the buffer; no unit starts in (m_begin, m_scan).
    FfmpegPtr<uint8_t> m_buffer;
    size_t m_capacity = 0;
    size_t m_begin = 0;
    size_t m_scan = 0;
    size_t m_end = 0;

    bool m_inUnit = false;    // a unit starts at m_begin
    bool m_inHeader = false;  // no other start code has been seen in that unit
    bool m_isMpeg2 = false;
    int m_slices = 0;
    bool m_refusedLastRun = false;
};
