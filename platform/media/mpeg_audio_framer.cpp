#include "platform/media/mpeg_audio_framer.h"

#include <algorithm>

namespace {

constexpr size_t kTagHeaderBytes = 10;

// A tag may claim 256 MiB. Beyond this much it is searched like junk, so that a false claim cannot silence the stream.
constexpr int kMaxSkippedTagBytes = 1 << 20;

// Whether the frame at the start of `bytes` is followed by a header of its own format.
bool HasSuccessor(std::span<const uint8_t> bytes, const MpegAudioHeader& header) {
    const auto next = MpegAudioHeader::Parse(bytes.subspan(std::min(header.FrameBytes(), bytes.size())));
    return next && next->HasFormatOf(header);
}

}  // namespace

std::optional<MpegAudioHeader> MpegAudioFramer::FindFrame(MediaData& input) {
    for (;; m_waited = false) {
        const int ofTag = std::min(m_tagBytesLeft, input.PendingBytes());
        input.Consume(ofTag);
        m_tagBytesLeft -= ofTag;
        if (input.PendingBytes() == 0) return std::nullopt;

        const std::span bytes(input.PendingData(), input.PendingBytes());
        switch (Examine(bytes)) {
            case Verdict::kFrame: m_frameIsDue = true; return MpegAudioHeader::Parse(bytes);
            case Verdict::kNeedInput: m_waited = true; return std::nullopt;
            case Verdict::kTag: break;
            case Verdict::kJunk:
                if (bytes[0] >= 0x80) m_frameIsDue = false;
                input.Consume(1);
                break;
        }
    }
}

void MpegAudioFramer::ConsumeFrame(MediaData& input, const MpegAudioHeader& header) {
    input.Consume(static_cast<int>(header.FrameBytes()));
    m_previous = header;
    m_waited = false;
}

MpegAudioFramer::Verdict MpegAudioFramer::Examine(std::span<const uint8_t> bytes) {
    if (bytes[0] == 'I') return ExamineTag(bytes);
    if (bytes[0] != 0xFF) return Verdict::kJunk;
    if (bytes.size() < MpegAudioHeader::kBytes) return Verdict::kNeedInput;
    const auto header = MpegAudioHeader::Parse(bytes);
    return header ? ExamineFrame(bytes, *header) : Verdict::kJunk;
}

// An ID3v2 tag: "ID3", version, revision, flags, and the length of the rest in four bytes of seven bits.
MpegAudioFramer::Verdict MpegAudioFramer::ExamineTag(std::span<const uint8_t> bytes) {
    if (bytes.size() < kTagHeaderBytes) return Verdict::kNeedInput;
    if (bytes[1] != 'D' || bytes[2] != '3' || bytes[3] < 2 || bytes[3] > 4) return Verdict::kJunk;
    int length = 0;
    for (const uint8_t byte : bytes.subspan(6, 4)) {
        if (byte >= 0x80) return Verdict::kJunk;
        length = length << 7 | byte;
    }
    m_frameIsDue = length <= kMaxSkippedTagBytes;
    m_tagBytesLeft = static_cast<int>(kTagHeaderBytes) + (m_frameIsDue ? length : 0);
    return Verdict::kTag;
}

MpegAudioFramer::Verdict MpegAudioFramer::ExamineFrame(std::span<const uint8_t> bytes,
                                                       const MpegAudioHeader& header) const {
    const size_t length = header.FrameBytes();
    const bool believed = m_frameIsDue || RepeatsPrevious(header);
    if (bytes.size() < length) {
        // True frames must not wait for the end of a false one that would cover them.
        return !believed && HoldsAnotherFrame(bytes, header) ? Verdict::kJunk : Verdict::kNeedInput;
    }
    if (bytes.size() < length + MpegAudioHeader::kBytes) {
        const bool endsItsRun = bytes.size() == length && !m_waited;
        return believed || endsItsRun ? Verdict::kFrame : Verdict::kNeedInput;
    }
    if (HasSuccessor(bytes, header)) return Verdict::kFrame;
    return believed && !HoldsAnotherFrame(bytes, header) ? Verdict::kFrame : Verdict::kJunk;
}

// Tells a false frame, or one that has lost its end, from a whole one that junk follows.
bool MpegAudioFramer::HoldsAnotherFrame(std::span<const uint8_t> bytes, const MpegAudioHeader& header) const {
    for (size_t at = 1, length = std::min(header.FrameBytes(), bytes.size()); at < length; ++at) {
        const std::span rest = bytes.subspan(at);
        const auto inner = MpegAudioHeader::Parse(rest);
        if (inner && (inner->Repeats(header) || RepeatsPrevious(*inner) || HasSuccessor(rest, *inner))) return true;
    }
    return false;
}
