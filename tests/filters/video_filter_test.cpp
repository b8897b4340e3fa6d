/*
 * Connects the video filter to a source pin and a sink or grabber, pushes MPEG pictures into it
 * and compares what comes out with reference pictures. The first tests cover the types that each
 * side accepts and the pictures in each output format. The later ones share a fixture that pushes
 * one unit at a time, so that they can change the output type or the flags between two samples.
 * Order counts there: Start connects the pins and pushes the first unit, which gives no output,
 * and a later push gives the picture of the unit before it.
 */
#include <climits>

#include "tests/filters/graph.h"
#include "tests/filters/streams.h"

namespace {

// The subtype is held by reference, so a Format has to be made from a GUID that outlives it.
struct Format {
    const GUID& subtype;
    FrameColor color;
    WORD bitCount;
    bool IsRgb() const { return color != FrameColorYV12 && color != FrameColorYUY2; }
    Type At(LONG width, LONG height, REFGUID block = FORMAT_VideoInfo) const {
        return VideoType(subtype, width, height, bitCount, 0, block);
    }
};
const Format kYv12 = {MEDIASUBTYPE_YV12, FrameColorYV12, 12};
const Format kYuy2 = {MEDIASUBTYPE_YUY2, FrameColorYUY2, 16};
const Format kRgb32 = {MEDIASUBTYPE_RGB32, FrameColorRGB32, 32};
// Read in the same way as RGB32; only the subtype differs.
const Format kArgb32 = {MEDIASUBTYPE_ARGB32, FrameColorRGB32, 32};
const Format kRgb24 = {MEDIASUBTYPE_RGB24, FrameColorRGB24, 24};
const Format kRgb565 = {MEDIASUBTYPE_RGB565, FrameColorRGB565, 16};
const Format kRgb555 = {MEDIASUBTYPE_RGB555, FrameColorRGB555, 16};
const Format kFormats[] = {kYv12, kYuy2, kRgb32, kArgb32, kRgb24, kRgb565, kRgb555};

// Reads a sample as a renderer would that has agreed on that width and height.
std::string SampleMismatch(Sample sample, const Format& format, int width, int height, const YuvPicture& reference) {
    const int rows = std::abs(height);
    FrameDesc frame{};
    frame.color = format.color;
    frame.plane[0] = sample.bytes.data();
    // RGB rows are padded to a multiple of 4 bytes: 350 pixels of RGB24 take 1050 bytes and get a
    // pitch of 1052. For YV12 the division comes first, 12 / 8 = 1, which gives the pitch of the
    // luma plane alone.
    frame.pitch[0] = format.IsRgb() ? (width * format.bitCount / 8 + 3) & ~3 : width * (format.bitCount / 8);
    if (std::ssize(sample.bytes) < width * rows * format.bitCount / 8) return "the sample is too short";
    if (format.color == FrameColorYV12) {
        frame.pitch[1] = frame.pitch[2] = width / 2;
        frame.plane[1] = frame.plane[0] + width * rows;
        frame.plane[2] = frame.plane[1] + width / 2 * rows / 2;
    } else if (format.IsRgb() && height > 0) {
        // A positive height puts the bottom row first in memory, so reading starts at the last row
        // and goes backwards. The YUV formats ignore the sign.
        frame.plane[0] += (rows - 1) * frame.pitch[0];
        frame.pitch[0] = -frame.pitch[0];
    }
    return PictureMismatch(frame, reference);
}

// Types that no picture can be written in.
std::vector<Type> UnusableOutputTypes() {
    // Blocks of 87 and 111 bytes are one byte short of a VIDEOINFOHEADER and a VIDEOINFOHEADER2. A
    // row of 1 << 29 pixels at 4 bytes each takes 2^31 bytes, one more than the largest int.
    const Type good = kRgb32.At(352, 240);
    return {VideoType(MEDIASUBTYPE_UYVY, 352, 240, 16),
            good.WithBlockSize(87),
            good.WithBlockSize(0),
            good.WithNullBlock(),
            good.WithFormatType(FORMAT_None),
            kRgb32.At(352, 240, FORMAT_VideoInfo2).WithBlockSize(111),
            kYv12.At(0, 240),
            kRgb24.At(-352, 240),
            kRgb32.At(1 << 29, 240),
            kYuy2.At(INT_MAX, 240)};
}

TEST(VideoFilter, TakesMpegVideoThatStatesItsSize) {
    const Type good = VideoType(kMpeg, 352, 240);
    // The good type comes again at the end to show that the refusals before it leave nothing
    // behind.
    const std::pair<Type, HRESULT> cases[] = {
        {good, S_OK},
        {VideoType(kMpg1, 1, 4095).WithBlockSize(5000), S_OK},
        {VideoType(MEDIASUBTYPE_MPEG1Payload, 352, 240), VFW_E_TYPE_NOT_ACCEPTED},
        {Type(MEDIATYPE_Audio, kMpeg, FORMAT_VideoInfo, good.Block()), VFW_E_TYPE_NOT_ACCEPTED},
        {good.WithFormatType(FORMAT_MPEGVideo), E_UNEXPECTED},
        {good.WithBlockSize(87), E_UNEXPECTED},
        {good.WithBlockSize(0), E_UNEXPECTED},
        {good.WithNullBlock(), E_UNEXPECTED},
        {VideoType(kMpeg, 0, 240), E_UNEXPECTED},
        {VideoType(kMpeg, INT_MAX, INT_MIN), E_UNEXPECTED},
        {good, S_OK},
    };
    Rig rig(kVideoFilter);
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const auto& [type, result] = test;
        // The query checks less than the connection does: it still says S_OK to the types that
        // ReceiveConnection then turns down with E_UNEXPECTED.
        EXPECT_EQ(rig.input->QueryAccept(type.Get()), result == VFW_E_TYPE_NOT_ACCEPTED ? S_FALSE : S_OK);
        EXPECT_EQ(rig.input->ReceiveConnection(&rig.source, type.Get()), result);
        EXPECT_EQ(ProposedTypes(rig.output.Get()).size(), result == S_OK ? 12u : 0u);
        rig.input->Disconnect();
    }
}

TEST(VideoFilter, ProposesTwelveTypesOfTheInputsSize) {
    using Masks = std::vector<DWORD>;
    const Masks full = {0xFF0000, 0xFF00, 0xFF};
    // Bytes in a row of 350 pixels: YV12 rounds up to 352 pixels, 352 * 12 / 8 = 528, and RGB24
    // goes from 1050 to 1052. Times 238 rows, this is the image size.
    const std::tuple<Format, DWORD, int, Masks> expected[] = {
        {kYv12, 0x32315659, 528, {}}, {kYuy2, 0x32595559, 700, {}},
        {kRgb32, BI_RGB, 1400, {}},   {kRgb32, BI_BITFIELDS, 1400, full},
        {kArgb32, BI_RGB, 1400, {}},  {kArgb32, BI_BITFIELDS, 1400, full},
        {kRgb24, BI_RGB, 1052, {}},   {kRgb24, BI_BITFIELDS, 1052, full},
        {kRgb565, BI_RGB, 700, {}},   {kRgb565, BI_BITFIELDS, 700, {0xF800, 0x07E0, 0x001F}},
        {kRgb555, BI_RGB, 700, {}},   {kRgb555, BI_BITFIELDS, 700, {0x7C00, 0x03E0, 0x001F}},
    };
    Rig rig(kVideoFilter);
    ASSERT_EQ(rig.ConnectInput(VideoType(kMpeg, 350, 238)), S_OK);
    const std::vector<Type> types = ProposedTypes(rig.output.Get());
    ASSERT_EQ(types.size(), std::size(expected));
    for (size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [format, compression, rowBytes, masks] = expected[i];
        const DWORD size = rowBytes * 238;
        VIDEOINFO block{};
        block.AvgTimePerFrame = kFrameTime;
        block.bmiHeader = {40, 350, 238, 1, format.bitCount, compression, size, 0, 0, 0, 0};
        std::copy(masks.begin(), masks.end(), block.dwBitMasks);
        const auto* const bytes = reinterpret_cast<const BYTE*>(&block);
        // Only the BI_BITFIELDS types have three masks after the 88 bytes of the header, so a
        // block is 88 or 100 bytes long.
        EXPECT_EQ(types[i].Block(), Bytes(bytes, bytes + 88 + 4 * masks.size()));

        const AM_MEDIA_TYPE& type = *types[i].Get();
        EXPECT_TRUE(type.majortype == MEDIATYPE_Video && type.subtype == format.subtype &&
                    type.formattype == FORMAT_VideoInfo);
        EXPECT_TRUE(type.bFixedSizeSamples && !type.bTemporalCompression && type.lSampleSize == size);
    }
}

TEST(VideoFilter, RefusesOutputTypesThatItCannotFill) {
    Rig rig(kVideoFilter);
    ASSERT_EQ(rig.ConnectInput(VideoStream().type), S_OK);
    std::vector<Type> types = UnusableOutputTypes();
    // Refused at connection only: the same kind of block is followed when it comes attached to an
    // output sample.
    types.push_back(kRgb32.At(352, 240, FORMAT_VideoInfo2));
    for (const Type& type : types) {
        SCOPED_TRACE(&type - types.data());
        EXPECT_EQ(rig.output->QueryAccept(type.Get()), S_FALSE);
        EXPECT_EQ(rig.ConnectOutput(type), VFW_E_TYPE_NOT_ACCEPTED);
    }
    // No buffer has these sizes.
    for (const Type& type :
         {kRgb32.At(352, 0), kRgb32.At(352, INT_MIN), VideoType(MEDIASUBTYPE_YV12, INT_MAX, INT_MAX, 0xFFFF),
          VideoType(MEDIASUBTYPE_RGB32, 352, 240, 32, 0x80000000)}) {
        EXPECT_EQ(rig.ConnectOutput(type), E_FAIL);
    }
}

TEST(VideoFilter, DeliversLibmpeg2sPicturesInEveryFormat) {
    for (const char* name : {"352x240_ip.m1v", "350x238_ipb.m1v"}) {
        const Clip clip = LoadClip(name);
        const Stream stream = StreamOf(clip);
        for (const Format& format : kFormats) {
            SCOPED_TRACE(testing::Message() << name << " format " << &format - kFormats);
            Rig rig(kVideoFilter);
            rig.StartWithGrabber(stream.type, format.subtype);
            stream.PushAll(rig.source);
            rig.graph.Finish();

            const std::vector<Sample>& samples = rig.graph.grabbed;
            // Up to two pictures may be missing at the end. Samples are compared by index, so a
            // picture lost earlier would shift the rest and show as a mismatch.
            ASSERT_GE(samples.size() + 2, clip.pictures.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                EXPECT_EQ(SampleMismatch(samples[i], format, clip.width, clip.height, clip.pictures.at(i)), "") << i;
            }
        }
    }
}

// A small clip whose pictures come out one for each sample, but for the first.
class VideoStreaming : public testing::Test {
protected:
    HRESULT PushNext(Sample sample = {}) {
        // The bytes are replaced, so callers pass a sample only for its times and flags. Pushing
        // more units than the clip has throws.
        sample.bytes = m_stream.units.at(m_pushed++);
        return m_rig.source.Push(sample);
    }
    void Start(const Type& output) {
        m_rig.Start(m_stream.type, output);
        EXPECT_EQ(PushNext(), S_OK);
        EXPECT_TRUE(m_samples.empty());
    }
    std::string NextPictureMismatch(const Format& format, int width, int height) {
        m_samples.clear();
        if (PushNext() != S_OK || m_samples.size() != 1) return "no picture";
        // m_pushed already counts the unit just pushed, and the picture is one behind it: after
        // the second push this is picture 0. Pictures that were dropped on the way count too.
        return SampleMismatch(m_samples[0], format, width, height, m_clip.pictures[m_pushed - 2]);
    }

    // The order of these members matters: the stream is cut from the clip, and m_samples refers
    // into the rig.
    const Clip m_clip = LoadClip("350x238_ip.m1v");
    const Stream m_stream = StreamOf(m_clip);
    Rig m_rig{kVideoFilter};
    std::vector<Sample>& m_samples = m_rig.sink.samples;
    size_t m_pushed = 0;
};

TEST_F(VideoStreaming, NegativeHeightAtConnectionMeansTopDown) {
    for (const Format& format : kFormats) {
        SCOPED_TRACE(&format - kFormats);
        Start(format.At(350, -238));
        EXPECT_EQ(NextPictureMismatch(format, 350, -238), "");

        // Connecting the input again starts a new decoder.
        m_rig.graph.control->Stop();
        for (IPin* pin :
             std::initializer_list<IPin*>{&m_rig.source, m_rig.input.Get(), m_rig.output.Get(), &m_rig.sink}) {
            pin->Disconnect();
        }
        m_samples.clear();
        // The new decoder knows nothing of the stream, so it has to start from the first unit
        // again.
        m_pushed = 0;
    }
}

TEST_F(VideoStreaming, FollowsTypesAttachedToOutputSamples) {
    // The largest type comes first: none of those below needs more than its 512 * 238 * 4 = 487424
    // bytes.
    Start(kRgb32.At(512, 238));
    const std::tuple<Format, int, int, GUID> changes[] = {
        {kRgb24, 350, -238, FORMAT_VideoInfo},  {kRgb24, 351, 238, FORMAT_VideoInfo2},
        {kArgb32, 512, -238, FORMAT_VideoInfo}, {kYv12, 384, -238, FORMAT_MPEG2Video},
        {kRgb565, 351, 238, FORMAT_VideoInfo},  {kYuy2, 352, 238, FORMAT_VideoInfo2},
    };
    for (const auto& [format, width, height, block] : changes) {
        m_rig.allocator.attachToNext = format.At(width, height, block);
        EXPECT_EQ(NextPictureMismatch(format, width, height), "");
        // The type is set once for two pictures, since the new layout has to hold for the
        // following sample too.
        EXPECT_EQ(NextPictureMismatch(format, width, height), "");
    }
}

TEST_F(VideoStreaming, DropsPicturesUntilAnAttachedTypeIsAccepted) {
    Start(kRgb32.At(350, 238));
    for (const Type& type : UnusableOutputTypes()) {
        m_rig.allocator.attachToNext = type;
        EXPECT_EQ(PushNext(), S_OK);
    }
    // The refusal still holds, so the filter does not fall back on the type it was connected with.
    EXPECT_EQ(PushNext(), S_OK);
    EXPECT_TRUE(m_samples.empty());
    m_rig.allocator.attachToNext = kRgb24.At(350, 238);
    // The dropped pictures were decoded all the same: this is the 13th unit, so it has to give
    // picture 11.
    EXPECT_EQ(NextPictureMismatch(kRgb24, 350, 238), "");
}

TEST_F(VideoStreaming, WritesOnlyTheWholeRowsThatFit) {
    constexpr int kPitch = 100 * 4;
    // The image size is 4200 bytes, ten and a half rows, although the type states 238 rows.
    Start(VideoType(MEDIASUBTYPE_RGB32, 100, 238, 32, kPitch * 10 + kPitch / 2));
    ASSERT_EQ(PushNext(), S_OK);
    const Bytes& bytes = m_samples.at(0).bytes;
    // The last byte of the tenth row is written, and the half row after it is left alone.
    EXPECT_EQ(bytes.at(kPitch * 10 - 1), 255);
    EXPECT_EQ(Slice(bytes, kPitch * 10), Bytes(kPitch / 2, RiggedAllocator::kUnwritten));

    // A row of (1 << 29) - 1 pixels takes 2^31 - 4 bytes, which an int just holds, so this type is
    // accepted where 1 << 29 is not. No whole row fits into the buffer, and the sample is
    // delivered unwritten.
    for (const Type& vast : {kRgb32.At((1 << 29) - 1, INT_MIN), kYv12.At(INT_MAX, INT_MAX)}) {
        m_rig.allocator.attachToNext = vast;
        ASSERT_EQ(PushNext(), S_OK);
        EXPECT_EQ(m_samples.back().bytes, Bytes(kPitch * 10 + kPitch / 2, RiggedAllocator::kUnwritten));
    }
}

TEST_F(VideoStreaming, DecodesPrerollWithoutDeliveringIt) {
    Start(kYv12.At(350, 238));
    EXPECT_EQ(PushNext({.preroll = true}), S_OK);
    EXPECT_EQ(PushNext({.preroll = true}), S_OK);
    EXPECT_TRUE(m_samples.empty());
    // The fourth unit has to give picture 2, which shows that the two preroll units went through
    // the decoder.
    EXPECT_EQ(NextPictureMismatch(kYv12, 350, 238), "");
}

TEST_F(VideoStreaming, KeepsTheInputsTimesAndFlags) {
    Start(kYv12.At(350, 238));
    const Sample inputs[] = {{.start = 10, .stop = 20, .discontinuity = true, .syncPoint = true}, {.start = -30}, {}};
    for (const Sample& input : inputs) {
        ASSERT_EQ(PushNext(input), S_OK);
        // The output carries the times and flags of the unit just pushed, though its picture
        // belongs to the unit before.
        const Sample& output = m_samples.back();
        EXPECT_EQ(std::tie(output.start, output.stop, output.discontinuity, output.syncPoint),
                  std::tie(input.start, input.stop, input.discontinuity, input.syncPoint));
    }
    // The last input was no sync point, and the buffer for it was requested with that flag.
    EXPECT_EQ(m_rig.allocator.lastFlags, DWORD{AM_GBF_NOTASYNCPOINT});

    // A failure in the sink has to come back through the filter to whoever pushed the sample.
    m_rig.sink.onReceive = [](IMediaSample*) { return E_ABORT; };
    EXPECT_EQ(PushNext(), E_ABORT);
}

}  // namespace
