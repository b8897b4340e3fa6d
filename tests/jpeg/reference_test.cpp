// The decoder against libjpeg-turbo, on real photographs.
#include <turbojpeg.h>

#include <memory>

#include "platform/primitives/cpu_dispatch.h"
#include "tests/jpeg/comparison.h"

namespace {

// Decodes the same JPEG streams with DecodeJpeg and with the TurboJPEG API and bounds the
// difference between samples. Reference wraps the library: its constructor reads the header, and
// Planes or Picture then decodes the kept stream, as separate component planes or as packed
// pixels. The fixture loads the files and unpacks our results, so a test picks matching settings
// on both sides and a tolerance. The last test turns this round and lets the library judge streams
// made by JpegWriter.
class Reference {
public:
    // The handle is already open here, since the members are initialised before the body runs. The
    // sizes and the sampling must be known before Planes or Picture is called, because both size
    // their buffers from them.
    explicit Reference(const Bytes& stream) : m_stream(stream) {
        int colorSpace;
        EXPECT_EQ(tjDecompressHeader3(m_handle.get(), stream.data(), stream.size(), &m_width, &m_height, &m_sampling,
                                      &colorSpace),
                  0);
    }

    // Only as much of each as the image covers.
    std::vector<SamplePlane> Planes() const {
        std::vector<SamplePlane> planes(m_sampling == TJSAMP_GRAY ? 1 : 3);
        uint8_t* starts[3] = {};
        for (int c = 0; c < std::ssize(planes); ++c) {
            // The library rounds a plane up to whole sampling units. In 4:2:0 a width of 35 gives
            // 36 for luma and 18 for chroma.
            const int width = tjPlaneWidth(c, m_width, m_sampling), height = tjPlaneHeight(c, m_height, m_sampling);
            planes[c] = {width, height, 1, Bytes(width * height)};
            starts[c] = planes[c].bytes.data();
        }
        // Zero width and height ask for no scaling, and null strides for rows packed at the
        // plane's width, which is how the buffers above were sized.
        EXPECT_EQ(tjDecompressToYUVPlanes(m_handle.get(), m_stream.data(), m_stream.size(), starts, 0, nullptr, 0,
                                          TJFLAG_ACCURATEDCT),
                  0);
        return planes;
    }

    // The library is not told a scale. It takes the largest one whose result fits the size asked
    // for, and its scaled sizes round up: 35 pixels at a half are 18, so asking for 17 would
    // select a smaller scale.
    SamplePlane Picture(int format, int divisor = 1, int flags = 0) const {
        const int width = DivideUp(m_width, divisor), height = DivideUp(m_height, divisor);
        // The plane's width counts bytes, not pixels, so the comparison goes over the channels one
        // by one.
        SamplePlane picture = {width * tjPixelSize[format], height, 1, Bytes(width * tjPixelSize[format] * height)};
        EXPECT_EQ(tjDecompress2(m_handle.get(), m_stream.data(), m_stream.size(), picture.bytes.data(), width, 0,
                                height, format, TJFLAG_ACCURATEDCT | flags),
                  0);
        return picture;
    }

private:
    // A tjhandle is a void pointer, so unique_ptr<void> can own it, but it needs the deleter's
    // type spelled out.
    std::unique_ptr<void, int (*)(tjhandle)> m_handle = {tjInitDecompress(), tjDestroy};
    Bytes m_stream;
    int m_width = 0, m_height = 0, m_sampling = 0;
};

class JpegReference : public testing::Test {
protected:
    JpegReference() { InitCpuDispatch(); }

    static Bytes Load(const std::string& name) {
        if (name.starts_with("flower")) return ReadWholeFile("/usr/share/libjxl-testdata/jxl/flower/" + name + ".jpg");
        return ReadMedia(name + ".jpg");
    }

    // A request that is not planar has its packed picture in the first plane. If there is no
    // plane, at() throws and so ends the test.
    static SamplePlane Decode(const Bytes& stream, const JpegRequest& request) {
        const JpegResult result = DecodeJpeg(stream, request);
        EXPECT_EQ(result.status, JpegOk);
        return result.planes.at(0);
    }

    // The sizes are compared as well, because a walk over our samples would not notice that theirs
    // has more.
    static int Difference(const SamplePlane& ours, const SamplePlane& theirs) {
        EXPECT_EQ(ours.bytes.size(), theirs.bytes.size());
        return LargestError(ours, [&](int x, int y) { return theirs.At(x, y); });
    }
};

TEST_F(JpegReference, PlanesAgreeWithinTheToleranceOfTheInverseDct) {
    for (const char* name : {"444",
                             "422",
                             "420",
                             "440",
                             "411",
                             "gray",
                             "420_finest",
                             "420_wide_tables",
                             "422_restart_rows",
                             "420_restart_7",
                             "separate_scans",
                             "progressive",
                             "progressive_finest",
                             "progressive_restart",
                             "progressive_wide_tables",
                             "progressive_split_dc",
                             "progressive_high_first",
                             "progressive_coarse_dc",
                             "flower.png.im_q85_420_R13B",
                             "flower.png.im_q85_420_progr",
                             "flower_cropped",
                             "flower_small.q85_420_non_interleaved",
                             "flower_small.q85_444_non_interleaved"}) {
        const Bytes stream = Load(name);
        const std::vector<SamplePlane> expected = Reference(stream).Planes();
        for (const bool adaptive : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << (adaptive ? ", adaptive" : ""));
            const JpegResult result = DecodeJpeg(stream, {.planar = true, .adaptive = adaptive});
            ASSERT_EQ(result.status, JpegOk);
            ASSERT_EQ(result.planes.size(), expected.size());
            for (size_t c = 0; c < expected.size(); ++c) {
                // Theirs may have a line of padding, ours has columns of it.
                SamplePlane theirs = expected[c];
                ASSERT_LE(theirs.height - result.planes[c].height, 1);
                theirs.height = result.planes[c].height;
                // Theirs is walked and ours is looked up, so our padding columns stay out of the
                // comparison. The height was cut above so that no line is asked for that we lack.
                EXPECT_LE(LargestError(theirs, [&](int x, int y) { return result.planes[c].At(x, y); }), 1);
            }
        }
    }
}

// The two decoders do not interpolate chroma alike for each sampling. For 4:4:0 the library is
// told to repeat samples instead of smoothing them, which is what matches our output.
TEST_F(JpegReference, PicturesAgreeWhereTheFiltersDo) {
    const struct {
        const char* name;
        int flags = 0;
        bool halvedBothWays = false;
    } cases[] = {
        {"444"},
        {"422"},
        {"411"},
        {"rgb"},
        {"gray"},
        {"440", TJFLAG_FASTUPSAMPLE},
        {"420", 0, true},
        {"separate_scans", 0, true},
        {"progressive", 0, true},
        {"flower.png.im_q85_444_1x2"},
    };
    for (const auto& [name, flags, halvedBothWays] : cases) {
        const Bytes stream = Load(name);
        const SamplePlane theirs = Reference(stream).Picture(TJPF_BGR, 1, flags);
        const SamplePlane ours = Decode(stream, {.color = JpegColorBgr});
        // We do not look into the next MCU row for the line below.
        const bool skipsLastLines = halvedBothWays;
        const auto expected = [&](int x, int y) {
            return skipsLastLines && y % 16 == 15 ? ours.At(x, y) : theirs.At(x, y);
        };
        EXPECT_LE(LargestError(ours, expected), 3) << name;
        // This looser bound covers the lines left out above too, so they may differ but not be
        // garbage.
        EXPECT_LE(Difference(ours, theirs), 24) << name;
    }
}

TEST_F(JpegReference, ReducedSizesAgree) {
    for (const char* name : {"444", "420", "411", "separate_scans", "progressive"}) {
        const Bytes stream = Load(name);
        for (const JpegDctScale scale : {JpegDctScaleHalf, JpegDctScaleQuarter, JpegDctScaleEighth}) {
            const SamplePlane ours = Decode(stream, {.color = JpegColorRgb, .scale = scale});
            // The shift turns the scale into a divisor of 2, 4 or 8, which relies on the three
            // enumerators being 1, 2 and 3.
            EXPECT_LE(Difference(ours, Reference(stream).Picture(TJPF_RGB, 1 << scale)), 3) << name << " " << scale;
        }
    }
}

TEST_F(JpegReference, FourComponentsAgree) {
    // Adobe transform 0 stores CMYK as it is, while 2 stores YCCK, which has to be converted
    // first.
    for (const int transform : {0, 2}) {
        const Bytes stream =
            JpegWriter({.components = {{}, {}, {}, {}}}).Adobe(transform).Headers().SequentialScan().End();
        EXPECT_LE(Difference(Decode(stream, {.color = JpegColorCmyk}), Reference(stream).Picture(TJPF_CMYK)), 3);
    }
}

// The other tests rely on the writer, so it must not share a mistake with the decoder.
TEST_F(JpegReference, ReadsWhatOurTestWriterWrites) {
    JpegWriter interleaved({.width = 34, .height = 18, .components = {{2, 2}, {}, {}}});
    // The calls write into the interleaved writer itself and the second writer starts as a copy,
    // so both streams have the same headers and restart interval.
    JpegWriter separate = interleaved.Headers().RestartInterval(2);
    // The size is no multiple of the 16 by 16 MCU. The interleaved scan codes 3 by 2 whole MCUs,
    // or 24 luma blocks, but a luma scan on its own codes just the 5 by 3 blocks that the image
    // touches.
    for (const Bytes& stream : {interleaved.SequentialScan().End(),
                                separate.SequentialScan({0}).SequentialScan({2}).SequentialScan({1}).End()}) {
        EXPECT_TRUE(ShowsTestPicture({JpegOk, Reference(stream).Planes()}, 8, 1));
    }
}

}  // namespace
