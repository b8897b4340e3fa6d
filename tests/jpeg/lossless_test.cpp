/*
 * Writes lossless JPEG streams with known samples and checks that decoding returns them bit for
 * bit, across precisions, predictors, restart intervals and scans. It also covers the arithmetic
 * at the ends of the range and the status for streams that cannot be predicted.
 */
#include "tests/jpeg/comparison.h"

namespace {

TEST(JpegLossless, ComesBackExactlyAtEveryPrecisionAndPredictor) {
    for (int precision = 2; precision <= 16; ++precision) {
        for (int predictor = 1; predictor <= 7; ++predictor) {
            JpegWriter writer({.marker = kSof3, .precision = precision, .height = 7});
            // Restart intervals have to cover whole rows, which are 35 samples wide: the
            // precisions take turns with none, one row and two rows. With 7 rows, the last
            // interval of two is cut short.
            writer.Headers().RestartInterval(35 * (precision % 3)).LosslessScan({}, predictor);
            EXPECT_TRUE(ShowsTestPicture(DecodeJpeg(writer.End(), {.planar = true}), precision, 0))
                << precision << " bits, predictor " << predictor;
        }
    }
}

TEST(JpegLossless, RebuildsEachComponentWithTheParametersOfItsOwnScan) {
    JpegWriter writer({.marker = kSof3, .precision = 12});
    writer.Headers().RestartInterval(70).LosslessScan({2}, 4, 2).RestartInterval(0).LosslessScan({0}, 7, 0);
    const JpegResult result = DecodeJpeg(writer.RestartInterval(105).LosslessScan({1}, 2, 1).End(), {});
    ASSERT_EQ(result.status, JpegOk);
    // Component c was written with point transform c, which clears its lowest c bits: 1001 in
    // component 2 becomes 1001 >> 2 << 2 = 1000.
    const auto expected = [](int x, int y) { return TestSample(x % 3, x / 3, y, 12) >> x % 3 << x % 3; };
    EXPECT_EQ(LargestError(result.planes[0], expected), 0);
}

TEST(JpegLossless, KeepsTheLowBitsInAnEightBitDestination) {
    const Bytes stream =
        JpegWriter({.marker = kSof3, .precision = 12, .components = {{}}}).Headers().LosslessScan().End();
    const JpegResult result = DecodeJpeg(stream, {.color = JpegColorGray, .precision = 8});
    ASSERT_EQ(result.status, JpegOk);
    // The value is not scaled down: 0xABC becomes 0xBC.
    EXPECT_EQ(LargestError(result.planes[0], [](int x, int y) { return TestSample(0, x, y, 12) & 0xFF; }), 0);
}

TEST(JpegLossless, CategorySixteenMovesBySixteenBitsHalfRange) {
    // One code, "0", for category 16; two samples.
    const Bytes table = Segment(kDht, Join({{0, 1}, Bytes(15), {16}}));
    JpegWriter writer({.marker = kSof3, .precision = 16, .width = 2, .height = 1, .components = {{}}});
    // 0x3F is the code "0" twice and six bits of padding, as category 16 has no extra bits. The
    // first sample is 32768 + 32768, which wraps to 0; the second is 0 + 32768 = 0x8000, stored
    // low byte first.
    writer.Raw(table).FrameHeader().Raw(Segment(kSos, {1, 1, 0, 1, 0, 0})).Raw({0x3F});
    const JpegResult result = DecodeJpeg(writer.End(), {.color = JpegColorGray});
    ASSERT_EQ(result.status, JpegOk);
    EXPECT_EQ(result.planes[0].bytes, (Bytes{0x00, 0x00, 0x00, 0x80}));
}

TEST(JpegLossless, DecodesRowsLongerThanTheInputWindow) {
    const Bytes stream =
        JpegWriter({.marker = kSof3, .precision = 16, .width = 4000, .height = 2}).Headers().LosslessScan().End();
    // Without this the rows might fit into the window and the test would show nothing.
    ASSERT_GT(stream.size() / 2, 16384u);
    EXPECT_TRUE(ShowsTestPicture(DecodeJpeg(stream, {.planar = true}), 16, 0));
}

TEST(JpegLossless, FailsOnWhatItCannotPredict) {
    const Bytes good = JpegWriter({.marker = kSof3}).Headers().LosslessScan().End();
    const Bytes restartsInsideRows = JpegWriter({.marker = kSof3}).Headers().RestartInterval(20).LosslessScan().End();
    EXPECT_EQ(DecodeJpeg(restartsInsideRows, {}).status, JpegErrInternal);
    // Offsets count from the 0xFF of the marker. With three components, the scan's parameters
    // begin at 2 + 2 + 1 + 3 * 2 = 11.
    EXPECT_EQ(DecodeJpeg(Patched(good, kSos, 11, 8), {}).status, JpegErrInternal);            // the predictor
    EXPECT_EQ(DecodeJpeg(Patched(good, kSos, 13, 8), {}).status, JpegErrBadSOS);              // the point transform
    EXPECT_EQ(DecodeJpeg(Patched(good, kSof3, 11, 0x21), {}).status, JpegErrNotImplemented);  // the factors
    EXPECT_EQ(DecodeJpeg(WithoutSegments(good, kDht), {}).status, JpegErrInternal);
}

}  // namespace
