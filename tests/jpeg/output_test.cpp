// From coefficients to the destination: precisions, sampling, colour pairs, planes, and settings that do not fit.
#include "tests/jpeg/comparison.h"

namespace {

// Empty braces stand for factors of 1 by 1, so the last two components are halved both ways.
const FramePlan k420 = {.components = {{2, 2}, {}, {}}};

// A component's sample at full resolution, worked out pixel by pixel from its plane.
int Upsampled(const SamplePlane& plane, int x, int y, Factors ratio, int linesPerMcuRow) {
    const int column = x / ratio.h, row = y / ratio.v;
    // Only a doubled width, with the height kept or doubled, is filtered. Other ratios, such as 1
    // by 2, 3 by 1 or 2 by 4, repeat the sample.
    if (ratio.h != 2 || ratio.v > 2) return plane.At(column, row);

    // The neighbour nearer to the pixel: the left one for an even x, the right one for an odd x,
    // and the sample itself at the edges of the plane.
    const int side = std::clamp(column + (x % 2 ? 1 : -1), 0, plane.width - 1);
    // The rounding alternates between columns: 100 with a neighbour of 102 gives 403 >> 2 = 100 at
    // an even x and 404 >> 2 = 101 at an odd one.
    if (ratio.v == 1) return (3 * plane.At(column, row) + plane.At(side, row) + (x % 2 ? 2 : 1)) >> 2;

    // The last line of an MCU row does not look into the next one but stands in for it, while
    // looking back is allowed. With 8 lines, y = 15 blends row 7 with itself, and y = 16 blends
    // row 8 with row 7.
    const bool lastOfMcuRow = row % linesPerMcuRow == linesPerMcuRow - 1;
    const int other = y % 2 ? row + !lastOfMcuRow : std::max(row - 1, 0);
    const auto blended = [&](int at) { return 3 * plane.At(at, row) + plane.At(at, other); };
    // The weights are 9, 3, 3 and 1 out of 16. Blends of 404 and 412 add up to 3 * 404 + 412 =
    // 1624, which gives 1632 >> 4 = 102 at an even x and 1631 >> 4 = 101 at an odd one.
    return (3 * blended(column) + blended(side) + (x % 2 ? 7 : 8)) >> 4;
}

TEST(JpegOutput, UpsamplesEachRatioByItsRuleAtBothPrecisions) {
    const std::vector<Factors> layouts[] = {
        {{2, 2}, {}, {}},     {{2, 1}, {}, {}},         {{1, 2}, {}, {}},         {{4, 2}, {}, {2, 1}},
        {{3, 1}, {}, {3, 1}}, {{1, 1}, {2, 2}, {2, 1}}, {{2, 4}, {1, 2}, {1, 1}},
    };
    for (const auto& layout : layouts) {
        for (const int precision : {8, 12}) {
            SCOPED_TRACE(testing::Message() << "layout " << &layout - layouts << ", " << precision << " bits");
            // 96 by 64 is a whole number of MCUs in each of the layouts, so Upsampled never needs
            // a line below the plane.
            const Bytes stream =
                JpegWriter({kSof1, precision, 96, 64, layout}).Adobe(3).Headers().SequentialScan().End();
            CJpegDecoder decoder;
            const JpegResult planar = DecodeJpeg(decoder, stream, {.planar = true});
            ASSERT_TRUE(ShowsTestPicture(planar, precision, 2));  // Rounding the coefficients alone costs up to 1.7.

            const JpegResult pixels = DecodeJpeg(decoder, stream, {});
            ASSERT_EQ(pixels.status, JpegOk);
            // Worked out from the planes just decoded and not from the test picture. The rounding
            // of the transform is then the same on both sides, and the upsampling can be held to
            // an exact match.
            const auto expected = [&](int x, int y) {
                const Factors own = layout[x % 3];
                const Factors ratio = {decoder.m_maxHSampling / own.h, decoder.m_maxVSampling / own.v};
                return Upsampled(planar.planes[x % 3], x / 3, y, ratio, 8 * own.v);
            };
            EXPECT_EQ(LargestError(pixels.planes[0], expected), 0);
        }
    }
}

TEST(JpegOutput, SeparateScansGiveWhatAnInterleavedOneDoes) {
    for (const int precision : {8, 12}) {
        // At 17 lines the luma has 3 rows of blocks in a scan of its own, but 4 in an interleaved
        // scan, whose MCUs are 16 lines high.
        JpegWriter separate({kSof1, precision, 32, 17, k420.components});
        // The headers go into separate itself before the copy is made, so both streams have the
        // same ones.
        const Bytes interleaved = JpegWriter(separate.Adobe(3).Headers()).SequentialScan().End();
        const Bytes stream = separate.SequentialScan({1}).SequentialScan({0}).SequentialScan({2}).End();
        for (const JpegDctScale scale : {JpegDctScaleFull, JpegDctScaleHalf, JpegDctScaleEighth}) {
            for (const bool planar : {false, true}) {
                const JpegResult result = DecodeJpeg(stream, {.planar = planar, .scale = scale});
                EXPECT_EQ(result.status, JpegOk);
                EXPECT_EQ(result, DecodeJpeg(interleaved, {.planar = planar, .scale = scale}));
            }
        }
    }
}

TEST(JpegOutput, ReducedPlanesHoldTheMeansOfTheirSamples) {
    const Bytes stream = JpegWriter({.components = {{2, 2}, {}, {1, 2}}}).Headers().SequentialScan().End();
    for (const JpegDctScale scale : {JpegDctScaleHalf, JpegDctScaleQuarter, JpegDctScaleEighth}) {
        const JpegResult result = DecodeJpeg(stream, {.planar = true, .scale = scale});
        ASSERT_EQ(result.status, JpegOk);
        for (int c = 0; c < 3; ++c) {
            // At quarter scale, components 0 and 2 hold means of 4 by 4 samples and component 1
            // means of 2 by 2.
            const int side = (1 << scale) / (c == 1 ? 2 : 1);  // Halved both ways, it is reduced by half as much.
            const auto mean = [&](int x, int y) {
                // Starting at half the divisor makes the division round to the nearest value.
                int sum = side * side / 2;
                for (int i = 0; i < side * side; ++i) {
                    sum += TestSample(c, x * side + i % side, y * side + i / side, 8);
                }
                return sum / (side * side);
            };
            EXPECT_LE(LargestError(result.planes[c], mean), 1) << "scale " << scale << ", component " << c;
        }
    }
}

TEST(JpegOutput, DoublesAChromaLineOfOneSample) {
    JpegWriter writer({.width = 16, .height = 8, .components = {{2, 1}, {}, {}}});
    writer.Adobe(3).Headers().SequentialScan(
        {}, [](int c, int, int) { return Coefficients{static_cast<int16_t>(80 * c)}; });
    // The reduced picture is two pixels wide and its chroma planes one, so there is no neighbour
    // to blend with. A first coefficient of 80 * c adds 80 * c / 8 to 128, hence 138 and 148.
    EXPECT_EQ(DecodeJpeg(writer.End(), {.scale = JpegDctScaleEighth}).planes.at(0).bytes,
              (Bytes{128, 138, 148, 128, 138, 148}));
}

TEST(JpegOutput, AdaptiveTransformDropsNoCoefficient) {
    JpegWriter writer({.width = 128, .height = 32, .components = {{2, 2}, {}}});
    writer.Headers().SequentialScan({}, [](int, int column, int row) {
        Coefficients block = {64};
        // The luma has 16 by 4 blocks, so the index runs from 0 to 63 and each position of a block
        // is raised once. Block 0 raises the 64 that is already there.
        block[(16 * row + column) % 64] += 200;
        return block;
    });
    const JpegResult adaptive = DecodeJpeg(writer.End(), {.planar = true, .adaptive = true});
    EXPECT_EQ(adaptive.status, JpegOk);
    EXPECT_EQ(adaptive, DecodeJpeg(writer.End(), {.planar = true}));
}

TEST(JpegOutput, ConvertsEachColourPair) {
    constexpr int kUntouched = 0xA5;
    const struct {
        int components, adobe, precision;
        JpegColor to;
        // Three-channel RGB takes the full range: red is 100 + 1.402 * 32 = 145. With a fourth
        // channel, luma counts from 16: 1.164 * 84 + 1.596 * 32 = 149. CMYK from Adobe transform 2
        // is 255 minus the three RGB values, with the fourth component passed on.
        std::vector<int> pixel;  // from flat components of 100, 90, 160 and 30, or 16 times as much
        // Success does not mean that something was written: some pairs, such as one component to
        // BGRA, leave the destination untouched and still give JpegOk.
        JpegStatus status = JpegOk;
    } cases[] = {
        {1, 3, 8, JpegColorUnknown, {100}},
        {3, 3, 8, JpegColorUnknown, {100, 90, 160}},
        {4, 3, 8, JpegColorUnknown, {100, 90, 160, 30}},
        {1, 3, 12, JpegColorUnknown, {1600}},
        {4, 3, 12, JpegColorUnknown, {1600, 1440, 2560, 480}},
        {2, 3, 8, JpegColorUnknown, {kUntouched, kUntouched}, JpegErrNotImplemented},
        {1, 0, 12, JpegColorGray, {1600}},
        {1, 0, 8, JpegColorRgb, {100, 100, 100}},
        {1, 0, 8, JpegColorBgra, {kUntouched, kUntouched, kUntouched, kUntouched}},
        {3, 0, 8, JpegColorRgb, {100, 90, 160}},
        {3, 0, 12, JpegColorBgr, {2560, 1440, 1600}},
        {3, 0, 8, JpegColorBgra, {160, 90, 100, 255}},
        {3, 1, 8, JpegColorGray, {100}},
        {3, 1, 8, JpegColorRgb, {145, 90, 33}},
        {3, 1, 8, JpegColorBgr, {33, 90, 145}},
        {3, 1, 8, JpegColorRgba, {149, 87, 21, 255}},
        {3, 1, 8, JpegColorBgra, {21, 87, 149, 255}},
        {3, 1, 8, JpegColorYCbCr, {kUntouched, kUntouched}},
        {3, 1, 12, JpegColorBgr, {0xA5A5, 0xA5A5, 0xA5A5}, JpegErrInternal},
        {4, 0, 8, JpegColorCmyk, {100, 90, 160, 30}},
        {4, 2, 8, JpegColorCmyk, {110, 165, 222, 30}},
        // The frames before have left buffers for the components that these lack.
        {3, 2, 8, JpegColorCmyk, {kUntouched, kUntouched, kUntouched, kUntouched}, JpegErrInternal},
        {1, 1, 8, JpegColorBgr, {kUntouched, kUntouched, kUntouched}, JpegErrInternal},
    };
    CJpegDecoder decoder;
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &test - cases);
        JpegWriter writer({kSof1, test.precision, 10, 9, std::vector<Factors>(test.components)});
        writer.Adobe(test.adobe).Headers().SequentialScan({}, [&](int c, int, int) {
            constexpr int kLevels[] = {100, 90, 160, 30};
            // A flat block's sample is the first coefficient / 8 plus the middle of the range.
            // Level 100 becomes -28 * 8 = -224 and so 128 - 28 = 100 at 8 bits, or -28 * 128 =
            // -3584 and so 2048 - 448 = 1600 at 12 bits.
            return Coefficients{static_cast<int16_t>((kLevels[c] - 128) * (test.precision == 8 ? 8 : 128))};
        });
        const JpegResult result = DecodeJpeg(decoder, writer.End(), {.color = test.to});
        EXPECT_EQ(result.status, test.status);
        EXPECT_EQ(LargestError(result.planes.at(0), [&](int x, int) { return test.pixel[x % test.pixel.size()]; }), 0);
    }
}

TEST(JpegOutput, Packs422WithoutFiltering) {
    const Bytes stream = JpegWriter({.components = {{2, 1}, {}, {}}}).Headers().SequentialScan().End();
    const JpegResult result = DecodeJpeg(stream, {.color = JpegColorYCbCr});
    ASSERT_EQ(result.status, JpegOk);
    // Each pair of pixels is stored as Y0 Cb Y1 Cr. At x = 5 this is Cb of the second pair, sample
    // 5 / 4 = 1, taken as it is.
    const auto expected = [](int x, int y) {
        return x % 2 == 0 ? TestSample(0, x / 2, y, 8) : TestSample(x % 4 == 1 ? 1 : 2, x / 4, y, 8);
    };
    EXPECT_LE(LargestError(result.planes[0], expected), 1);
}

TEST(JpegOutput, NothingOfAnEarlierFrameReachesALaterOne) {
    // Planar output leaves components waiting for an upsampling that never comes.
    CJpegDecoder decoder;
    ASSERT_EQ(DecodeJpeg(decoder, ReadMedia("small_420.jpg"), {.planar = true}).status, JpegOk);
    const Bytes lossless = JpegWriter({.marker = kSof3}).Headers().LosslessScan().End();
    // A new decoder gives the reference, so whatever the used one still holds would show as a
    // difference.
    EXPECT_EQ(DecodeJpeg(decoder, lossless, {}), DecodeJpeg(lossless, {}));

    // Frames of one size take over each other's coefficient buffer.
    for (const char* name :
         {"small_progressive.jpg", "small_progressive_wide_tables.jpg", "small_separate_scans.jpg"}) {
        const JpegRequest request = {.color = JpegColorBgr};
        EXPECT_EQ(DecodeJpeg(decoder, ReadMedia(name), request), DecodeJpeg(ReadMedia(name), request)) << name;
    }
}

TEST(JpegOutput, RefusesSettingsThatDoNotFitTheFrame) {
    using Decoder = CJpegDecoder;
    // Each spoils a single setting, so that the refusal can come from that one alone. Scale 4 lies
    // just past JpegDctScaleEighth.
    void (*const mistakes[])(Decoder&) = {
        [](Decoder& d) { ++d.m_numMcuX; },
        [](Decoder& d) { ++d.m_numMcuY; },
        [](Decoder& d) { d.m_mcuWidth = 8; },
        [](Decoder& d) { d.m_rowBufferHeight = 32; },
        [](Decoder& d) { d.m_yPadding = 0; },
        [](Decoder& d) { ++d.m_dstSize.width; },
        [](Decoder& d) { --d.m_dstSize.height; },
        [](Decoder& d) { --d.m_dstLineStep[0]; },
        [](Decoder& d) { d.m_dstPlanes[0] = nullptr; },
        [](Decoder& d) { d.m_dstPrecision = 16; },
        [](Decoder& d) { d.m_dctScale = static_cast<JpegDctScale>(4); },
        [](Decoder& d) { d.m_dstSampling = JpegSampling422; },
        [](Decoder& d) { d.m_dstPlanar = 1; },
    };
    const Bytes stream = JpegWriter(k420).Headers().SequentialScan().End();
    for (const auto& mistake : mistakes) {
        EXPECT_EQ(DecodeJpeg(stream, {.color = JpegColorBgr, .meddle = mistake}).status, JpegErrBadParam)
            << "mistake " << &mistake - mistakes;
    }
    const Bytes twelveBits = JpegWriter({.precision = 12}).Headers().SequentialScan().End();
    // Unlike a lossless frame, one that goes through the transform is not narrowed to an 8-bit
    // destination.
    EXPECT_EQ(DecodeJpeg(twelveBits, {.precision = 8}).status, JpegErrBadParam);
    const Bytes lossless = JpegWriter({.marker = kSof3}).Headers().LosslessScan().End();
    EXPECT_EQ(DecodeJpeg(lossless, {.scale = JpegDctScaleHalf}).status, JpegErrBadParam);
}

}  // namespace
