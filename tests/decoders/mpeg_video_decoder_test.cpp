#include <algorithm>
#include <array>

#include "tests/decoders/mpeg_hosts.h"

namespace {

constexpr size_t kMaxBacklog = 16 << 20;
constexpr uint8_t kPictureCode = 0x00;

// The intra picture that a clip starts with, as a stream of its own.
Bytes FirstPicture(const Clip& clip) {
    return Join({SplitIntoPictures(clip.stream)[0], kSequenceEnd});
}

TEST(MpegVideo, GivesLibmpeg2sPicturesInDisplayOrder) {
    for (const char* name : {"352x240_ip.m1v", "352x240_ipb.m1v", "350x238_ip.m1v", "350x238_ipb.m1v"}) {
        const Clip clip = LoadClip(name);
        EXPECT_TRUE(Matches(VideoHost(clip).Play({clip.stream}), clip.pictures)) << name;
    }
}

TEST(MpegVideo, GivesTheSamePicturesForRunsOfAnyLength) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    const std::vector<YuvPicture> whole = VideoHost(clip).Play({clip.stream});
    ASSERT_TRUE(Matches(whole, clip.pictures));
    for (const size_t length : {1, 2, 3, 5, 19, 188, 1000}) {
        EXPECT_TRUE(VideoHost(clip).Play(SplitIntoRuns(clip.stream, length)) == whole) << length;
    }
}

TEST(MpegVideo, StaysOneCallBehindOrTwoWithBPicturesUntilTheEndCode) {
    for (const auto& [name, delay] : {std::pair{"352x240_ip.m1v", 1}, {"352x240_ipb.m1v", 2}, {"350x238_ipb.m1v", 2}}) {
        const Clip clip = LoadClip(name);
        VideoHost host(clip);
        int behind = 0;
        for (const Bytes& picture : SplitIntoPictures(clip.stream)) {
            behind += host.Decode(picture) != S_OK;
        }
        EXPECT_EQ(behind, delay) << name;
        const std::vector<YuvPicture> rest = host.Play({kSequenceEnd});
        EXPECT_TRUE(Matches(rest, {clip.pictures.end() - delay, clip.pictures.end()})) << name;
    }
}

// Every remainder of the width by 16, with odd and even heights; judged against the object's own YV12 too, so that
// the limits need leave no room for the inverse DCT.
TEST(MpegVideo, ConvertsEveryPixelToEveryFormat) {
    std::vector<Clip> clips = {LoadClip("350x238_ip.m1v")};
    for (int width = 33; width <= 48; ++width) {
        clips.push_back(LoadClipAs("48x32_ip.m1v", width, width - 16));
        clips.push_back(LoadClipAs("48x32_ip.m1v", width, 65 - width));
    }
    for (const Clip& clip : clips) {
        SCOPED_TRACE(testing::Message() << clip.width << " x " << clip.height);
        VideoHost host(clip);
        const YuvPicture decoded = host.Play({FirstPicture(clip)}).at(0);
        for (const FrameColor color : kAllColors) {
            ASSERT_EQ(host.Decode(FirstPicture(clip), color), S_OK);
            EXPECT_EQ(PictureMismatch(host.frame, clip.pictures[0]), "");
            const double limit = color <= FrameColorYUY2 ? 0 : color >= FrameColorRGB24 ? 3 : 10;
            EXPECT_LE(ComparePicture(host.frame, decoded).largest, limit) << color;
        }
    }
}

TEST(MpegVideo, DescribesThePlanesOfEachFormat) {
    using Plane = std::array<int, 3>;  // width, height, pitch
    const struct {
        int width, height, color;
        std::array<Plane, 4> planes;
    } cases[] = {
        {352, 240, FrameColorYV12, {{{352, 240, 352}, {176, 120, 176}, {176, 120, 176}}}},
        {360, 240, FrameColorYV12, {{{360, 240, 384}, {180, 120, 192}, {180, 120, 192}}}},
        {33, 17, FrameColorYV12, {{{33, 17, 64}, {17, 9, 32}, {17, 9, 32}}}},
        {352, 240, FrameColorYUY2, {{{176, 240, 704}}}},
        {33, 17, FrameColorYUY2, {{{17, 17, 80}}}},
        {350, 240, FrameColorRGB555, {{{350, 240, 704}}}},
        {340, 240, FrameColorRGB565, {{{340, 240, 688}}}},
        {350, 240, FrameColorRGB24, {{{350, 240, 1056}}}},
        {1, 1, FrameColorRGB32, {{{1, 1, 16}}}},
        {4095, 2, FrameColorRGB32, {{{4095, 2, 16384}}}},
        {2, 4095, FrameColorRGB32, {{{2, 4095, 16}}}},
    };
    const Bytes picture = FirstPicture(LoadClip("352x240_ip.m1v"));
    VideoHost host;  // Each Init replaces the size of the one before.
    for (const auto& [width, height, color, planes] : cases) {
        SCOPED_TRACE(testing::Message() << width << " x " << height << " in " << color);
        ASSERT_EQ(host.Init(width, height), S_OK);
        std::memset(&host.frame, 0x55, sizeof host.frame);
        ASSERT_EQ(host.Decode(picture, color), S_OK);
        const FrameDesc& frame = host.frame;
        BYTE* next = frame.plane[0];
        for (int index = 0; index < 4; ++index) {
            EXPECT_EQ((Plane{frame.width[index], frame.height[index], frame.pitch[index]}), planes[index]);
            EXPECT_EQ(frame.plane[index], planes[index][0] ? next : nullptr);
            next += static_cast<ptrdiff_t>(frame.pitch[index]) * frame.height[index];
        }
    }
}

YuvPicture Halve(const YuvPicture& picture) {
    const auto halve = [](const Bytes& plane, size_t width) {
        Bytes half;
        for (size_t row = 0; row < plane.size(); row += 2 * width) {
            for (size_t at = row; at < row + width; at += 2) {
                half.push_back((plane[at] + plane[at + 1] + plane[at + width] + plane[at + width + 1] + 2) / 4);
            }
        }
        return half;
    };
    const int half = picture.width / 2;
    return {half, picture.height / 2, halve(picture.y, picture.width), halve(picture.cb, half),
            halve(picture.cr, half)};
}

TEST(MpegVideo, ResizesAStreamOfAnotherSize) {
    const Clip clip = LoadClip("352x240_ip.m1v");
    VideoHost host;
    ASSERT_EQ(host.Init(176, 120), S_OK);
    for (const FrameColor color : kAllColors) {
        ASSERT_EQ(host.Decode(FirstPicture(clip), color), S_OK);
        EXPECT_GT(ComparePicture(host.frame, Halve(clip.pictures[0])).psnr, 32) << color;
    }
}

TEST(MpegVideo, ResizesTheLargestPictureToTheSmallest) {
    Bytes picture = FirstPicture(LoadClip("352x240_ip.m1v"));
    std::fill_n(&picture[4], 3, 0xFF);  // 4095 x 4095, of which the decoder conceals nearly all
    VideoHost host;
    ASSERT_EQ(host.Init(1, 1), S_OK);
    EXPECT_EQ(host.Decode(picture, FrameColorRGB24), S_OK);
}

TEST(MpegVideo, FollowsAChangeOfSizeWithoutAnEndCode) {
    const Clip small = LoadClip("48x32_ipb.m1v");
    const Clip large = LoadClip("350x238_ipb.m1v");
    const auto pictures = VideoHost(large).Play({Join(SplitIntoPictures(small.stream)), large.stream});
    EXPECT_EQ(pictures.size(), small.pictures.size() + large.pictures.size());
    EXPECT_TRUE(EndsLike(pictures, large.pictures, large.pictures.size()));
}

TEST(MpegVideo, JoinsAStreamAtTheNextSequenceHeaderAndDropsBPicturesOfAnOpenGroup) {
    const Clip clip = LoadClip("352x240_ipb.m1v");
    const Bytes joined = Slice(clip.stream, FindStartCodes(clip.stream, kPictureCode)[2]);
    const size_t fromHeader = FindStartCodes(Slice(joined, FindStartCodes(joined, 0xB3)[0]), kPictureCode).size();
    const auto pictures = VideoHost(clip).Play({joined});
    EXPECT_EQ(pictures.size(), fromHeader - 2);
    EXPECT_TRUE(EndsLike(pictures, clip.pictures, pictures.size()));
}

TEST(MpegVideo, StartsAtAGroupWithManyLeadingBPicturesAndShowsThemIfItIsClosed) {
    const auto picture = [](char type) { return Join({PictureHeader(type), SkippingSlice(type, 0)}); };
    for (const bool closed : {false, true}) {
        VideoHost host;
        ASSERT_EQ(host.Init(16, 16), S_OK);
        const Bytes start = Join({SequenceHeader(16, 16), GroupHeader(closed), picture('I'), Repeat(picture('B'), 9)});
        EXPECT_EQ(host.Decode(start), closed ? S_OK : S_FALSE);
        EXPECT_EQ(host.Play({Join({picture('P'), picture('B'), kSequenceEnd})}).size(), closed ? 11 : 3);
    }
}

TEST(MpegVideo, RefusesAPictureWhoseSlicesCrossItOverAndOver) {
    constexpr int kColumns = 1 + 33 * 3, kRows = 100;
    const Bytes header = SequenceHeader(16 * kColumns, 16 * kRows);
    Bytes zeroWeights = Join({SequenceHeader(16, 16), Bytes(63, 8), {0}});
    zeroWeights[11] |= 1;  // load_non_intra_quantizer_matrix

    Bytes rows;
    for (int row = 0; row < kRows; ++row) {
        rows = Join({rows, SkippingSlice('P', row, kColumns)});
    }
    const Bytes crossing = SkippingSlice('P', 0, kColumns * kRows);
    const struct {
        const char* what;
        Bytes headers, slices;
        HRESULT result;
    } cases[] = {
        {"a slice for each row", header, rows, S_OK},
        {"as many for the whole picture", header, Repeat(crossing, kRows), E_FAIL},
        {"and broken at the end", header, Repeat(Join({crossing, {0, 0x80}}), kRows), E_FAIL},
        {"behind a false header of a small size", Join({header, zeroWeights}), Repeat(crossing, kRows), E_FAIL},
    };
    for (const auto& [what, headers, slices, result] : cases) {
        VideoHost host;
        ASSERT_EQ(host.Init(160, 160), S_OK);
        EXPECT_EQ(host.Decode(Join({headers, PictureHeader('P'), slices, kSequenceEnd})), result) << what;
    }
}

TEST(MpegVideo, PassesOverWhatMayStandBetweenPictures) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    const Bytes sequenceHeader = Slice(clip.stream, 0, FindStartCodes(clip.stream, 0xB8)[0]);
    const std::pair<const char*, Bytes> fillers[] = {
        {"stuffing", Bytes(1001, 0)},
        {"user data", {0, 0, 1, 0xB2, 'h', 'i'}},
        {"an extension with MPEG-2 quantiser matrices", Join({{0, 0, 1, 0xB5, 0x3F}, Bytes(300, 0x77)})},
        {"the sequence header", sequenceHeader},
        {"a false sequence header", Join({{0, 0, 1, 0xB3}, Bytes(200, 0x33)})},
    };
    for (const auto& [name, filler] : fillers) {
        std::vector<Bytes> runs = {RandomBytes(5000)};
        for (const Bytes& picture : SplitIntoPictures(clip.stream)) {
            runs.push_back(Join({picture, filler}));
        }
        runs.push_back(kSequenceEnd);
        EXPECT_TRUE(Matches(VideoHost(clip).Play(runs), clip.pictures)) << name;
    }
}

TEST(MpegVideo, RecoversFromDamageByTheNextIntraPicture) {
    const Clip clip = LoadClip("48x32_ip.m1v");  // One sequence header; the tenth picture is intra.
    const std::vector<size_t> starts = FindStartCodes(clip.stream, kPictureCode);
    std::mt19937 random(1);
    for (unsigned round = 0; round < 200; ++round) {
        Bytes damage = RandomBytes(random() % 40, round);
        if (round % 2) damage = Join({{0, 0, 1, static_cast<uint8_t>(0xB0 + round / 2 % 10)}, damage});
        const size_t at = starts[0] + random() % (starts[8] - starts[0] - 100);
        const Bytes stream = Join({Slice(clip.stream, 0, at), damage, Slice(clip.stream, at + random() % 100)});
        EXPECT_TRUE(EndsLike(VideoHost(clip).Play({stream}), clip.pictures, 3)) << round;
    }
}

TEST(MpegVideo, RefusesMpeg2AndThenDecodesMpeg1) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    const Bytes mpeg2 = ReadMedia("48x32_mpeg2.m2v");
    VideoHost host(clip);
    for (const Bytes& picture : SplitIntoPictures(mpeg2)) {
        EXPECT_EQ(host.Decode(picture), E_FAIL);
    }
    EXPECT_TRUE(host.Play(SplitIntoRuns(mpeg2, 1)).empty());
    EXPECT_EQ(host.Decode(mpeg2), E_FAIL);
    EXPECT_TRUE(Matches(host.Play({clip.stream}), clip.pictures));
    EXPECT_EQ(host.Decode(Slice(mpeg2, FindStartCodes(mpeg2, kPictureCode)[0])), E_FAIL);
}

TEST(MpegVideo, RefusesUnknownColorsAndLosesNoPicture) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    VideoHost host(clip);
    EXPECT_EQ(host.Decode(clip.stream, FrameColorNone), E_FAIL);
    for (const int color : {3, 4, 5, 10, -1}) {
        EXPECT_EQ(host.Decode({}, color), E_FAIL);
    }
    EXPECT_EQ(host.decoder->Decode(clip.stream.data(), -1, &host.frame), E_FAIL);
    EXPECT_TRUE(Matches(host.Play({}), clip.pictures));
}

TEST(MpegVideo, DecodesOnlyBetweenASuccessfulInitAndClose) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    VideoHost host;
    EXPECT_EQ(host.Decode(clip.stream), E_FAIL);
    for (const auto& [width, height] : {std::pair{0, 32}, {48, 0}, {-48, 32}, {48, -32}, {4096, 32}, {48, 4096}}) {
        ASSERT_EQ(host.Init(48, 32), S_OK);
        EXPECT_EQ(host.Init(width, height), E_FAIL);
        EXPECT_EQ(host.Decode(clip.stream), E_FAIL);
    }
    ASSERT_EQ(host.Init(48, 32), S_OK);
    EXPECT_EQ(host.Decode(clip.stream), S_OK);
    EXPECT_EQ(host.decoder->Close(), S_OK);
    EXPECT_EQ(host.Decode(clip.stream), E_FAIL);
    ASSERT_EQ(host.Init(48, 32), S_OK);
    EXPECT_TRUE(Matches(host.Play({clip.stream}), clip.pictures));
}

TEST(MpegVideo, RefusesARunThatWouldOverfillTheBacklogAndKeepsWhatItHas) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    VideoHost host(clip);
    EXPECT_EQ(host.Decode(Bytes(kMaxBacklog + 1)), E_FAIL);
    EXPECT_EQ(host.Decode(Join({clip.stream, Bytes(kMaxBacklog - clip.stream.size())})), S_OK);
    EXPECT_EQ(host.Decode(clip.stream), E_FAIL);
    EXPECT_TRUE(Matches(host.Play({}), {clip.pictures.begin() + 1, clip.pictures.end()}));
}

TEST(MpegVideo, IsNotLeftStuckByEndlessJunkOrByAHostThatNeverFetches) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    VideoHost host(clip);
    EXPECT_EQ(host.Decode(Join({{0, 0, 1, kPictureCode}, Bytes(kMaxBacklog - 4, 0xFF)})), S_FALSE);
    EXPECT_TRUE(Matches(host.Play({clip.stream}), clip.pictures));

    const Bytes large = Join({clip.stream, Bytes(kMaxBacklog / 2)});
    for (const HRESULT expected : {S_OK, E_FAIL, E_FAIL, S_OK}) {
        EXPECT_EQ(host.Decode(large), expected);
    }
}

// MMX code that does not clean up after itself leaves the x87 registers full, and the host's next long double a NaN.
TEST(MpegVideo, LeavesTheFloatingPointUnitUsable) {
    const Clip clip = LoadClip("48x32_ipb.m1v");
    for (const int width : {48, 37}) {
        VideoHost host;
        ASSERT_EQ(host.Init(width, 32), S_OK);
        for (const FrameColor color : kAllColors) {
            ASSERT_EQ(host.Decode(clip.stream, color), S_OK);
            volatile long double value = 1.5;
            EXPECT_EQ(value * value, 2.25);
        }
    }
}

}  // namespace
