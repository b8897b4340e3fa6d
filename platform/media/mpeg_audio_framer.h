#pragma once

#include <optional>
#include <span>

#include "platform/media/media_data.h"
#include "platform/media/mpeg_audio_header.h"

// Finds the frames of an MPEG audio stream among tags, junk and damage.
//
// Any 5 KB of random bytes hold a well-formed header. One is believed at once where a frame is due, or when it repeats
// the previous frame's; any other needs a witness: the header after its frame, or a run that ends just where it does.
class MpegAudioFramer {
public:
    // Consumes what is no frame. With a result, the pending input starts with that header's whole frame.
    std::optional<MpegAudioHeader> FindFrame(MediaData& input);

    // Consumes the frame that FindFrame has found.
    void ConsumeFrame(MediaData& input, const MpegAudioHeader& header);

    // The header of the last frame consumed.
    const std::optional<MpegAudioHeader>& Previous() const { return m_previous; }

private:
    enum class Verdict { kFrame, kTag, kJunk, kNeedInput };

    Verdict Examine(std::span<const uint8_t> bytes);
    Verdict ExamineTag(std::span<const uint8_t> bytes);
    Verdict ExamineFrame(std::span<const uint8_t> bytes, const MpegAudioHeader& header) const;
    bool HoldsAnotherFrame(std::span<const uint8_t> bytes, const MpegAudioHeader& header) const;
    bool RepeatsPrevious(const MpegAudioHeader& header) const { return m_previous && header.Repeats(*m_previous); }

    std::optional<MpegAudioHeader> m_previous;
    int m_tagBytesLeft = 0;
    bool m_frameIsDue = true;  // nothing but tags, padding and text has come since the start or the previous frame
    bool m_waited = false;     // the pending input starts with bytes that an earlier run left undecided
};
