// YCbCr to RGB, portable and on vectors. Internal to the primitives.
#pragma once

#include "platform/primitives/saturate.h"

namespace {  // Compiled anew for each processor level: see kernels.h.

// A channel is (y * (Y - black) + cb * (Cb - 128) + cr * (Cr - 128) + 32768) >> 16, saturated.
struct ChromaWeights {
    int cb;
    int cr;
};

struct PixelFormula {
    int black;
    int y;
    ChromaWeights channels[3];  // in the order of the pixel's bytes
    int pixelBytes;             // a fourth is alpha

    constexpr PixelFormula Reversed() const { return {black, y, {channels[2], channels[1], channels[0]}, pixelBytes}; }
};

constexpr PixelFormula kJfifRgb = {0, 65536, {{0, 91881}, {-22554, -46802}, {116130, 0}}, 3};
constexpr PixelFormula kJfifBgr = kJfifRgb.Reversed();
constexpr PixelFormula kVideoRgba = {16, 76282, {{0, 104593}, {-25689, -53279}, {132184, 0}}, 4};
constexpr PixelFormula kVideoBgra = kVideoRgba.Reversed();

template <const PixelFormula& kFormula>
uint8_t Channel(int channel, int y, int cb, int cr) {
    const ChromaWeights weights = kFormula.channels[channel];
    const int sum = kFormula.y * (y - kFormula.black) + weights.cb * (cb - 128) + weights.cr * (cr - 128);
    return SaturateByte((sum + 32768) >> 16);
}

template <const PixelFormula& kFormula>
void ConvertPortable(const uint8_t* const* lines, int width, uint8_t alpha, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int channel = 0; channel < kFormula.pixelBytes; ++channel) {
            *out++ = channel < 3 ? Channel<kFormula>(channel, lines[0][x], lines[1][x], lines[2][x]) : alpha;
        }
    }
}

// Vector multiplication takes 16-bit weights. So a weight is split into a whole number, whose product passes the shift
// unchanged and is added after it, and a fraction between -1/2 and 1/2. The result is exactly the formula's.
constexpr int Whole(int weight) {
    return (weight + 32768) >> 16;
}

constexpr int Fraction(int weight) {
    return weight - Whole(weight) * 65536;
}

template <int kFactor, class Reg>
[[gnu::always_inline]] inline Reg AddMultiple(Reg sum, Reg value) {
    if constexpr (kFactor > 0) return AddMultiple<kFactor - 1>(Add16(sum, value), value);
    if constexpr (kFactor < 0) return AddMultiple<kFactor + 1>(Subtract16(sum, value), value);
    return sum;
}

// Pixels in 16-bit elements, with what all three channels need of them.
template <class V, const PixelFormula& kFormula>
class WidePixels {
public:
    using Reg = typename V::Reg;
    static_assert(Whole(kFormula.y) == 1);

    [[gnu::always_inline]] WidePixels(Reg y, Reg cb, Reg cr)
        : m_y(Subtract16(y, V::Splat16(kFormula.black))),
          m_cb(Subtract16(cb, V::Splat16(128))),
          m_cr(Subtract16(cr, V::Splat16(128))),
          m_lumaLow(LumaTerm(ZipLow16(m_y, V::Splat16(2)))),
          m_lumaHigh(LumaTerm(ZipHigh16(m_y, V::Splat16(2)))) {}

    template <int kChannel>
    [[gnu::always_inline]] Reg Channel() const {
        constexpr ChromaWeights kWeights = kFormula.channels[kChannel];
        const Reg fractions = V::Splat32(Int16Pair(Fraction(kWeights.cb), Fraction(kWeights.cr)));
        const Reg low = ShiftRight32(Add32(m_lumaLow, MultiplyPairs(ZipLow16(m_cb, m_cr), fractions)), 16);
        const Reg high = ShiftRight32(Add32(m_lumaHigh, MultiplyPairs(ZipHigh16(m_cb, m_cr), fractions)), 16);
        const Reg sum = Add16(PackInt16(low, high), m_y);
        return AddMultiple<Whole(kWeights.cr)>(AddMultiple<Whole(kWeights.cb)>(sum, m_cb), m_cr);
    }

private:
    // The luma's fraction and the rounding, from pairs of Y and 2.
    [[gnu::always_inline]] static Reg LumaTerm(Reg pairs) {
        if constexpr (Fraction(kFormula.y) == 0) return V::Splat32(32768);
        return MultiplyPairs(pairs, V::Splat32(Int16Pair(Fraction(kFormula.y), 32768 / 2)));
    }

    Reg m_y, m_cb, m_cr, m_lumaLow, m_lumaHigh;
};

template <class V, const PixelFormula& kFormula>
void ConvertVector(const uint8_t* const* lines, int width, uint8_t alpha, uint8_t* out) {
    using Reg = typename V::Reg;
    const int last = width - V::kBytes;
    if (last < 0) return ConvertPortable<kFormula>(lines, width, alpha, out);

    const auto convert =
        [ =, yLine = lines[0], cbLine = lines[1], crLine = lines[2] ](int x) __attribute__((always_inline)) {
        const Reg y = V::Load(yLine + x), cb = V::Load(cbLine + x), cr = V::Load(crLine + x), zero = {};
        const WidePixels<V, kFormula> low(ZipLow8(y, zero), ZipLow8(cb, zero), ZipLow8(cr, zero));
        const WidePixels<V, kFormula> high(ZipHigh8(y, zero), ZipHigh8(cb, zero), ZipHigh8(cr, zero));
        const Reg first = PackBytes(low.template Channel<0>(), high.template Channel<0>());
        const Reg second = PackBytes(low.template Channel<1>(), high.template Channel<1>());
        const Reg third = PackBytes(low.template Channel<2>(), high.template Channel<2>());
        const Reg fourth = kFormula.pixelBytes == 4 ? V::Splat16(static_cast<int16_t>(alpha * 0x101)) : zero;

        const Reg front[] = {ZipLow8(first, second), ZipHigh8(first, second)};
        const Reg back[] = {ZipLow8(third, fourth), ZipHigh8(third, fourth)};
        const Reg pixels[] = {ZipLow16(front[0], back[0]), ZipHigh16(front[0], back[0]), ZipLow16(front[1], back[1]),
                              ZipHigh16(front[1], back[1])};
        if constexpr (kFormula.pixelBytes == 4) {
            V::StorePixels32(pixels, out + 4 * x);
        } else {
            V::StorePixels24(pixels, out + 3 * x);
        }
    };
    for (int x = 0; x < last; x += V::kBytes) {
        convert(x);
    }
    convert(last);  // It overlaps the one before, so nothing is read or written past the row.
}

}  // namespace
