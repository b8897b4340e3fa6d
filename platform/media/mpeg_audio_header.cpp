/*
 * Turns four bytes into a checked frame header and works out from its bit fields how long the
 * frame is and how many samples it holds. Parse is the gate: it turns away the field values that
 * have no entry in the tables here, so the other methods index them without checks. The two
 * comparisons serve to tell whether headers belong to one stream.
 */
#include "platform/media/mpeg_audio_header.h"

namespace {

// The quarter rates are a common extension of layer III, known as MPEG 2.5.
enum { kQuarterRates = 0, kReservedVersion = 1, kHalfRates = 2, kFullRates = 3 };

// Each divides evenly by 4, so the shift in FrameBytes is exact: 44100 gives 22050 and 11025.
constexpr int kFullSampleRates[3] = {44100, 48000, 32000};

// In kbit/s, for the bit rate indices 1 to 14: by layer, at the full sampling rates and at the lower ones.
constexpr int16_t kBitRates[2][3][14] = {
    {{32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

}  // namespace

std::optional<MpegAudioHeader> MpegAudioHeader::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < kBytes || bytes[0] != 0xFF || bytes[1] < 0xE0) return std::nullopt;
    const MpegAudioHeader header(0xFF000000 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]);
    // A layer of 4 is the field value 0, which no layer uses.
    if (header.Version() == kReservedVersion || header.Layer() == 4 || header.SampleRateIndex() == 3 ||
        header.BitRateIndex() == 0 || header.BitRateIndex() == 15 ||
        (header.Version() == kQuarterRates && header.Layer() != 3)) {
        return std::nullopt;
    }
    return header;
}

size_t MpegAudioHeader::FrameBytes() const {
    const int halvings = Version() == kFullRates ? 0 : Version() == kHalfRates ? 1 : 2;
    const int sampleRate = kFullSampleRates[SampleRateIndex()] >> halvings;
    const int bitRate = 1000 * kBitRates[halvings > 0][Layer() - 1][BitRateIndex() - 1];
    const int slotBytes = Layer() == 1 ? 4 : 1;
    // Rounds down to whole slots before the slot size is applied. Layer III at 128 kbit/s and
    // 44100 Hz: 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    const int slots = SamplesPerChannel() / (8 * slotBytes) * bitRate / sampleRate;
    const int padding = Field(9, 1);
    return static_cast<size_t>(slots + padding) * slotBytes;
}

int MpegAudioHeader::SamplesPerChannel() const {
    if (Layer() == 1) return 384;
    return Layer() == 3 && Version() != kFullRates ? 576 : 1152;
}

bool MpegAudioHeader::HasFormatOf(const MpegAudioHeader& other) const {
    // The bit rate is left out, so frames of a variable-rate stream still match.
    return Version() == other.Version() && Layer() == other.Layer() && SampleRateIndex() == other.SampleRateIndex();
}

bool MpegAudioHeader::Repeats(const MpegAudioHeader& other) const {
    constexpr uint32_t kPaddingPrivateAndMode = 0x3F0;  // Encoders switch between stereo and joint stereo.
    // The mask hides the mode, so a change to or from mono shows only in the channel count.
    return ((m_bits ^ other.m_bits) & ~kPaddingPrivateAndMode) == 0 && Channels() == other.Channels();
}
