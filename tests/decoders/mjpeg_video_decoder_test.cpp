// The Motion-JPEG object as a host sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/support/decoder_module.h"
#include "tests/support/jpeg_writer.h"

namespace {

// Both sizes leave a remainder of 3 when divided by 8 and of 11 when divided by 16, so the right
// and bottom edges cut through blocks.
constexpr int kWidth = 331;
constexpr int kHeight = 203;

class MjpegVideo : public testing::Test {
protected:
    void Init(int width, int height) {
        const VideoInitDesc size = {width, height};
        EXPECT_EQ(decoder->Init(&size), S_OK);
    }

    // `frame.color` is both input and output: it asks for a colour, and the decoder replaces it
    // with the one delivered. It therefore has to be set again before each call.
    HRESULT Decode(const Bytes& stream, int color) {
        frame.color = color;
        return decoder->Decode(stream.data(), static_cast<int>(stream.size()), &frame);
    }

    Bytes Pixels() const { return {frame.plane[0], frame.plane[0] + frame.pitch[0] * frame.height[0]}; }

    // Against libjpeg-turbo's picture, after `map` on each of its samples.
    double Psnr(const std::string& name, double (*map)(double) = nullptr) const {
        const Bytes file = ReadMedia(name + ".ppm");
        // The samples are the last bytes of the file, so counting from its end skips the text
        // header without parsing it.
        const Bytes rgb = Slice(file, file.size() - 3 * kWidth * kHeight);
        // Rows have no padding, so the pitch gives the size of a pixel: 993 / 331 = 3 bytes, or
        // 1324 / 331 = 4.
        const int pixelBytes = frame.pitch[0] / kWidth;
        double sum = 0;
        for (size_t i = 0; i < rgb.size(); ++i) {
            // The reference is in the order R, G, B and the frame in B, G, R. With four-byte
            // pixels, i = 3 is the red of the second pixel, at 1 * 4 + 2 - 0 = 6. The fourth byte
            // is never compared.
            sum += std::pow(frame.plane[0][i / 3 * pixelBytes + 2 - i % 3] - (map ? map(rgb[i]) : rgb[i]), 2);
        }
        // 50 dB stands for a mean squared error of about 0.65, and 44 dB for about 2.6. Identical
        // pictures give infinity, which passes every threshold.
        return 10 * std::log10(255.0 * 255 * static_cast<double>(rgb.size()) / sum);
    }

    ComPtr<IMjpegVideoDecoder> decoder = NEW_DECODER(CreateVideoDecoder_mjpeg);
    FrameDesc frame = {};
};

// The frames follow each other without a Close or a new Init, so state left by one kind of frame
// would show up in the next.
TEST_F(MjpegVideo, DecodesFramesOfEveryKindOnOneObject) {
    Init(kWidth, kHeight);
    for (const std::string name : {"444", "progressive", "422", "rgb", "420", "progressive_restart", "411",
                                   "420_finest", "separate_scans", "422_restart_rows", "progressive_split_dc"}) {
        ASSERT_EQ(Decode(ReadMedia(name + ".jpg"), FrameColorRGB24), S_OK) << name;
        EXPECT_GT(Psnr(name), 50) << name;
    }
}

TEST_F(MjpegVideo, DescribesThePictureInTheColourItDelivers) {
    Init(kWidth, kHeight);
    // Each row holds the colour asked for, the one delivered and its bytes per pixel. A request
    // for YV12 is met with RGB24.
    const int cases[][3] = {{FrameColorNone, FrameColorRGB24, 3},
                            {FrameColorRGB32, FrameColorRGB32, 4},
                            {FrameColorYV12, FrameColorRGB24, 3}};
    for (const auto& [asked, delivered, pixelBytes] : cases) {
        // The pattern shows which fields the decoder writes. The second one must keep its
        // 0x11111111, while the unused planes, pitches and sizes must come back as 0, since
        // `expected` leaves them out.
        std::memset(&frame, 0x11, sizeof frame);
        ASSERT_EQ(Decode(ReadMedia("420.jpg"), asked), S_OK);
        const FrameDesc expected = {delivered, 0x11111111, {frame.plane[0]}, {kWidth * pixelBytes},
                                    {kWidth},  {kHeight}};
        EXPECT_EQ(std::memcmp(&frame, &expected, sizeof frame), 0) << asked;
        EXPECT_EQ(decoder->Close(), S_OK);  // The next frame makes a new picture.
    }
}

TEST_F(MjpegVideo, Gives32BitsInVideoRangeFromYCbCrAndUnchangedFromRgb) {
    Init(kWidth, kHeight);
    const auto isOpaque = [this] {
        const Bytes pixels = Pixels();
        for (size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] != 255) return false;
        }
        return true;
    };
    ASSERT_EQ(Decode(ReadMedia("444.jpg"), FrameColorRGB32), S_OK);
    // The map stretches 16..235 to 0..255 and clamps the rest: 16 becomes 0, 126 becomes about 128
    // and 235 becomes 255. A frame coded as RGB, below, is compared without it.
    EXPECT_GT(Psnr("444", [](double full) { return std::clamp((full - 16) * 255 / 219, 0.0, 255.0); }), 44);
    EXPECT_TRUE(isOpaque());

    ASSERT_EQ(Decode(ReadMedia("rgb.jpg"), FrameColorRGB32), S_OK);
    EXPECT_GT(Psnr("rgb"), 55);
    EXPECT_TRUE(isOpaque());
}

TEST_F(MjpegVideo, RepeatsTablesOfAnEarlierFrame) {
    Init(kWidth, kHeight);
    const Bytes stream = ReadMedia("420_finest.jpg");
    ASSERT_EQ(Decode(stream, FrameColorRGB24), S_OK);
    const Bytes first = Pixels();
    decoder->Close();
    // The stream now carries neither Huffman nor quantization tables, so the decoder must still
    // hold those of the first frame, even across Close. `first` is a copy and does not depend on
    // the picture that Close gives up.
    ASSERT_EQ(Decode(WithoutSegments(WithoutSegments(stream, kDht), kDqt), FrameColorRGB24), S_OK);
    EXPECT_EQ(Pixels(), first);
}

TEST_F(MjpegVideo, GivesDeepRgbFramesSixteenBitSamples) {
    Init(35, 19);
    const std::tuple<Bytes, int, int> cases[] = {
        {JpegWriter({kSof1, 12}).Adobe(0).Headers().SequentialScan().End(), 12, 1},
        {JpegWriter({kSof3, 16}).Adobe(0).Headers().LosslessScan({}, 6).End(), 16, 0},
    };
    for (const auto& [stream, precision, tolerance] : cases) {
        ASSERT_EQ(Decode(stream, FrameColorRGB24), S_OK);
        // Three samples of two bytes make a pixel of six bytes, although plain RGB24 was asked
        // for.
        ASSERT_EQ(frame.pitch[0], 6 * 35);
        const auto* samples = reinterpret_cast<const uint16_t*>(frame.plane[0]);
        for (int i = 0; i < 3 * 35 * 19; ++i) {
            // Samples lie in the order B, G, R. For i = 106 the pixel is 35, so x = 0 and y = 1,
            // and the component is 2 - 1 = 1. Only the lossless scan has to match exactly.
            ASSERT_NEAR(samples[i], TestSample(2 - i % 3, i / 3 % 35, i / 3 / 35, precision), tolerance);
        }
    }
}

TEST_F(MjpegVideo, ReportsWhatItCannotDeliverAndGoesOn) {
    const auto sequential = [](const FramePlan& plan, int adobe) {
        return JpegWriter(plan).Adobe(adobe).Headers().SequentialScan().End();
    };
    const Bytes good = sequential({}, 1);
    EXPECT_EQ(Decode(good, FrameColorNone), E_FAIL) << "before Init";
    Init(35, 19);

    // `colorAfter` defaults to the colour asked for, meaning that the frame was left alone. The
    // cases that name RGB24 fail with the delivered colour already set, but still without a plane.
    const struct {
        const char* what;
        Bytes stream;
        HRESULT result;
        int asked = FrameColorNone;
        int colorAfter = asked;
    } cases[] = {
        {"another size", sequential({.width = 36}, 1), E_FAIL},
        {"grey", sequential({.components = {{}}}, 0), E_FAIL},
        {"four components", sequential({.components = {{}, {}, {}, {}}}, 1), E_FAIL},
        {"unknown colours", sequential({}, 3), E_FAIL},
        {"YCCK of three components", sequential({}, 2), E_FAIL},
        {"12-bit RGB with alpha", sequential({kSof1, 12}, 0), E_FAIL, FrameColorRGB32},
        {"12-bit YCbCr", sequential({kSof1, 12}, 1), -2, FrameColorNone, FrameColorRGB24},
        {"7-bit lossless", JpegWriter({kSof3, 7}).Adobe(0).Headers().LosslessScan().End(), -3, FrameColorNone,
         FrameColorRGB24},
        {"nothing", {}, -4},
        {"no end", Slice(good, 0, good.size() - 2), -4, FrameColorNone, FrameColorRGB24},
        {"tables alone", JpegWriter({}).QuantTable(1).End(), -7},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        frame = {};
        EXPECT_EQ(Decode(test.stream, test.asked), test.result);
        EXPECT_EQ(frame.color, test.colorAfter);
        EXPECT_EQ(frame.plane[0], nullptr);
        // A good frame after each failure shows that the failure left nothing behind that stops
        // the object.
        EXPECT_EQ(Decode(good, FrameColorRGB24), S_OK);
    }
    EXPECT_EQ(decoder->Decode(good.data(), -1, &frame), -4);

    // At three bytes a pixel this picture would need 12,884,508,675 bytes, more than 32 bits can
    // count. The size matches Init, so the frame is not refused for that and must end in the
    // out-of-memory result. The scan data is borrowed from the small frame.
    Init(65535, 65535);
    const Bytes huge =
        JpegWriter({.width = 65535, .height = 65535}).Headers().Raw(Slice(good, FindMarkers(good, kSos)[0])).End();
    EXPECT_EQ(Decode(huge, FrameColorRGB24), -6);
}

}  // namespace
