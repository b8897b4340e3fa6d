// Quantisation and Huffman tables, within an image and from one image to the next.
#include "tests/jpeg/comparison.h"

namespace {

// Checks which quantisation and Huffman tables a decode ends up using when they are missing,
// replaced between scans, broken or left over from an earlier image. Tests about leftovers pass
// one CJpegDecoder to several DecodeJpeg calls, since the tables live in it. The others call
// DecodeJpeg without a decoder or give each stream a fresh one, so that nothing carries over.
const JpegRequest kPlanar = {.planar = true};

TEST(JpegTables, DefaultsToTheTypicalHuffmanTables) {
    // Unless it is told to optimise, libjpeg-turbo codes with those tables and writes them out.
    const Bytes stream = ReadMedia("444.jpg");
    CJpegDecoder told, untold;
    const JpegResult expected = DecodeJpeg(told, stream, kPlanar);
    EXPECT_EQ(DecodeJpeg(untold, WithoutSegments(stream, kDht), kPlanar), expected);
    // An equal picture vouches only for the codes that occur in it, so the tables are compared in
    // full too.
    for (int id = 0; id < 2; ++id) {
        EXPECT_EQ(std::memcmp(told.m_dcTables[id].m_vals, untold.m_dcTables[id].m_vals, 256), 0);
        EXPECT_EQ(std::memcmp(told.m_acTables[id].m_vals, untold.m_acTables[id].m_vals, 256), 0);
        EXPECT_EQ(std::memcmp(told.m_dcTables[id].m_bits, untold.m_dcTables[id].m_bits, 16), 0);
        EXPECT_EQ(std::memcmp(told.m_acTables[id].m_bits, untold.m_acTables[id].m_bits, 16), 0);
    }
}

TEST(JpegTables, RepeatsTablesOfAnEarlierFrameAtEitherPrecision) {
    for (const bool wide : {false, true}) {
        CJpegDecoder decoder;
        for (int frame = 0; frame < 5; ++frame) {
            const int precision = frame % 2 ? 12 : 8;
            JpegWriter writer({.marker = kSof1, .precision = precision});
            Bytes stream = writer.QuantTable(3, wide).HuffmanTables().FrameHeader().SequentialScan().End();
            // Only frame 0 brings tables. Later ones must use what the decoder kept, while the
            // precision switches between 8 and 12 bits from frame to frame.
            if (frame > 0) stream = WithoutSegments(WithoutSegments(stream, kDqt), kDht);
            EXPECT_TRUE(ShowsTestPicture(DecodeJpeg(decoder, stream, kPlanar), precision, 4)) << "frame " << frame;
        }
    }
}

TEST(JpegTables, DequantisesEachComponentWithTheTableOfItsOwnScan) {
    for (const int precision : {8, 12}) {
        JpegWriter writer({.marker = kSof1, .precision = precision, .width = 32});
        // A table is replaced between scans, and once more after the last. A decoder that
        // dequantised at the end of the image would apply the final table to components coded with
        // earlier ones.
        writer.Headers().SequentialScan({0}).QuantTable(3, true).SequentialScan({1}).QuantTable(2).SequentialScan({2});
        EXPECT_TRUE(ShowsTestPicture(DecodeJpeg(writer.QuantTable(9).End(), kPlanar), precision, 4));
    }
}

TEST(JpegTables, AProgressiveComponentWhoseDcIsNeverRefinedKeepsItsTable) {
    const Bytes stream = ReadMedia("progressive_coarse_dc.jpg");
    const size_t afterLuma = FindMarkers(stream, kSos).at(2);
    // Redefines slot 0 with 64 steps of 99 ahead of the third scan. Were luma dequantised with the
    // table in force at the end, the picture would change.
    const Bytes lumaTable = Segment(kDqt, Join({{0}, Bytes(64, 99)}));
    const JpegResult result =
        DecodeJpeg(Join({Slice(stream, 0, afterLuma), lumaTable, Slice(stream, afterLuma)}), kPlanar);
    EXPECT_EQ(result.status, JpegOk);
    EXPECT_TRUE(result == DecodeJpeg(stream, kPlanar));  // That one is held against libjpeg-turbo.
}

TEST(JpegTables, AnUndefinedQuantisationTableIsAllZero) {
    const JpegResult result = DecodeJpeg(WithoutSegments(ReadMedia("small_444.jpg"), kDqt), {.color = JpegColorBgr});
    ASSERT_EQ(result.status, JpegOk);
    // Zero steps turn every coefficient into 0, so luma and chroma are all 128, which is mid-grey
    // in each channel.
    EXPECT_EQ(LargestError(result.planes[0], [](int, int) { return 128; }), 0);
}

TEST(JpegTables, ASlotWhoseBuildFailedGetsItsDefaultAgain) {
    const Bytes stream = WithoutSegments(ReadMedia("small_444.jpg"), kDht);
    // 0x10 is AC slot 0. Only two codes of one bit exist, so a count of 3 cannot be built. The
    // next decode brings no tables and must not find the remains of this one.
    const Bytes threeCodesOfOneBit = Segment(kDht, Join({{0x10, 3}, Bytes(15), {1, 2, 3}}));
    CJpegDecoder decoder;
    EXPECT_EQ(DecodeJpeg(decoder, WithPrefix(stream, threeCodesOfOneBit), kPlanar).status, JpegErrBadDHT);
    EXPECT_EQ(DecodeJpeg(decoder, stream, kPlanar), DecodeJpeg(stream, kPlanar));
}

TEST(JpegTables, AHuffmanTableThatWasNeverBuiltFailsTheScan) {
    // The patched selectors are 0x12, for DC table 1 with AC table 2, and 0x30, for DC table 3
    // with AC table 0.
    for (const Bytes& stream : {Patched(ReadMedia("small_420.jpg"), kSos, 8, 0x12),
                                Patched(ReadMedia("small_separate_scans.jpg"), kSos, 6, 0x30),
                                WithoutSegments(ReadMedia("small_progressive.jpg"), kDht)}) {
        EXPECT_EQ(DecodeJpeg(stream, kPlanar).status, JpegErrInternal);
    }
}

}  // namespace
