// Tells how far the slices of an MPEG-1 picture reach, by reading past their codes without decoding them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum PictureCodingType { kIntra = 1, kPredicted = 2, kBidirectional = 3 };
inline constexpr size_t kCodingTypeByte = 5;

// Of the picture that begins with this start code; 0 when it is cut short before that.
inline int CodingType(std::span<const uint8_t> picture) {
    return picture.size() > kCodingTypeByte ? picture[kCodingTypeByte] >> 3 & 7 : 0;
}

struct MacroblockGrid {
    int columns = 0;
    int rows = 0;

    int Count() const { return columns * rows; }
};

// A valid picture has no broken slice, and covers each of its macroblocks once.
struct SliceSurvey {
    int64_t macroblocks = 0;  // that the sound slices cover, coded or skipped
    int brokenSlices = 0;     // with a bad code, cut short, or reaching outside the picture
};

// For an I, P or B picture. The time it takes is in proportion to the picture's bytes, whatever its size.
SliceSurvey SurveySlices(std::span<const uint8_t> picture, MacroblockGrid grid);
