// Streams that are cut, damaged or incomplete: what reaches the destination, and what the status says.
#include "tests/jpeg/comparison.h"

namespace {

// Luma alone, so that the comparisons do not depend on chroma upsampling or colour conversion.
const JpegRequest kLuma = {.color = JpegColorGray};
const Bytes kEnd = {0xFF, kEoi};

// The lines from first up to, but without, end. Counts one byte for each sample, as in an 8-bit
// grey plane.
Bytes Lines(const JpegResult& result, size_t first, size_t end) {
    const SamplePlane& plane = result.planes.at(0);
    return Slice(plane.bytes, first * plane.width, end * plane.width);
}

TEST(JpegDamage, AMissingEndMarkerIsReportedWithThePictureInPlace) {
    for (const char* name : {"420.jpg", "separate_scans.jpg", "progressive.jpg"}) {
        const Bytes stream = ReadMedia(name);
        const JpegResult cut = DecodeJpeg(Slice(stream, 0, stream.size() - 2), kLuma);
        EXPECT_EQ(cut.status, JpegErrOutOfData) << name;
        EXPECT_EQ(cut.planes, DecodeJpeg(stream, kLuma).planes) << name;
    }
}

TEST(JpegDamage, AnInterleavedScanThatIsCutEndsInGrey) {
    const Bytes stream = ReadMedia("420.jpg");
    const JpegResult cut = DecodeJpeg(Slice(stream, 0, stream.size() / 2), kLuma);
    EXPECT_EQ(cut.status, JpegErrOutOfData);
    EXPECT_EQ(Lines(cut, 0, 64), Lines(DecodeJpeg(stream, kLuma), 0, 64));
    EXPECT_EQ(Lines(cut, 144, 203), Bytes(59 * 331, 128));
}

TEST(JpegDamage, AnInterleavedScanGoesOnAfterABadCode) {
    const Bytes stream = ReadMedia("420.jpg");
    const size_t at = stream.size() / 2;
    // 32 one bits, each 0xFF followed by the zero byte that entropy-coded data needs. No JPEG
    // Huffman code consists of ones alone, so the decoder is sure to meet a bad code.
    const Bytes ones = {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
    const Bytes damaged = Join({Slice(stream, 0, at), ones, Slice(stream, at)});
    const JpegResult result = DecodeJpeg(damaged, kLuma);
    EXPECT_EQ(result.status, JpegOk);
    EXPECT_EQ(Lines(result, 0, 64), Lines(DecodeJpeg(stream, kLuma), 0, 64));
    EXPECT_NE(Lines(result, 144, 203), Bytes(59 * 331, 128));
    // Another fill value changes nothing, so no sample of the destination was left unwritten.
    EXPECT_EQ(result, DecodeJpeg(damaged, {.color = JpegColorGray, .fill = 0}));
}

TEST(JpegDamage, RestartMarkersMayBeOutOfOrderOrLate) {
    const Bytes stream = ReadMedia("420_restart_7.jpg");
    const size_t at = FindMarkers(stream, kRst0 + 1).at(0);
    // Thirty stray bytes come before the first RST1, which itself becomes an RST5: the decoder has
    // to search for the marker and accept it whatever its number.
    const Bytes odd = Join({Slice(stream, 0, at), Bytes(30, 0x55), {0xFF, kRst0 + 5}, Slice(stream, at + 2)});
    EXPECT_EQ(DecodeJpeg(odd, kLuma), DecodeJpeg(stream, kLuma));
}

TEST(JpegDamage, AProgressiveImageIsRebuiltFromTheScansItHas) {
    const Bytes stream = ReadMedia("progressive.jpg");
    const SamplePlane whole = DecodeJpeg(stream, kLuma).planes[0];
    const auto error = [&](const JpegResult& result) {
        return LargestError(result.planes.at(0), [&](int x, int y) { return whole.At(x, y); });
    };
    const size_t sixthScan = FindMarkers(stream, kSos).at(5);

    const JpegResult early = DecodeJpeg(Join({Slice(stream, 0, sixthScan), kEnd}), kLuma);
    EXPECT_EQ(early.status, JpegOk);
    EXPECT_GT(error(early), 0);
    EXPECT_LT(error(early), 60);

    // The sixth scan begins but breaks off. That makes the status an error, while the five whole
    // scans still give a picture.
    const JpegResult failed = DecodeJpeg(Join({Slice(stream, 0, sixthScan + 100), kEnd}), kLuma);
    EXPECT_EQ(failed.status, JpegErrInternal);
    EXPECT_LT(error(failed), 60);

    // The first scan header, with Al out of range.
    EXPECT_EQ(DecodeJpeg(Patched(stream, kSos, 13, 14), kLuma).status, JpegErrInternal);
}

TEST(JpegDamage, AnImageThatLacksAScanIsNoSuccess) {
    // The second and third streams have as many scans as components, but one component comes
    // twice, so counting the scans would not be enough.
    const Bytes incomplete[] = {
        JpegWriter({}).Headers().SequentialScan({0}).SequentialScan({1}).End(),
        JpegWriter({}).Headers().SequentialScan({0}).SequentialScan({1}).SequentialScan({1}).End(),
        JpegWriter({.marker = kSof3}).Headers().LosslessScan({2}).LosslessScan({0}).LosslessScan({2}).End(),
        JpegWriter({.marker = kSof2}).Headers().Raw(kEnd).End(),
    };
    for (const Bytes& stream : incomplete) {
        EXPECT_EQ(DecodeJpeg(stream, {.planar = true}).status, JpegErrBadData) << "stream " << &stream - incomplete;
    }
    const Bytes separate = ReadMedia("separate_scans.jpg");
    EXPECT_EQ(DecodeJpeg(Join({Slice(separate, 0, separate.size() - 9), kEnd}), kLuma).status, JpegErrInternal);
}

TEST(JpegDamage, ScansAreBoundedAtTheMostThatAValidImageCanHave) {
    CJpegDecoder decoder;  // One for all, since each image starts its count anew.
    const auto status = [&](JpegWriter& writer) { return DecodeJpeg(decoder, writer.End(), {.planar = true}).status; };

    JpegWriter progressive({.marker = kSof2});
    progressive.Headers();
    for (int component = 0; component < 3; ++component) {
        for (int position = 0; position < 64; ++position) {
            // Al falls from 13 to 0 and Ah repeats the Al of the scan before: 0x0D, 0xDC and so on
            // to 0x10. That makes 14 scans for a coefficient and 64 * 14 = 896 for a component.
            for (int high = 0, low = 13; low >= 0; high = low--) {
                progressive.EmptyProgressiveScan(component, position, position, high << 4 | low);
            }
        }
        EXPECT_EQ(status(progressive), JpegOk);
        // A copy takes the extra scan, so the next component continues from a valid stream. The
        // bound is one for each component: scan 897 of component 0 fails, yet 896 more for
        // component 1 pass.
        EXPECT_EQ(status(JpegWriter(progressive).EmptyProgressiveScan(component, 1, 63, 0x10)), JpegErrBadSOS);
    }

    JpegWriter interleaved({}), separate({}), lossless({.marker = kSof3});
    for (JpegWriter* writer : {&interleaved, &separate, &lossless}) {
        writer->Headers();
        for (int scan = 1; scan <= 17; ++scan) {
            const std::vector<int> components = writer == &separate ? std::vector{scan % 3} : std::vector<int>{};
            writer == &lossless ? writer->LosslessScan() : writer->SequentialScan(components);
            // Here the bound is 16 for the whole image, even when the scans are spread over three
            // components.
            if (scan < 16) continue;
            EXPECT_EQ(status(*writer), scan == 16 ? JpegOk : JpegErrBadSOS);
        }
    }
}

}  // namespace
