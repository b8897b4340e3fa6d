// A frame decodes the same wherever the edges of the input window fall.
#include <random>

#include "platform/primitives/cpu_dispatch.h"
#include "tests/jpeg/comparison.h"

namespace {

TEST(JpegInputWindow, MakesNoDifferenceWhereverItsEdgesFall) {
    InitCpuDispatch();
    constexpr int kWindow = 600;
    const FramePlan tiny = {.width = 3, .height = 2};
    const FramePlan lossless = {.marker = kSof3, .height = 8};
    const Bytes streams[] = {
        ReadMedia("small_444.jpg"),
        ReadMedia("small_422_restart_rows.jpg"),
        ReadMedia("small_separate_scans.jpg"),
        ReadMedia("small_progressive_finest.jpg"),
        // The end of the data comes into the window while the scan header is being read.
        JpegWriter(tiny).Headers().SequentialScan({}, [](int, int, int) { return Coefficients{5}; }).End(),
        JpegWriter(lossless).Headers().LosslessScan().End(),
        JpegWriter(lossless).Headers().LosslessScan({0}).LosslessScan({1}).LosslessScan({2}).End(),
    };
    for (const Bytes& stream : streams) {
        const JpegResult expected = DecodeJpeg(stream, {.planar = true});
        ASSERT_EQ(expected.status, JpegOk);
        for (int shift = 0; shift <= kWindow; ++shift) {
            // A segment that is skipped and one that is copied.
            const Bytes shifted = WithPrefix(stream, Segment(shift % 2 ? 0xE5 : int{kCom}, Bytes(shift, 0xFF)));
            ASSERT_EQ(DecodeJpeg(shifted, {.planar = true, .window = kWindow}), expected)
                << "stream " << &stream - streams << ", shifted by " << shift;
        }
    }
}

// Codes and values of every length next to each other, and blocks as long as they get, with much stuffing.
TEST(JpegInputWindow, GivesBackTheCoefficientsOfTheLongestBlocks) {
    std::mt19937 random(1);
    std::vector<Coefficients> blocks(600);
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (int16_t& value : blocks[i]) {
            // In turns: all ones, large values only, and values of any size with gaps between them.
            const int any = static_cast<int16_t>(random() | 1);
            const int sparse = random() % (1 + i % 20) == 0 ? any >> random() % 16 : 0;
            value = static_cast<int16_t>(i % 3 == 0 ? 32767 : i % 3 == 1 ? any : sparse);
        }
        blocks[i][0] /= 2;
    }
    JpegWriter writer({.width = 8 * 300, .height = 8, .components = {{}, {}}});
    const auto source = [&](int component, int column, int) { return blocks[2 * column + component]; };
    const Bytes stream = writer.Headers().SequentialScan({0}, source).SequentialScan({1}, source).End();

    for (const int window : {kHuffmanLookahead, 1000, 16384}) {
        CJpegDecoder decoder;
        ASSERT_EQ(DecodeJpeg(decoder, stream, {.planar = true, .window = window}).status, JpegOk);
        for (size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_TRUE(std::equal(blocks[i].begin(), blocks[i].end(), decoder.m_coefBuffer + 64 * i)) << "block " << i;
        }
    }
    EXPECT_EQ(DecodeJpeg(stream, {.window = kHuffmanLookahead - 1}).status, JpegErrBadParam);
}

TEST(JpegInputWindow, PassesFillBytesBeforeMarkers) {
    const Bytes stream = ReadMedia("small_422_restart_rows.jpg");
    for (const int marker : {kSos, kRst0, kEoi}) {
        const size_t at = FindMarkers(stream, marker).at(0);
        const Bytes filled = Join({Slice(stream, 0, at), Bytes(20000, 0xFF), Slice(stream, at)});
        EXPECT_EQ(DecodeJpeg(filled, {.planar = true}), DecodeJpeg(stream, {.planar = true})) << marker;
    }
}

}  // namespace
