// Tells how far the slices of an MPEG-1 picture reach, by reading past their codes without decoding them.
#pragma once

#include <climits>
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

// A slice is sound unless it has a bad code, is cut short or reaches outside the picture.
struct SliceSurvey {
    int soundSlices = 0;
    int64_t macroblocks = 0;  // that those cover, coded or skipped
};

// Reads an I, P or B picture until it has found `enough` sound slices, in a time that depends on the bytes alone.
SliceSurvey SurveySlices(std::span<const uint8_t> picture, MacroblockGrid grid, int enough = INT_MAX);
