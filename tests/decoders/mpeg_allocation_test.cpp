// Fails each aligned allocation and each `new` in turn, FFmpeg's included. LeakSanitizer reports what is left behind.
#include "tests/decoders/mpeg_hosts.h"
#include "tests/support/allocation_faults.h"

namespace {

TEST(MpegAllocation, FactoriesReturnNull) {
    const auto fails = [](auto factory) {
        // The fault ends with the lambda, so each factory is tried with its own very first
        // allocation failing. It has to answer with null and let no exception out.
        const AllocationFault fault(0);
        return factory(DECODER_INTERFACE_VERSION) == nullptr;
    };
    EXPECT_TRUE(fails(CreateVideoDecoder));
    EXPECT_TRUE(fails(CreateAudioDecoder));
}

TEST(MpegAllocation, VideoObjectFailsAndThenDecodes) {
    // The first sequence is resized; both are converted, with a partial last group of columns.
    const Clip clip = LoadClipAs("48x32_ipb.m1v", 37, 19);
    const Bytes resized = Join({SplitIntoPictures(ReadMedia("48x32_ip.m1v"))[0], kSequenceEnd});
    const std::vector<Bytes> pictures = SplitIntoPictures(clip.stream);
    // The first two runs each finish a sequence, and the second needs another size of source
    // buffers than the output has. The empty runs bring no input and only ask for further
    // pictures.
    const Bytes runs[] = {resized, Join({pictures[0], pictures[1], pictures[2], kSequenceEnd}), {}, {}};

    for (int number = 0, failures = 0;; ++number) {
        SCOPED_TRACE(number);
        VideoHost host;
        {
            const AllocationFault fault(number);
            if (host.Init(clip.width, clip.height) != S_OK) {
                ASSERT_TRUE(fault.Happened());
                // A fault strikes once, so a second Init on the same object must succeed. The runs
                // after it then go through without a failure.
                ASSERT_EQ(host.Init(clip.width, clip.height), S_OK);
            }
            for (const Bytes& run : runs) {
                const HRESULT result = host.Decode(run, FrameColorRGB24);
                ASSERT_TRUE(result == S_OK || (fault.Happened() && (result == E_FAIL || result == S_FALSE)));
                // Counted over all rounds, unlike `result`. More than ten in the end shows that
                // many faults surfaced as errors of Decode and not just in Init.
                failures += result == E_FAIL;
            }
            if (!fault.Happened()) {
                EXPECT_GT(failures, 10);
                break;
            }
        }
        // The object that met the fault now gets the complete clip. This first call delivers a
        // picture itself, which is why Play is expected to end with one picture fewer than the
        // clip has.
        ASSERT_EQ(host.Decode(clip.stream, FrameColorRGB24), S_OK);
        EXPECT_TRUE(EndsLike(host.Play({}), clip.pictures, clip.pictures.size() - 1));
    }
}

// Handing a unit to libavcodec takes three allocations; when that sets itself up anew it takes dozens.
TEST(MpegAllocation, AFloodOfPicturesThatGiveNothingCostsOnlyAFewAndHidesNoGoodOne) {
    // Alternating between the two headers of a pair makes every header in the flood differ from
    // the one before, either in picture size or in aspect ratio alone.
    const Bytes sizes[] = {SequenceHeader(16, 16), SequenceHeader(15, 15)};
    const Bytes aspectRatios[] = {SequenceHeader(16, 16, 1), SequenceHeader(16, 16, 2)};
    const Bytes intra = Join({PictureHeader('I'), SkippingSlice('I', 0)});
    const std::pair<const char*, Bytes> pictures[] = {
        {"no slices", Join({PictureHeader('I'), Bytes(20, 0x55)})},
        {"no references", Join({PictureHeader('B'), SkippingSlice('B', 0)})},
        {"a slice below the picture", Join({intra, SkippingSlice('I', 1)})},
        {"an empty slice", Join({intra, {0, 0, 1, 1}})},
    };
    const Clip clip = LoadClip("48x32_ipb.m1v");
    constexpr int kHeaders = 1000;
    for (const Bytes* headers : {sizes, aspectRatios}) {
        for (const auto& [name, picture] : pictures) {
            SCOPED_TRACE(name);
            // Each repetition holds two headers and two pictures, so 500 of them give 1000 of
            // each.
            const Bytes flood = Repeat(Join({headers[0], picture, headers[1], picture}), kHeaders / 2);
            VideoHost host(clip);
            {
                // Here the fault serves as a budget of 5000 allocations. Three for each of 1000
                // units fit into it, with room for the clip; dozens for each header would not.
                const AllocationFault limit(5 * kHeaders);
                ASSERT_EQ(host.Decode(Join({flood, clip.stream})), S_OK);
                EXPECT_FALSE(limit.Happened());
            }
            // The call that swallowed the flood must already deliver the clip's first picture, and
            // Play the remaining ones.
            EXPECT_EQ(PictureMismatch(host.frame, clip.pictures[0]), "");
            EXPECT_TRUE(Matches(host.Play({}), {clip.pictures.begin() + 1, clip.pictures.end()}));
        }
    }
}

TEST(MpegAllocation, AudioObjectFailsAndThenDecodes) {
    const Tune tune = LoadTune("32000_mono.mp2");
    // Differs from the tune in sample rate and channels, so the object has to change over after
    // the fault.
    const Bytes other = Slice(ReadMedia("48000_stereo.mp2"), 0, 576);
    for (int number = 0;; ++number) {
        SCOPED_TRACE(number);
        AudioHost host;
        {
            const AllocationFault fault(number);
            if (host.Init() != S_OK) {
                ASSERT_TRUE(fault.Happened());
                // An object whose Init failed must refuse to decode, without crashing, until a
                // later Init succeeds.
                EXPECT_EQ(host.Decode(other), E_FAIL);
                ASSERT_EQ(host.Init(), S_OK);
            }
            const HRESULT result = host.Decode(other);
            ASSERT_TRUE(result == S_OK || (result == E_FAIL && fault.Happened())) << result;
            if (!fault.Happened()) {
                EXPECT_GT(number, 5);
                break;
            }
        }
        // Drops the samples of the other stream, so that the comparison sees the tune alone.
        host.pcm.clear();
        EXPECT_EQ(PcmMismatch(host.Play({tune.stream}), tune.pcm), "");
    }
}

}  // namespace
