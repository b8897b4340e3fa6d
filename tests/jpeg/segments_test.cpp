// Markers and segments: what is read from them, what is skipped and what is refused.
#include "tests/jpeg/comparison.h"

namespace {

// Feeds DecodeJpeg streams with altered, added or missing segments. The first half compares
// results: a broken or unsupported header must give its own status, and a harmless segment must
// leave the result equal to that of the plain stream. The second half passes in a CJpegDecoder and
// reads its fields after the decode, to see what was kept of the application segments and how
// colour space and sampling were classified. Most streams start from JpegWriter, whose calls
// append segments in the order in which they are made.
const JpegRequest kPlanar = {.planar = true};

Bytes Text(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes GoodStream() {
    return JpegWriter({}).Headers().SequentialScan().End();
}

TEST(JpegSegments, RefusesBadHeaders) {
    const Bytes good = GoodStream();
    const size_t sos = FindMarkers(good, kSos)[0];
    // With neither tables nor a scan in the stream, the refusal has to come from the frame header
    // itself.
    const auto frame = [](const FramePlan& plan) { return JpegWriter(plan).FrameHeader().End(); };
    // Keeps the good headers and replaces the scan header, followed by two bytes of entropy-coded
    // data.
    const auto scan = [&](const Bytes& body) { return Join({Slice(good, 0, sos), Segment(kSos, body), {0, 0}}); };
    const auto prefix = [&](int marker, const Bytes& body) { return WithPrefix(good, Segment(marker, body)); };
    // Offsets for Patched count from the 0xFF of the marker, so 2 and 3 are the length. In a frame
    // header 5 and 6 are the height, and from 10 on each component has three bytes: identifier,
    // factors and table. Writing 0x31 at 11 and 0x21 at 14 thus sets horizontal factors of 3 and
    // 2, whose ratio is not whole. In a table segment byte 4 has the precision or class in its
    // high half and the slot, 0 to 3, in its low half.
    const struct {
        const char* what;
        Bytes stream;
        // JpegErrNotImplemented stands for streams that the standard allows but this decoder does
        // not take, such as a scan of two components out of three. The other codes tell which kind
        // of segment was at fault, or that the data ran out.
        JpegStatus status;
    } cases[] = {
        {"differential frame", frame({.marker = 0xC5}), JpegErrNotImplemented},
        {"arithmetic frame", frame({.marker = 0xC9}), JpegErrNotImplemented},
        {"differential arithmetic frame", frame({.marker = 0xCF}), JpegErrNotImplemented},
        {"12-bit progressive", frame({kSof2, 12}), JpegErrNotImplemented},
        {"16-bit baseline", frame({kSof0, 16}), JpegErrBadSOF},
        {"1-bit lossless", frame({kSof3, 1}), JpegErrBadSOF},
        {"17-bit lossless", frame({kSof3, 17}), JpegErrBadSOF},
        {"five components", frame({.components = std::vector<Factors>(5)}), JpegErrBadSOF},
        {"frame header's length", Patched(good, kSof0, 3, 18), JpegErrBadSOF},
        {"factor of 0", Patched(good, kSof0, 14, 0x10), JpegErrBadSOF},
        {"quantisation selector", Patched(good, kSof0, 12, 4), JpegErrBadSOF},
        {"second frame header", JpegWriter({}).Headers().SequentialScan().FrameHeader().End(), JpegErrBadSOF},
        {"ratio of 3 to 2", Patched(Patched(good, kSof0, 11, 0x31), kSof0, 14, 0x21), JpegErrNotImplemented},
        {"no lines", Patched(good, kSof0, 6, 0), JpegErrBadParam},
        {"scan without frame", WithoutSegments(good, kSof0), JpegErrBadSOS},
        {"scan of nothing", scan({0, 0, 63, 0}), JpegErrBadSOS},
        {"scan of two in three", scan({2, 1, 0, 2, 0, 0, 63, 0}), JpegErrNotImplemented},
        {"scan of four in three", scan({4, 1, 0, 2, 0, 3, 0, 3, 0, 0, 63, 0}), JpegErrBadSOS},
        {"scan header's length", scan({1, 1, 0, 0, 63, 0, 0}), JpegErrBadSOS},
        {"unknown component", scan({1, 9, 0, 0, 63, 0}), JpegErrBadSOS},
        {"DC selector", scan({1, 1, 0x40, 0, 63, 0}), JpegErrBadSOS},
        {"AC selector", scan({1, 1, 0x04, 0, 63, 0}), JpegErrBadSOS},
        {"lone scan after an interleaved one", JpegWriter({}).Headers().SequentialScan().SequentialScan({1}).End(),
         JpegErrBadSOS},
        {"restart interval's length", prefix(kDri, {0, 0, 0}), JpegErrBadDRI},
        {"quantisation slot", Patched(good, kDqt, 4, 0x04), JpegErrBadDQT},
        {"quantisation precision", Patched(good, kDqt, 4, 0x20), JpegErrBadDQT},
        {"quantisation length", Patched(good, kDqt, 3, 66), JpegErrBadDQT},
        {"Huffman slot", Patched(good, kDht, 4, 0x04), JpegErrBadDHT},
        {"257 codes", prefix(kDht, Join({Bytes(15), {2, 255}, Bytes(257)})), JpegErrBadDHT},
        {"more codes than values", prefix(kDht, Join({Bytes(16), {10}, Bytes(9)})), JpegErrBadDHT},
        {"bytes after the last table", prefix(kDht, Bytes(17 + 5)), JpegErrBadDHT},
        {"cut frame header", Slice(good, 0, sos - 2), JpegErrOutOfData},
        {"segment past the end", {0xFF, kSoi, 0xFF, 0xE5, 1, 0, 0}, JpegErrEndOfStream},
    };
    // A Huffman segment has one byte for the slot, 16 counts and then the values. The case of 257
    // codes has counts of 2 and 255 for the two longest lengths, one more than a byte can number.
    // In the case of leftover bytes an empty table uses up 17, and the remaining 5 are too few for
    // another.
    for (const auto& [what, stream, status] : cases) {
        EXPECT_EQ(DecodeJpeg(stream, kPlanar).status, status) << what;
    }
}

TEST(JpegSegments, PassesOverWhatItDoesNotUse) {
    const Bytes good = GoodStream();
    const JpegResult expected = DecodeJpeg(good, kPlanar);
    // The comparisons below show only that nothing changed, so the plain stream must first be
    // known to decode correctly.
    ASSERT_TRUE(ShowsTestPicture(expected, 8, 1));

    // Stray bytes, a stuffed 0xFF, fill bytes before a second SOI, a restart marker outside a
    // scan, and segments with nothing in them. The length passed with the Exif text keeps its two
    // zero bytes, at which a plain literal would end.
    std::vector<Bytes> harmless = {
        {1, 2, 0xFF, 0x00, 3, 0xFF, 0xFF, kSoi}, {0xFF, kRst0 + 5}, Segment(kDqt, {}), Segment(kDht, {}),
        Segment(kApp1, Text({"Exif\0\0", 6})),   Segment(kApp0, {})};
    for (const int marker : {0x01, 0xC8, 0xCC, 0xDC, 0xDE, 0xDF, 0xE0, 0xE1, 0xE2, 0xEE, 0xEF, 0xF0}) {
        // The payload looks like an end of image and a refused frame type. A decoder that searched
        // it for markers, instead of stepping over it by its length, would stop early or fail.
        harmless.push_back(Segment(marker, {0xFF, kEoi, 0xFF, 0xC5}));
    }
    // A segment's length counts its own two bytes, so 0 and 1 are impossible and would give a
    // negative payload if 2 were simply subtracted.
    for (const uint8_t marker : {kApp0, kApp1, kApp14, kCom}) {
        harmless.push_back({0xFF, marker, 0, 0});
        harmless.push_back({0xFF, marker, 0, 1});
    }
    for (const Bytes& extra : harmless) {
        SCOPED_TRACE(testing::PrintToString(extra));
        EXPECT_EQ(DecodeJpeg(WithPrefix(good, extra), kPlanar), expected);
        // The same bytes once more between the scan and the end marker, which is the last two
        // bytes of the stream.
        EXPECT_EQ(DecodeJpeg(Join({Slice(good, 0, good.size() - 2), extra, {0xFF, kEoi}}), kPlanar), expected);
    }
    // What follows the end of the image is not looked at, although 0xC5 would be refused before
    // it.
    EXPECT_EQ(DecodeJpeg(Join({good, {0xFF, 0xC5}}), kPlanar), expected);
}

TEST(JpegSegments, KeepsApplicationDataUntilTheNextImage) {
    const Bytes exif(20000, 0x5A);
    const Bytes segments = Join({
        Segment(kApp0, Join({Text("JFIF"), {0, 1, 2, 1, 1, 44, 0, 72, 2, 1}, Bytes(6)})),
        Segment(kApp0, Join({Text("JFXX"), {0, 0x10, 1, 2, 3}})),
        Segment(kApp0, Join({Text("AVI1"), {2, 7, 0, 0, 0x12, 0x34, 0x80, 0, 0, 1}})),
        Segment(kApp0, Join({Text("AVI1"), {1}, Bytes(11, 9)})),  // Of this form only the polarity is known.
        Segment(kApp1, Join({Text("Exif"), {0, 9}, exif})),
        Segment(kApp14, Join({Text("Adobe"), {0, 101, 0x80, 0, 0, 3, 1}})),
        Segment(kCom, Text("first")),
        Segment(kCom, Text("second")),
    });
    // The same decoder takes both images, as the point is what the second leaves of the first
    // one's data.
    CJpegDecoder d;
    ASSERT_EQ(DecodeJpeg(d, WithPrefix(GoodStream(), segments), kPlanar).status, JpegOk);
    using Values = std::vector<int>;
    // Numbers are big-endian: the density bytes 1 and 44 make 300. The thumbnail of 2 by 1
    // accounts for the six bytes at the end of the segment.
    EXPECT_EQ((Values{d.m_hasJfif, d.m_jfifVersionMajor, d.m_jfifVersionMinor, d.m_jfifUnits, d.m_jfifXDensity,
                      d.m_jfifYDensity, d.m_jfifThumbWidth, d.m_jfifThumbHeight, d.m_hasJfxx, d.m_jfxxExtensionCode}),
              (Values{1, 1, 2, 1, 300, 72, 2, 1, 1, 0x10}));
    // The polarity comes from the second AVI1 segment, which overrides the first one's 2. The
    // other fields keep the first one's values and do not pick up the 9s.
    EXPECT_EQ(
        (Values{d.m_hasAvi1, d.m_avi1Polarity, d.m_avi1Reserved, d.m_avi1FieldSize, d.m_avi1FieldSizeLessPadding}),
        (Values{1, 1, 7, 0x1234, INT32_MIN + 1}));
    EXPECT_EQ((Values{d.m_hasAdobe, d.m_adobeVersion, d.m_adobeFlags0, d.m_adobeFlags1, d.m_adobeTransform}),
              (Values{1, 101, 0x8000, 3, 1}));
    // The Exif size includes the six bytes of the identifier, 20000 + 6, but the data pointer is
    // already past them. Of the two comments the later one is kept. These must hold before the
    // pointers are read below.
    ASSERT_EQ((Values{d.m_hasExif, d.m_exifSegmentSize, d.m_hasComment, d.m_commentSize}), (Values{1, 20006, 1, 6}));
    EXPECT_TRUE(std::equal(exif.begin(), exif.end(), d.m_exifData.Get()));
    EXPECT_STREQ(reinterpret_cast<const char*>(d.m_comment.Get()), "second");

    // Each of these is a byte too short to be recognised.
    const Bytes tooShort =
        Join({Segment(kApp0, Join({Text("JFIF"), Bytes(9)})), Segment(kApp0, Join({Text("JFXX"), {0}})),
              Segment(kApp0, Join({Text("AVI1"), Bytes(9)})), Segment(kApp1, Join({Text("Exif"), {0, 0}})),
              Segment(kApp14, Join({Text("Adobe"), Bytes(6)}))});
    ASSERT_EQ(DecodeJpeg(d, WithPrefix(GoodStream(), tooShort), kPlanar).status, JpegOk);
    // Six zeros. The second image has no comment segment at all, so that flag can have gone back
    // to 0 only by being cleared between the images.
    EXPECT_EQ((Values{d.m_hasJfif, d.m_hasJfxx, d.m_hasAvi1, d.m_hasExif, d.m_hasAdobe, d.m_hasComment}), Values(6));
}

TEST(JpegSegments, InfersTheColourSpace) {
    constexpr int kNone = -1;
    // Three components at 8 bits count as YCbCr even without a JFIF segment, but not in a lossless
    // frame or at 12 bits. An Adobe segment outranks JFIF: transform 0 makes three components RGB,
    // and an unknown transform, 3, makes them unknown.
    const struct {
        int marker, precision, components;
        bool jfif;
        int adobe;
        JpegColor color;
    } cases[] = {
        {kSof0, 8, 1, false, kNone, JpegColorGray},     {kSof0, 8, 3, false, kNone, JpegColorYCbCr},
        {kSof1, 12, 3, false, kNone, JpegColorUnknown}, {kSof3, 8, 3, false, kNone, JpegColorUnknown},
        {kSof3, 8, 3, true, kNone, JpegColorYCbCr},     {kSof0, 8, 4, true, kNone, JpegColorUnknown},
        {kSof0, 8, 3, true, 0, JpegColorRgb},           {kSof0, 8, 2, false, 0, JpegColorUnknown},
        {kSof0, 8, 4, false, 1, JpegColorYCbCr},        {kSof0, 8, 3, true, 3, JpegColorUnknown},
    };
    for (const auto& test : cases) {
        JpegWriter writer({test.marker, test.precision, 1, 1, std::vector<Factors>(test.components)});
        if (test.adobe != kNone) writer.Adobe(test.adobe);
        if (test.jfif) writer.Jfif();
        CJpegDecoder decoder;
        // The status is not checked, as this is about the colour space that the decoder has stored
        // and not about the picture.
        DecodeJpeg(decoder, writer.Headers().SequentialScan().End(), kPlanar);
        EXPECT_EQ(decoder.m_jpegColor, test.color) << "case " << &test - cases;
    }
}

TEST(JpegSegments, ClassifiesTheSampling) {
    // A single component counts as 4:4:4 whatever its factors. With more, the chroma components
    // must agree with each other, and a fourth must have the factors of the first: 2x1 there gives
    // 4:2:2, the default gives Other.
    const std::pair<std::vector<Factors>, JpegSampling> cases[] = {
        {{{2, 2}}, JpegSampling444},
        {{{2, 2}, {}}, JpegSamplingOther},
        {{{1, 2}, {}, {}}, JpegSampling440},
        {{{2, 2}, {}, {}}, JpegSampling420},
        {{{2, 2}, {}, {2, 2}}, JpegSamplingOther},
        {{{4, 1}, {}, {}}, JpegSamplingOther},
        {{{2, 1}, {}, {}, {2, 1}}, JpegSampling422},
        {{{2, 1}, {}, {}, {}}, JpegSamplingOther},
    };
    for (const auto& test : cases) {
        CJpegDecoder decoder;
        // The stream ends after the frame header, so the sampling must be settled without a scan.
        DecodeJpeg(decoder, JpegWriter({.components = test.first}).FrameHeader().End(), kPlanar);
        EXPECT_EQ(decoder.m_sampling, test.second) << "case " << &test - cases;
    }
}

}  // namespace
