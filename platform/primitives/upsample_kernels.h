// The triangle filters, portable and on vectors. Internal to the primitives.
#pragma once

#include <cstdint>

namespace {  // Compiled anew for each processor level: see kernels.h.

// The rounding alternates between the two samples of a pair, so that it adds no bias to the picture.
struct Triangle {
    bool vertical;  // whether a column is 3 * near + far, or just near
    int leftBias;
    int rightBias;
    int shift;
};
constexpr Triangle kTriangle2x1 = {false, 1, 2, 2};
constexpr Triangle kTriangle2x2 = {true, 8, 7, 4};

// Doubles samples `begin` to `end` - 1 of a line of `width`.
template <const Triangle& kFilter, class Sample>
void UpsampleSpan(const Sample* nearLine, const Sample* farLine, int width, int begin, int end, Sample* out) {
    const auto column = [=](int x) { return kFilter.vertical ? 3 * nearLine[x] + farLine[x] : nearLine[x]; };
    for (int x = begin; x < end; ++x) {
        const int left = column(x > 0 ? x - 1 : x);
        const int right = column(x + 1 < width ? x + 1 : x);
        out[2 * x] = static_cast<Sample>((3 * column(x) + left + kFilter.leftBias) >> kFilter.shift);
        out[2 * x + 1] = static_cast<Sample>((3 * column(x) + right + kFilter.rightBias) >> kFilter.shift);
    }
}

template <const Triangle& kFilter, class Sample>
void UpsamplePortable(const Sample* nearLine, const Sample* farLine, int width, Sample* out) {
    UpsampleSpan<kFilter>(nearLine, farLine, width, 0, width, out);
}

template <class V, const Triangle& kFilter>
void UpsampleVector(const uint8_t* nearLine, const uint8_t* farLine, int width, uint8_t* out) {
    constexpr int kCount = V::kBytes / 2;
    const int last = width - 1 - kCount;  // where the last vector starts that has a neighbour on its right
    if (last < 1) return UpsamplePortable<kFilter>(nearLine, farLine, width, out);

    const auto triple = [](auto value) { return Add16(Add16(value, value), value); };
    const auto column = [=](int x) {
        const auto nearSamples = V::LoadWidened(nearLine + x);
        return kFilter.vertical ? Add16(triple(nearSamples), V::LoadWidened(farLine + x)) : nearSamples;
    };
    const auto upsample = [=](int x) __attribute__((always_inline)) {
        const auto centre = triple(column(x));
        const auto left =
            ShiftRight16(Add16(Add16(centre, column(x - 1)), V::Splat16(kFilter.leftBias)), kFilter.shift);
        const auto right =
            ShiftRight16(Add16(Add16(centre, column(x + 1)), V::Splat16(kFilter.rightBias)), kFilter.shift);
        V::Store(Or(left, ShiftLeft16(right, 8)), out + 2 * x);
    };
    for (int x = 1; x < last; x += kCount) {
        upsample(x);
    }
    upsample(last);  // It overlaps the one before, so nothing is read or written past the line.
    UpsampleSpan<kFilter>(nearLine, farLine, width, 0, 1, out);
    UpsampleSpan<kFilter>(nearLine, farLine, width, width - 1, width, out);
}

}  // namespace
