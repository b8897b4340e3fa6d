#include "tests/decoders/mpeg_hosts.h"

namespace {

constexpr int kInputBound = 36864;

// Its frames are all of one length, and depend on each other only through the synthesis filter.
constexpr const char* kPlainTune = "48000_stereo.mp2";
constexpr size_t kFrameBytes = 576;
constexpr size_t kFramePcm = 4608;

Bytes Play(const Bytes& stream, size_t runLength) {
    AudioHost host;
    EXPECT_EQ(host.Init(), S_OK);
    return host.Play(SplitIntoRuns(stream, runLength));
}

Bytes Tail(const Bytes& bytes, size_t count) {
    return Slice(bytes, bytes.size() - count);
}

TEST(MpegAudio, GivesMpg123sSamplesForRunsOfAnyLength) {
    for (const char* name : {"44100_stereo.mp1", "48000_stereo.mp2", "48000_stereo_384k.mp2", "44100_stereo.mp2",
                             "32000_mono.mp2", "24000_stereo.mp2", "44100_stereo.mp3", "48000_stereo_vbr.mp3",
                             "32000_mono_clipping.mp3", "22050_stereo.mp3", "8000_mono.mp3"}) {
        const Tune tune = LoadTune(name);
        for (const size_t length : {1, 417, 20000}) {
            EXPECT_EQ(PcmMismatch(Play(tune.stream, length), tune.pcm), "") << name << " in runs of " << length;
        }
    }
}

TEST(MpegAudio, GivesAFrameInTheCallThatCompletesIt) {
    AudioHost host;
    ASSERT_EQ(host.Init(), S_OK);
    const std::vector<Bytes> frames = SplitIntoRuns(ReadMedia(kPlainTune), kFrameBytes);
    for (const Bytes& frame : frames) {
        EXPECT_EQ(host.Decode(Slice(frame, 0, kFrameBytes - 1)), S_FALSE);
        EXPECT_EQ(host.Decode(Tail(frame, 1)), S_OK);
        EXPECT_EQ(host.Decode({0xAA, 0xFF, 0xFD, 0xE8, 0x00}), S_FALSE);  // Junk, with the header of a longer frame.
    }
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Decode(Join({Bytes(7, 0xAA), frames[0]})), S_OK);
}

TEST(MpegAudio, FollowsChangesOfLayerRateAndChannels) {
    std::vector<Bytes> streams;
    std::vector<Bytes> references;
    for (const char* name : {"44100_stereo.mp3", "32000_mono.mp2", "44100_stereo.mp1", "8000_mono.mp3", kPlainTune}) {
        const Tune tune = LoadTune(name);
        streams.push_back(tune.stream);
        references.push_back(tune.pcm);
    }
    EXPECT_EQ(PcmMismatch(Play(Join(streams), 1000), Join(references)), "");
}

TEST(MpegAudio, KeepsTheBitReservoirAcrossAChangeBetweenMonoAndStereo) {
    const Tune tune = LoadTune("48000_switching.mp3");
    const Bytes pcm = Play(tune.stream, 1000);
    // Decoders differ in what their filter banks keep at a change, so the comparison starts at the second frame after
    // the mono one. That overlaps the first, and is right only if both have found their bits.
    const size_t agreeing = 21 * kFramePcm + kFramePcm / 2;
    EXPECT_EQ(PcmMismatch(Slice(pcm, agreeing), Slice(tune.pcm, agreeing)), "");
}

TEST(MpegAudio, PassesOverTagsAndJunk) {
    const Tune tune = LoadTune(kPlainTune);
    const Bytes otherFrames = Slice(ReadMedia("32000_mono.mp2"), 0, 1024);
    const std::pair<const char*, Bytes> junks[] = {
        {"zeros", Bytes(3000, 0)},
        {"ones", Bytes(3000, 0xFF)},
        {"random bytes, with false headers", RandomBytes(60000)},
        {"an ID3v1 tag", Join({{'T', 'A', 'G'}, Bytes(124, 'I'), {0xFF}})},
        {"an ID3v2 tag that holds frames", Join({{'I', 'D', '3', 3, 0, 0, 0, 0, 8, 0}, otherFrames})},
        {"an ID3v2 tag with a false length", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}},
    };
    for (const auto& [name, junk] : junks) {
        const size_t middle = 9 * kFrameBytes;
        const Bytes stream = Join({junk, Slice(tune.stream, 0, middle), junk, Slice(tune.stream, middle), junk});
        for (const size_t length : {1, 30000}) {
            EXPECT_EQ(PcmMismatch(Play(stream, length), tune.pcm), "") << name << " in runs of " << length;
        }
    }
}

TEST(MpegAudio, DropsAFrameThatIsCutShortAndKeepsTheNext) {
    const Tune tune = LoadTune(kPlainTune);
    const Bytes stream = Join({Slice(tune.stream, 0, 9 * kFrameBytes + 100), Slice(tune.stream, 10 * kFrameBytes)});
    const Bytes pcm = Play(stream, 30000);
    ASSERT_EQ(pcm.size(), tune.pcm.size() - kFramePcm);
    EXPECT_EQ(PcmMismatch(Slice(pcm, 10 * kFramePcm), Slice(tune.pcm, 11 * kFramePcm)), "");
}

TEST(MpegAudio, FindsItsWayBackIntoLayerThree) {
    const Tune tune = LoadTune("44100_stereo.mp3");
    Bytes damaged = tune.stream;
    std::fill_n(&damaged[5 * 418], 40, 0xEE);  // A frame's side information.
    // Starting in mid-stream leaves the first frames without their bit reservoir.
    for (const Bytes& stream : {damaged, Slice(tune.stream, 3000)}) {
        EXPECT_EQ(PcmMismatch(Tail(Play(stream, 1000), 25 * kFramePcm), Tail(tune.pcm, 25 * kFramePcm)), "");
    }
}

TEST(MpegAudio, BoundsUnconsumedPlusNewInput) {
    const Tune tune = LoadTune("48000_stereo_384k.mp2");  // 32 frames of 1152 bytes just fit.
    AudioHost host;
    ASSERT_EQ(host.Init(), S_OK);
    const auto refuses = [&](int size) {
        return host.Decode(tune.stream.data(), size) == E_FAIL && host.outBytes == AudioHost::kLargestFrame;
    };
    EXPECT_TRUE(refuses(kInputBound + 1));
    EXPECT_EQ(host.Decode(Slice(tune.stream, 0, kInputBound)), S_OK);
    EXPECT_TRUE(refuses(1153));
    EXPECT_TRUE(refuses(INT32_MAX));
    host.Play({Slice(tune.stream, kInputBound, kInputBound + 1152)});
    host.Play(SplitIntoRuns(Slice(tune.stream, kInputBound + 1152), kInputBound));
    EXPECT_EQ(PcmMismatch(host.pcm, tune.pcm), "");
}

TEST(MpegAudio, KeepsAFrameThatThereIsNoRoomFor) {
    const Tune tune = LoadTune(kPlainTune);
    AudioHost host;
    ASSERT_EQ(host.Init(), S_OK);
    EXPECT_EQ(host.Decode(Slice(tune.stream, 0, kFrameBytes), kFramePcm - 1), E_FAIL);
    EXPECT_EQ(host.outBytes, 0);
    EXPECT_EQ(host.Drain(-1), E_FAIL);
    EXPECT_EQ(host.Decode(tune.stream.data(), -1), E_FAIL);
    int room = kFramePcm;
    EXPECT_EQ(host.decoder->Decode(nullptr, 0, nullptr, &room), E_FAIL);
    EXPECT_EQ(room, 0);
    EXPECT_EQ(host.Drain(kFramePcm), S_OK);
    EXPECT_EQ(PcmMismatch(host.Play({Slice(tune.stream, kFrameBytes)}), tune.pcm), "");
}

TEST(MpegAudio, DecodesOnlyAfterInitWhichStartsClean) {
    const Tune tune = LoadTune("44100_stereo.mp3");
    AudioHost host;
    for (const char* state : {"new", "closed"}) {
        SCOPED_TRACE(state);
        EXPECT_EQ(host.Decode(tune.stream), E_FAIL);
        EXPECT_EQ(host.outBytes, 0);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Decode(tune.stream), S_OK);
        ASSERT_EQ(host.Init(), S_OK);
        EXPECT_EQ(host.Drain(), E_FAIL);
        host.pcm.clear();
        EXPECT_EQ(PcmMismatch(host.Play({tune.stream}), tune.pcm), "");
        EXPECT_EQ(host.decoder->Close(), S_OK);
    }
}

}  // namespace
