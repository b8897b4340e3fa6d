#include "platform/media/mpeg_video_splitter.h"

#include <emmintrin.h>

#include <bit>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/mem.h>
}

namespace {

constexpr uint8_t kReservedCode = 0xB0;
constexpr uint8_t kUserDataCode = 0xB2;
constexpr uint8_t kExtensionCode = 0xB5;

// A picture fits the video buffer verifier, whose size is a 10-bit count of 2048 bytes.
constexpr size_t kMaxConformingPicture = 1023 * 2048;

bool BeginsUnit(uint8_t code) {
    using enum MpegUnitKind;
    const auto kind = static_cast<MpegUnitKind>(code);
    return kind == kPicture || kind == kSequenceHeader || kind == kSequenceEnd || kind == kGroupOfPictures;
}

// MPEG-2 follows a sequence header by extension 1 and a picture header by extension 8.
bool IsMpeg2Extension(MpegUnitKind header, int extension) {
    return (header == MpegUnitKind::kSequenceHeader && extension == 1) ||
           (header == MpegUnitKind::kPicture && extension == 8);
}

}  // namespace

size_t FindStartCode(const uint8_t* bytes, size_t from, size_t end) {
    const auto equals = [bytes](size_t at, char value) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), _mm_set1_epi8(value));
    };
    size_t at = from;
    for (; at + 15 + kStartCodeBytes <= end; at += 16) {
        const unsigned found =
            _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(equals(at, 0), equals(at + 1, 0)), equals(at + 2, 1)));
        if (found) return at + std::countr_zero(found);
    }
    while (at + kStartCodeBytes <= end && (bytes[at] != 0 || bytes[at + 1] != 0 || bytes[at + 2] != 1)) {
        ++at;
    }
    return at;
}

MediaStatus MpegVideoSplitter::Append(std::span<const uint8_t> run) {
    MEDIA_TRY(EnforceBound(run.size()));
    if (run.empty()) return MediaOk;
    if (run.size() > m_capacity - m_end) MEDIA_TRY(MakeRoom(run.size()));
    std::memcpy(m_buffer.get() + m_end, run.data(), run.size());
    m_end += run.size();
    return MediaOk;
}

MediaStatus MpegVideoSplitter::EnforceBound(size_t runBytes) {
    if (runBytes > kMaxBacklog) return MediaErrBacklogFull;
    const auto fits = [&] { return m_end - m_begin + runBytes <= kMaxBacklog; };

    // An overlong unit that shows no sign of ending is junk, and must not keep the stream after it out.
    if (!fits() && m_scan - m_begin > kMaxConformingPicture) Discard();

    const bool refusedBefore = std::exchange(m_refusedLastRun, !fits());
    if (!m_refusedLastRun) return MediaOk;
    // A caller that answers a refusal with more input, and not by fetching pictures, would be refused for ever.
    if (refusedBefore) Discard();
    return MediaErrBacklogFull;
}

// Afterwards a third of the buffer is free, so the cost of moving the backlog is spread over that much input.
MediaStatus MpegVideoSplitter::MakeRoom(size_t runBytes) {
    const size_t backlog = m_end - m_begin;
    const size_t wanted = (backlog + runBytes) * 3 / 2;
    if (wanted <= m_capacity) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, backlog);
    } else {
        FfmpegPtr<uint8_t> larger(static_cast<uint8_t*>(av_malloc(wanted)));
        if (!larger) return MediaErrOutOfMemory;
        if (backlog > 0) std::memcpy(larger.get(), m_buffer.get() + m_begin, backlog);
        m_buffer = std::move(larger);
        m_capacity = wanted;
    }
    m_scan -= m_begin;
    m_begin = 0;
    m_end = backlog;
    return MediaOk;
}

void MpegVideoSplitter::Discard() {
    m_begin = m_scan = m_end = 0;
    m_inUnit = m_inHeader = false;
}

std::span<const uint8_t> MpegVideoSplitter::Upcoming() {
    if (!m_inUnit) {
        const bool found = ScanToUnitStart();
        m_begin = m_scan;  // What came before belongs to no unit.
        if (!found) return {};
        BeginUnit();
    }
    return {m_buffer.get() + m_begin, m_end - m_begin};
}

std::optional<MpegUnit> MpegVideoSplitter::TakeUnit() {
    const std::span<const uint8_t> upcoming = Upcoming();
    if (upcoming.empty()) return std::nullopt;

    // The end code is whole by itself; any other unit lasts until the next.
    const bool isEndCode = MpegUnit{upcoming}.Kind() == MpegUnitKind::kSequenceEnd;
    if (!isEndCode && !ScanToUnitStart()) return std::nullopt;

    const MpegUnit unit = {upcoming.first(m_scan - m_begin), m_isMpeg2, m_slices};
    m_begin = m_scan;
    m_inUnit = m_inHeader = false;
    return unit;
}

void MpegVideoSplitter::BeginUnit() {
    m_scan += kStartCodeBytes;
    m_inUnit = m_inHeader = true;
    m_isMpeg2 = false;
    m_slices = 0;
}

// Moves m_scan to the next start code that begins a unit, or else as far as the backlog allows.
bool MpegVideoSplitter::ScanToUnitStart() {
    uint8_t* const bytes = m_buffer.get();
    for (;; m_scan += kStartCodeBytes) {
        m_scan = FindStartCode(bytes, m_scan, m_end);
        if (m_scan + kStartCodeBytes > m_end) return false;
        uint8_t& code = bytes[m_scan + 3];
        if (BeginsUnit(code)) return true;

        if (code == kExtensionCode && m_inHeader) {
            if (m_scan + kStartCodeBytes == m_end) return false;
            m_isMpeg2 = IsMpeg2Extension(static_cast<MpegUnitKind>(bytes[m_begin + 3]), bytes[m_scan + 4] >> 4);
        }
        m_inHeader = false;
        m_slices += m_inUnit && IsSliceCode(code);

        // Extension and user data mean nothing to an MPEG-1 decoder, but libavcodec acts on some, and for good: one
        // damaged start code could spoil every later picture. Under a reserved code it skips them.
        if (code == kExtensionCode || code == kUserDataCode) code = kReservedCode;
    }
}
