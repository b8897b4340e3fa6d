// Every processor level gives the bytes of the portable kernels, on random and extreme input at awkward widths.
#include <gtest/gtest.h>

#include <random>

#include "platform/primitives/color.h"
#include "platform/primitives/cpu_dispatch.h"
#include "platform/primitives/huffman.h"
#include "platform/primitives/idct.h"
#include "platform/primitives/upsample.h"
#include "tests/support/files.h"

namespace {

// Inputs have exactly the size that is promised, so that the sanitizer sees any read beyond it. Outputs have a margin,
// so that a write beyond it shows without one too.
class Trial {
public:
    // The two arguments fix every later draw, so a second Trial with the same pair replays the
    // same input. Width 3 with seed 2 seeds the generator with 302; with seeds under 100, no two
    // pairs coincide.
    Trial(int size, int seed) : width(size), m_seed(seed), m_random(size * 100 + seed) {}

    // By the seed: anything, small values, or only the ends of the range.
    template <class Value>
    std::vector<Value> Values(int count) {
        using Limits = std::numeric_limits<Value>;
        std::vector<Value> values(count);
        for (Value& value : values) {
            // One number is drawn per element whichever case applies. Small values run from 0 to 8
            // in unsigned types and from -8 to 8 in int16_t, because the remainder takes the sign
            // of `any`. For uint8_t the four ends come down to 0 and 255.
            const Value any = static_cast<Value>(m_random());
            const Value ends[] = {Limits::min(), Limits::max(), static_cast<Value>(-1), 0};
            value = m_seed % 3 == 0 ? any : m_seed % 3 == 1 ? static_cast<Value>(any % 9) : ends[any & 3];
        }
        return values;
    }
    // Gives 0 to limit - 1, so `limit` must be at least 1.
    int Below(int limit) { return static_cast<int>(m_random() % limit); }
    // The fill byte is the same in each run, so comparing whole vectors also covers the margin and
    // the gaps between rows.
    static Bytes Output(int size) { return Bytes(size + 40, 0xCD); }

    const int width;

private:
    int m_seed;
    std::mt19937 m_random;
};

// The kernel is a template argument, so each instance has the plain signature Bytes(Trial&) and
// fits the table in the test.
template <auto kTransform>
Bytes Idct(Trial& trial) {
    // The stride leaves two unused blocks between groups, but the input ends with the last group's
    // own blocks. With 3 groups of 2 blocks the stride is 256 and the input holds 2 * 256 + 128 =
    // 640 coefficients.
    const int perGroup = 1 + trial.Below(3), groups = trial.width % 7 + 1, stride = 64 * (perGroup + 2);
    const auto blocks = trial.Values<int16_t>((groups - 1) * stride + 64 * perGroup);
    const auto table = trial.Values<uint16_t>(64);
    // Three spare bytes end each row, so a store that runs past the row shows up in the
    // comparison.
    const int step = 8 * groups * perGroup + 3;
    Bytes out = Trial::Output(8 * step);
    EXPECT_EQ(kTransform({blocks.data(), groups, perGroup, stride}, out.data(), step, table.data()), PrimitiveOk);
    return out;
}

template <bool kBothWays>
Bytes Upsample(Trial& trial) {
    const Bytes nearLine = trial.Values<uint8_t>(trial.width), farLine = trial.Values<uint8_t>(trial.width);
    Bytes out = Trial::Output(2 * trial.width);
    EXPECT_EQ(kBothWays ? UpsampleRow2x2(nearLine.data(), farLine.data(), trial.width, out.data())
                        : UpsampleRow2x1(nearLine.data(), trial.width, out.data()),
              PrimitiveOk);
    return out;
}

// The pack is empty for the RGB and BGR kernels and holds the one alpha byte for the others, where
// it becomes the last argument.
template <auto kConvert, auto... kAlpha>
Bytes Convert(Trial& trial) {
    // The step has room for four bytes per pixel plus five spare ones; with three-byte pixels the
    // gap grows to width + 5.
    const int width = trial.width, step = 4 * width + 5;
    const Bytes y = trial.Values<uint8_t>(2 * width), cb = trial.Values<uint8_t>(2 * width),
                cr = trial.Values<uint8_t>(2 * width);
    Bytes out = Trial::Output(2 * step);
    EXPECT_EQ(kConvert({{y.data(), cb.data(), cr.data()}, width, out.data(), step, {width, 2}}, kAlpha...),
              PrimitiveOk);
    return out;
}

// Any table and any data, on past every failure. The result holds the blocks, the statuses and the positions.
template <auto kDecodeAc>
Bytes Huffman(Trial& trial) {
    uint8_t bits[16], values[256];
    for (int i = 0; i < 16; ++i) {
        // These counts can't oversubscribe the code space. Lengths 2 to 4 take 112/256 of it,
        // lengths 5 to 8 at most 45/256 and the rest less than 23/256. They need at most 3 + 12 +
        // 184 = 199 symbols, which `values` can hold.
        bits[i] = static_cast<uint8_t>(i == 0 ? 0 : i < 4 ? 1 : trial.Below(i < 8 ? 4 : 24));
    }
    for (uint8_t& value : values) {
        // The mask 0xF1 leaves a low nibble of 0 or 1, so those symbols call for few extra bits.
        // Widths divisible by 3 keep the full nibble.
        value = static_cast<uint8_t>(trial.Below(trial.width % 2 ? 256 : 48) & (trial.width % 3 ? 0xF1 : 0xFF));
    }
    HuffmanDecodeTable table;
    EXPECT_EQ(BuildHuffmanDecodeTable(bits, values, &table), PrimitiveOk);

    const Bytes data = trial.Values<uint8_t>(8 * trial.width);
    const int length = static_cast<int>(data.size());
    int position = 0, marker = 0;
    int16_t lastDc = 0;
    HuffmanBitState state = {};
    const HuffmanSource source = {data.data(), length, position, marker, state};
    Bytes out;
    // The marker is cleared in the loop's step, after its value has gone into the result. The
    // other variables are not reset between blocks.
    for (int n = 0; n < 20; ++n, marker = 0) {
        // The block starts with random content instead of zeros, so the result also shows which
        // coefficients a kernel leaves alone, and refinement meets nonzero ones.
        auto block = trial.Values<int16_t>(64);
        int status;
        // A null pointer can't be called, so the choice has to be made at compile time; it stands
        // for the decoder that takes both tables.
        if constexpr (std::is_null_pointer_v<decltype(kDecodeAc)>) {
            status = DecodeHuffmanBlock8x8(source, block.data(), lastDc, &table, &table);
        } else {
            const int start = 1 + trial.Below(20);
            // The band stays within a block: it starts at 1 to 20 and ends between its start and
            // 63.
            status = kDecodeAc(source, block.data(), {start, start + trial.Below(64 - start), trial.Below(14)}, &table);
        }
        // Four values follow the 64 coefficients, so each round adds 68 * 2 = 136 bytes to the
        // result.
        for (const int value : {status, position, marker, state.coefCount}) {
            block.push_back(static_cast<int16_t>(value));
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(block.data());
        out.insert(out.end(), bytes, bytes + 2 * block.size());
    }
    return out;
}

TEST(Levels, GiveTheBytesOfThePortableKernels) {
    const std::pair<const char*, Bytes (*)(Trial&)> kernels[] = {
        {"sequential block", Huffman<nullptr>},
        {"first AC scan", Huffman<DecodeProgressiveAcFirst>},
        {"AC refinement", Huffman<DecodeProgressiveAcRefine>},
        {"inverse DCT", Idct<DequantIdct8x8To8u>},
        {"inverse DCT of 4 x 4", Idct<DequantIdctSparse4x4To8u>},
        {"inverse DCT of 2 x 2", Idct<DequantIdctSparse2x2To8u>},
        {"2 x 1 upsampling", Upsample<false>},
        {"2 x 2 upsampling", Upsample<true>},
        {"RGB", Convert<JfifYCbCrToRgb>},
        {"BGR", Convert<JfifYCbCrToBgr>},
        {"RGBA", Convert<YCbCrToRgbaVideoRange, uint8_t{0x80}>},
        {"BGRA", Convert<YCbCrToBgraVideoRange, uint8_t{0xFF}>},
    };
    if (DetectCpuLevel() != CpuLevel::Avx2) std::puts("This processor lacks AVX2, so only SSE2 is compared.");

    for (const auto& [name, kernel] : kernels) {
        for (int width = 1; width <= 100; ++width) {
            // Six seeds run each of the three kinds of input twice.
            for (int seed = 0; seed < 6; ++seed) {
                const auto run = [&, body = kernel](CpuLevel level) {
                    // The level must be selected before the kernel runs, and the Trial must be
                    // new, or the levels would get different input.
                    SelectCpuLevel(level);
                    Trial trial(width, seed);
                    return body(trial);
                };
                const Bytes expected = run(CpuLevel::Portable);
                // On a processor without AVX2 both entries may be the same level. The detected
                // level comes last, so a passing test leaves it selected.
                for (const CpuLevel level : {CpuLevel::Sse2, DetectCpuLevel()}) {
                    ASSERT_EQ(run(level), expected)
                        << name << ", level " << static_cast<int>(level) << ", width " << width << ", seed " << seed;
                }
            }
        }
    }
}

}  // namespace
