// The syntax is that of ISO/IEC 11172-2 2.4.2.5 to 2.4.2.8; the codes are those of its Annex B.
#include "platform/media/mpeg_video_slices.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/media/mpeg_video_splitter.h"

namespace {

// Past the end there are zeros, and no code consists of those.
class BitCursor {
public:
    explicit BitCursor(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // From 1 to 32 bits.
    uint32_t Peek(int count) const {
        const size_t at = m_position / 8;
        uint64_t word = 0;
        if (at + sizeof word <= m_bytes.size()) [[likely]] {
            std::memcpy(&word, &m_bytes[at], sizeof word);
        } else if (at < m_bytes.size()) {
            std::memcpy(&word, &m_bytes[at], m_bytes.size() - at);
        }
        return static_cast<uint32_t>(__builtin_bswap64(word) << m_position % 8 >> (64 - count));
    }
    void Skip(int count) { m_position += count; }
    bool SkipIf(uint32_t code, int length) {
        const bool found = Peek(length) == code;
        if (found) Skip(length);
        return found;
    }
    bool Overran() const { return m_position > 8 * m_bytes.size(); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

// A variable-length code of up to `kBits` bits, whose words count down from all ones without a gap.
template <int kBits>
class CodeTable {
public:
    struct WordsOfLength {
        int length;
        std::initializer_list<uint8_t> values;
    };

    consteval CodeTable(std::initializer_list<WordsOfLength> words) {
        auto entry = m_entries.rbegin();
        for (const auto& [length, values] : words) {
            for (const uint8_t value : values) {
                entry = std::fill_n(entry, 1 << (kBits - length), Entry{static_cast<uint8_t>(length), value});
            }
        }
    }

    // The value of the next word, or -1. An `inverted` code counts up from all zeros instead.
    int Read(BitCursor& bits, bool inverted = false) const {
        const Entry entry = m_entries[bits.Peek(kBits) ^ (inverted ? m_entries.size() - 1 : 0)];
        bits.Skip(entry.length);
        return entry.length != 0 ? entry.value : -1;
    }

private:
    struct Entry {
        uint8_t length;
        uint8_t value;
    };
    std::array<Entry, size_t{1} << kBits> m_entries = {};
};

// Motion codes have the same words, and the first stands for 0.
constexpr CodeTable<11> kAddressIncrements = {{1, {1}},
                                              {3, {2, 3}},
                                              {4, {4, 5}},
                                              {5, {6, 7}},
                                              {7, {8, 9}},
                                              {8, {10, 11, 12, 13, 14, 15}},
                                              {10, {16, 17, 18, 19, 20, 21}},
                                              {11, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}}};

enum MacroblockFlag : uint8_t { kQuant = 1, kForward = 2, kBackward = 4, kPattern = 8, kAllIntra = 16 };
constexpr uint8_t kBoth = kForward | kBackward;

// For I, P and B pictures.
constexpr CodeTable<6> kMacroblockTypes[] = {
    {{1, {kAllIntra}}, {2, {kAllIntra | kQuant}}},
    {{1, {kForward | kPattern}},
     {2, {kPattern}},
     {3, {kForward}},
     {5, {kAllIntra, kForward | kPattern | kQuant, kPattern | kQuant}},
     {6, {kAllIntra | kQuant}}},
    {{2, {kBoth | kPattern, kBoth}},
     {3, {kBackward | kPattern, kBackward}},
     {4, {kForward | kPattern, kForward}},
     {5, {kAllIntra, kBoth | kPattern | kQuant}},
     {6, {kForward | kPattern | kQuant, kBackward | kPattern | kQuant, kAllIntra | kQuant}}},
};

constexpr CodeTable<9> kBlockPatterns = {{3, {60}},
                                         {4, {4, 8, 16, 32}},
                                         {5, {12, 48, 20, 40, 28, 44, 52, 56, 1, 61, 2, 62}},
                                         {6, {24, 36, 3, 63}},
                                         {7, {5, 9, 17, 33, 6, 10, 18, 34}},
                                         {8, {7,  11, 19, 35, 13, 49, 21, 41, 14, 50, 22, 42, 15, 51,
                                              23, 43, 25, 37, 26, 38, 29, 45, 53, 57, 30, 46, 54, 58}},
                                         {9, {31, 47, 55, 59, 27, 39}}};

// For luminance and chrominance; both inverted.
constexpr CodeTable<8> kDcSizes[] = {
    {{2, {1, 2}}, {3, {0, 3, 4}}, {4, {5}}, {5, {6}}, {6, {7}}, {7, {8}}},
    {{2, {0, 1, 2}}, {3, {3}}, {4, {4}}, {5, {5}}, {6, {6}}, {7, {7}}, {8, {8}}},
};

// Of the coefficient code that `word` starts with, including its sign; 0 for none. Mostly the leading zeros tell.
constexpr int CoefficientLength(uint32_t word) {
    constexpr int kLengths[] = {3, 5, 6, 7, 8, 20, 11, 13, 14, 15, 16, 17};
    if (word >> 20 == 0) return 0;
    if (word >> 29 == 0b011) return 4;
    if (word >> 27 == 0b00100) return 9;
    if (word >> 26 == 0b000001 && (word >> 12 & 0x7F) == 0) return 28;  // An escape with a level of 16 bits.
    return kLengths[std::countl_zero(word)];
}

// For each 12 bits, the whole coefficient codes that they start with.
struct CodeRun {
    uint8_t length;
    bool endsBlock;
};
constexpr int kRunBits = 12;
constexpr auto kCodeRuns = [] {
    std::array<CodeRun, 1 << kRunBits> runs = {};
    for (uint32_t index = 0; index < runs.size(); ++index) {
        for (CodeRun& run = runs[index]; !run.endsBlock;) {
            const uint32_t word = index << (32 - kRunBits) << run.length;
            const bool endsBlock = word >> 30 == 0b10;
            const int length = endsBlock ? 2 : CoefficientLength(word);
            if (length == 0 || run.length + length > kRunBits) break;
            run = {static_cast<uint8_t>(run.length + length), endsBlock};
        }
    }
    return runs;
}();

// Up to and including the end of the block.
bool SkipCoefficients(BitCursor& bits) {
    for (;;) {
        const CodeRun run = kCodeRuns[bits.Peek(kRunBits)];
        const int length = run.length != 0 ? run.length : CoefficientLength(bits.Peek(32));
        bits.Skip(length);
        if (run.endsBlock || length == 0) return run.endsBlock;
    }
}

bool SkipBlocks(BitCursor& bits, bool intra, int count) {
    for (int block = 0; block < count; ++block) {
        if (intra) {
            const int size = kDcSizes[block >= 4].Read(bits, true);
            if (size < 0) return false;
            bits.Skip(size);
        } else if (bits.SkipIf(1, 1)) {
            bits.Skip(1);  // The sign of a word that only a first coefficient has.
        }
        if (!SkipCoefficients(bits)) return false;
    }
    return true;
}

bool SkipMotionVector(BitCursor& bits, int fCode) {
    for (int axis = 0; axis < 2; ++axis) {
        const int code = kAddressIncrements.Read(bits);
        if (code < 0 || fCode == 0) return false;
        if (code > 1) bits.Skip(fCode - 1);
    }
    return true;
}

struct PictureHeader {
    int codingType;
    int forwardFCode;
    int backwardFCode;
};

// From its type on.
bool SkipMacroblock(BitCursor& bits, const PictureHeader& header) {
    const int type = kMacroblockTypes[header.codingType - kIntra].Read(bits);
    if (type < 0) return false;
    if (type & kQuant) bits.Skip(5);
    if (type & kForward && !SkipMotionVector(bits, header.forwardFCode)) return false;
    if (type & kBackward && !SkipMotionVector(bits, header.backwardFCode)) return false;
    const int pattern = type & kAllIntra ? 63 : type & kPattern ? kBlockPatterns.Read(bits) : 0;
    return pattern >= 0 && SkipBlocks(bits, type & kAllIntra, std::popcount(static_cast<unsigned>(pattern)));
}

// The macroblocks that a slice covers, unless it is broken. There are `room` of them from the start of its row on.
std::optional<int> MeasureSlice(BitCursor bits, const PictureHeader& header, int room) {
    constexpr uint32_t kStuffing = 0b00000001111;
    constexpr uint32_t kEscape = 0b00000001000;
    bits.Skip(5);  // quantizer_scale
    while (!bits.SkipIf(0, 1)) {
        bits.Skip(9);  // extra_information_slice
    }
    for (int first = 0, last = 0; last < room;) {
        if (bits.SkipIf(kStuffing, 11)) continue;
        if (bits.SkipIf(kEscape, 11)) {
            last += 33;
            continue;
        }
        const int increment = kAddressIncrements.Read(bits);
        last += increment;
        if (increment < 0 || last > room || !SkipMacroblock(bits, header) || bits.Overran()) break;
        if (first == 0) first = last;
        if (bits.Peek(23) == 0) return last - first + 1;
    }
    return std::nullopt;
}

}  // namespace

SliceSurvey SurveySlices(std::span<const uint8_t> picture, MacroblockGrid grid, int enough) {
    BitCursor bits(picture);
    bits.Skip(32 + 10 + 3 + 16);  // start code, temporal_reference, picture_coding_type, vbv_delay
    const int vectorFields = static_cast<int>(bits.Peek(8));
    const PictureHeader header = {CodingType(picture), vectorFields >> 4 & 7, vectorFields & 7};

    SliceSurvey survey;
    for (std::span<const uint8_t> rest = picture; rest.size() >= kStartCodeBytes && survey.soundSlices < enough;) {
        const uint8_t code = rest[kStartCodeBytes - 1];
        rest = rest.subspan(kStartCodeBytes);
        const size_t next = FindStartCode(rest.data(), 0, rest.size());
        const size_t length = next + kStartCodeBytes <= rest.size() ? next : rest.size();
        if (IsSliceCode(code)) {
            const int room = (grid.rows - (code - 1)) * grid.columns;
            const std::optional<int> covered = MeasureSlice(BitCursor(rest.first(length)), header, room);
            survey.macroblocks += covered.value_or(0);
            survey.soundSlices += covered.has_value();
        }
        rest = rest.subspan(length);
    }
    return survey;
}
