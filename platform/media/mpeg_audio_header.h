#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The four bytes that start an audio frame (ISO/IEC 11172-3 2.4.2.3; the lower sampling rates are ISO/IEC 13818-3's).
class MpegAudioHeader {
public:
    static constexpr size_t kBytes = 4;

    // The header at the start of `bytes`, if there is one. Free-format frames state no length and count as none.
    static std::optional<MpegAudioHeader> Parse(std::span<const uint8_t> bytes);

    size_t FrameBytes() const;
    int SamplesPerChannel() const;
    int Channels() const { return Field(6, 2) == 3 ? 1 : 2; }
    int PcmBytes() const { return SamplesPerChannel() * Channels() * 2; }

    // The same layer and sampling rate. The channels may change within a stream, and its bit reservoir runs on.
    bool HasFormatOf(const MpegAudioHeader& other) const;

    // Equal in all but the bits that change from frame to frame at a constant bit rate.
    bool Repeats(const MpegAudioHeader& other) const;

private:
    explicit MpegAudioHeader(uint32_t bits) : m_bits(bits) {}

    int Field(int shift, int width) const { return m_bits >> shift & ((1 << width) - 1); }
    int Version() const { return Field(19, 2); }
    int Layer() const { return 4 - Field(17, 2); }
    int BitRateIndex() const { return Field(12, 4); }
    int SampleRateIndex() const { return Field(10, 2); }

    uint32_t m_bits;
};
