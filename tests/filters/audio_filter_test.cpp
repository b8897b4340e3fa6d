#include "tests/filters/graph.h"
#include "tests/filters/streams.h"
#include "tests/support/mpeg_audio.h"

namespace {

using Times = std::vector<std::pair<std::optional<REFERENCE_TIME>, std::optional<REFERENCE_TIME>>>;

Times TimesOf(const std::vector<Sample>& samples) {
    Times times;
    for (const Sample& sample : samples) {
        times.emplace_back(sample.start, sample.stop);
    }
    return times;
}

Bytes PcmOf(const std::vector<Sample>& samples) {
    Bytes pcm;
    for (const Sample& sample : samples) {
        pcm.insert(pcm.end(), sample.bytes.begin(), sample.bytes.end());
    }
    return pcm;
}

Bytes TwoFrames() {
    return Join({AudioStream().units[0], AudioStream().units[1]});
}

TEST(AudioFilter, TakesLayersOneAndTwo) {
    const Type layerThree = MpegAudioType(44100, 2, 4);
    const std::pair<Type, HRESULT> cases[] = {
        {MpegAudioType(44100, 2), S_OK},
        {MpegAudioType(44100, 2, 1), S_OK},
        {MpegAudioType(44100, 2, 2), S_OK},
        {MpegAudioType(0xFFFFFFFF, 0xFFFF), S_OK},
        {layerThree, E_UNEXPECTED},
        {MpegAudioType(44100, 2, 3), E_UNEXPECTED},
        {MpegAudioType(44100, 2, 2).WithBlockSize(39), E_UNEXPECTED},
        {layerThree.WithBlockSize(17), S_OK},
        {layerThree.WithNullBlock(), S_OK},
        {layerThree.WithFormatType(FORMAT_None), S_OK},
        {PcmType(44100, 2), VFW_E_TYPE_NOT_ACCEPTED},
        {VideoType(kMpegAudio, 352, 240), VFW_E_TYPE_NOT_ACCEPTED},
    };
    Rig rig(kAudioFilter);
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        EXPECT_EQ(rig.input->ReceiveConnection(&rig.source, test.first.Get()), test.second);
        EXPECT_EQ(ProposedTypes(rig.output.Get()).size(), test.second == S_OK ? 1u : 0u);
        rig.input->Disconnect();
    }
}

TEST(AudioFilter, ProposesAndAcceptsOnlySixteenBits) {
    Rig rig(kAudioFilter);
    ASSERT_EQ(rig.ConnectInput(MpegAudioType(32000, 1)), S_OK);
    const Type proposed = ProposedTypes(rig.output.Get()).at(0);
    EXPECT_EQ(proposed.Block(), PcmType(32000, 1).Block());
    const AM_MEDIA_TYPE& type = *proposed.Get();
    EXPECT_TRUE(type.majortype == MEDIATYPE_Audio && type.subtype == MEDIASUBTYPE_PCM &&
                type.formattype == FORMAT_WaveFormatEx);
    EXPECT_TRUE(type.bFixedSizeSamples && !type.bTemporalCompression && type.lSampleSize == 2304);

    EXPECT_EQ(rig.output->QueryAccept(PcmType(48000, 2).Get()), S_OK);
    EXPECT_EQ(rig.output->QueryAccept(PcmType(32000, 1, 8).Get()), S_FALSE);
    EXPECT_EQ(rig.output->QueryAccept(PcmType(32000, 1, 8).WithBlockSize(16).Get()), S_FALSE);
    EXPECT_EQ(rig.output->QueryAccept(proposed.WithFormatType(FORMAT_None).Get()), S_FALSE);
}

TEST(AudioFilter, DeliversMpg123sSamplesWithExactTimes) {
    const struct {
        const char* name;
        size_t sampleBytes;
        size_t frameBytes;  // Of PCM.
        REFERENCE_TIME frameTime;
    } cases[] = {
        {"48000_stereo.mp2", 1152, 4608, 240000},
        {"44100_stereo.mp2", 1000, 4608, 261224},
        {"32000_mono.mp2", 100, 2304, 360000},
        {"44100_stereo.mp1", 4096, 1536, 87074},
        {"48000_stereo_384k.mp2", 100'000, 4608, 240000},  // In one sample, more than the decoder holds.
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Tune tune = LoadTune(test.name);
        Rig rig(kAudioFilter);
        rig.StartWithGrabber(MpegAudioType(tune.sampleRate, static_cast<WORD>(tune.channels)), MEDIASUBTYPE_PCM);

        const std::vector<Sample>& samples = rig.graph.grabbed;
        Times expected;
        REFERENCE_TIME stamp = 0;
        for (const Bytes& run : SplitIntoRuns(tune.stream, test.sampleBytes)) {
            stamp += 1'000'000;
            ASSERT_EQ(rig.source.Push({run, stamp, stamp + 1}), S_OK);
            for (REFERENCE_TIME start = stamp; expected.size() < samples.size(); start += test.frameTime) {
                expected.emplace_back(start, start + test.frameTime);
            }
        }
        rig.graph.Finish();
        EXPECT_EQ(PcmMismatch(PcmOf(samples), tune.pcm), "");
        EXPECT_EQ(samples.size(), tune.pcm.size() / test.frameBytes);
        EXPECT_EQ(TimesOf(samples), expected);
    }
}

TEST(AudioFilter, TimesSamplesOnlyWhenItCan) {
    const Type pcm = PcmType(48000, 2);
    const Times none(2);
    const std::tuple<Type, std::optional<REFERENCE_TIME>, Times> cases[] = {
        {pcm, -100'000, {{-100'000, 140'000}, {140'000, 380'000}}},
        {PcmType(24000, 1), 0, {{0, 960'000}, {960'000, 1'920'000}}},
        {pcm, INT64_MAX - 5, {{INT64_MAX - 5, INT64_MAX}, {INT64_MAX, INT64_MAX}}},
        {pcm, std::nullopt, none},
        {pcm, -1, none},
        {PcmType(0, 2), 0, none},
        {PcmType(48000, 0), 0, none},
        {pcm.WithBlockSize(17), 0, none},
        {pcm.WithNullBlock(), 0, none},
    };
    for (const auto& [outputType, start, expected] : cases) {
        Rig rig(kAudioFilter);
        rig.Start(AudioStream().type, outputType);
        EXPECT_EQ(rig.source.Push({TwoFrames(), start}), S_OK);
        EXPECT_EQ(TimesOf(rig.sink.samples), expected);
    }
}

TEST(AudioFilter, MarksOnlyTheFirstFrameOfADiscontinuousSample) {
    Rig rig(kAudioFilter);
    rig.sink.onReceive = [](IMediaSample*) { return E_ABORT; };  // Which makes no difference.
    rig.Start(AudioStream().type);
    EXPECT_EQ(rig.source.Push({.bytes = TwoFrames(), .discontinuity = true}), S_OK);
    EXPECT_EQ(rig.source.Push({.bytes = Slice(TwoFrames(), 0, 100), .discontinuity = true}), S_OK);
    EXPECT_EQ(rig.source.Push({.bytes = Slice(TwoFrames(), 100)}), S_OK);
    std::vector<bool> marks;
    for (const Sample& sample : rig.sink.samples) {
        marks.push_back(sample.discontinuity);
        EXPECT_TRUE(sample.syncPoint);
    }
    EXPECT_EQ(marks, (std::vector{true, false, false, false}));
}

TEST(AudioFilter, LosesNothingWhenAStopLeavesTheDecoderFull) {
    const Tune tune = LoadTune("48000_stereo_384k.mp2");
    Rig rig(kAudioFilter);
    rig.Start(AudioStream().type);
    rig.sink.onReceive = [&](IMediaSample*) { return rig.filter->Stop(); };
    EXPECT_EQ(rig.source.Push({Slice(tune.stream, 0, 30'000)}), S_OK);
    EXPECT_EQ(rig.sink.samples.size(), 1u);

    rig.sink.onReceive = nullptr;
    ASSERT_EQ(rig.filter->Run(0), S_OK);
    EXPECT_EQ(rig.source.Push({Slice(tune.stream, 30'000)}), S_OK);
    EXPECT_EQ(PcmMismatch(PcmOf(rig.sink.samples), tune.pcm), "");
}

}  // namespace
