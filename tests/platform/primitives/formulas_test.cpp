// The primitives against the formulas that they stand for. levels_test.cpp carries this over to the other levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include "platform/primitives/color.h"
#include "platform/primitives/cpu_dispatch.h"
#include "platform/primitives/idct.h"
#include "platform/primitives/upsample.h"

namespace {

// T.81 A.3.3.
double ExactSample(const int16_t* block, const uint16_t* table, int x, int y) {
    const auto basis = [](int at, int u) {
        // The weights multiply to 1/8 for the DC term, as 0.125 is the product of two square roots
        // of itself.
        return std::cos((2 * at + 1) * u * std::numbers::pi / 16) * (u == 0 ? std::sqrt(0.125) : 0.5);
    };
    double sum = 128;
    for (int i = 0; i < 64; ++i) {
        // Coefficients are in row order, not zigzag: i % 8 is the horizontal frequency and i / 8
        // the vertical one.
        sum += block[i] * table[i] * basis(x, i % 8) * basis(y, i / 8);
    }
    return std::clamp(sum, 0.0, 255.0);
}

TEST(Formulas, InverseDctIsAccurateAndUnbiased) {
    SelectCpuLevel(CpuLevel::Portable);
    std::mt19937 random(1);
    double largest = 0, bias = 0;
    constexpr int kBlocks = 300;
    for (int n = 0; n < kBlocks; ++n) {
        int16_t block[64];
        uint16_t table[64];
        for (int i = 0; i < 64; ++i) {
            table[i] = static_cast<uint16_t>(1 + random() % 8);
            // The cast comes before the subtraction, which would otherwise wrap in unsigned
            // arithmetic. In a quarter of the blocks the frequencies are equally strong. In the
            // others they fade with i, as in photographs: with n % 4 at 3 the last coefficient is
            // divided by 190 and becomes 0.
            block[i] = static_cast<int16_t>((static_cast<int>(random() % 257) - 128) / (1 + i * (n % 4)));
        }
        uint8_t samples[64];
        ASSERT_EQ(DequantIdct8x8To8u({block}, samples, 8, table), PrimitiveOk);
        for (int i = 0; i < 64; ++i) {
            const double error = samples[i] - ExactSample(block, table, i % 8, i / 8);
            largest = std::max(largest, std::abs(error));
            // The signed mean over 19200 samples, which shows a steady lean that the largest error
            // would hide.
            bias += error / (64 * kBlocks);
        }
    }
    // Rounding to whole samples alone costs up to 0.5, so 0.2 is left for the arithmetic.
    EXPECT_LT(largest, 0.7);
    EXPECT_LT(std::abs(bias), 0.01);
}

TEST(Formulas, DcAloneRoundsDownAndClamps) {
    // The sample is 128 + dc * step / 8, rounded down. A product of -1 gives 127.875 and so 127,
    // and 1024 gives 256, clamped to 255. The last product, -2147450880, just fits in 32 bits.
    for (const auto [dc, step, expected] :
         {std::array{64, 16, 255}, {-80, 16, 0}, {0, 9, 128}, {-1, 1, 127}, {-32768, 65535, 0}}) {
        const int16_t block[64] = {static_cast<int16_t>(dc)};
        const uint16_t table[64] = {static_cast<uint16_t>(step)};
        uint8_t sample;
        ASSERT_EQ(DequantIdctEighthTo8u({block}, &sample, 1, table), PrimitiveOk);
        EXPECT_EQ(sample, expected);
    }
}

TEST(Formulas, TriangleFiltersAlternateTheirRounding) {
    using Line = std::array<uint8_t, 4>;
    const uint8_t low[] = {10, 20}, high[] = {50, 60};
    Line out;
    ASSERT_EQ(UpsampleRow2x1(low, 2, out.data()), PrimitiveOk);
    // The outer samples are copied. Between them the nearer one weighs three quarters, and the
    // rounding term alternates: (30 + 20 + 2) / 4 is 13, but (60 + 10 + 1) / 4 is 17.
    EXPECT_EQ(out, (Line{10, 13, 17, 20}));
    ASSERT_EQ(UpsampleRow2x2(low, high, 2, out.data()), PrimitiveOk);
    // The first row is the nearer: 3 * 10 + 50 = 80 and 3 * 20 + 60 = 120. The second sample is
    // then (3 * 80 + 120 + 7) / 16 = 22, the third (3 * 120 + 80 + 8) / 16 = 28.
    EXPECT_EQ(out, (Line{20, 22, 28, 30}));
}

TEST(Formulas, ColoursAreExactForEveryChroma) {
    InitCpuDispatch();
    const auto clamp = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
    std::array<uint8_t, 256> ys, cbs, crs;
    std::iota(crs.begin(), crs.end(), 0);
    for (int row = 0; row < 256 * 16; ++row) {
        cbs.fill(static_cast<uint8_t>(row));
        // The low byte of the row is Cb, and Cr runs along the line, so every pair of the two
        // occurs. Luma starts at 32 * (row / 256) + Cb / 16 and wraps at 256, which gives a pair
        // different lumas in different rows.
        std::iota(ys.begin(), ys.end(), row / 256 * 16 + row / 16);
        std::array<uint8_t, 3 * 256> rgb, expectedRgb;
        std::array<uint8_t, 4 * 256> rgba, expectedRgba;
        ASSERT_EQ(JfifYCbCrToRgb({{ys.data(), cbs.data(), crs.data()}, 0, rgb.data(), 0, {256, 1}}), PrimitiveOk);
        ASSERT_EQ(YCbCrToRgbaVideoRange({{ys.data(), cbs.data(), crs.data()}, 0, rgba.data(), 0, {256, 1}}, 7),
                  PrimitiveOk);
        for (int x = 0; x < 256; ++x) {
            const int y = ys[x], cb = cbs[x] - 128, cr = crs[x] - 128;
            // The factors are scaled by 65536, so 91881 is 1.402, and adding 32768 rounds to the
            // nearest.
            expectedRgb[3 * x] = clamp(y + ((91881 * cr + 32768) >> 16));
            expectedRgb[3 * x + 1] = clamp(y + ((-22554 * cb - 46802 * cr + 32768) >> 16));
            expectedRgb[3 * x + 2] = clamp(y + ((116130 * cb + 32768) >> 16));
            // Luma from 16 to 235 is stretched to 0 to 255. Here it is scaled too, so the whole
            // sum is rounded once, not the chroma part alone.
            expectedRgba[4 * x] = clamp((76282 * (y - 16) + 104593 * cr + 32768) >> 16);
            expectedRgba[4 * x + 1] = clamp((76282 * (y - 16) - 25689 * cb - 53279 * cr + 32768) >> 16);
            expectedRgba[4 * x + 2] = clamp((76282 * (y - 16) + 132184 * cb + 32768) >> 16);
            expectedRgba[4 * x + 3] = 7;
        }
        ASSERT_EQ(rgb, expectedRgb);
        ASSERT_EQ(rgba, expectedRgba);
    }
}

}  // namespace
