/*
 * Cuts MPEG clips into units, pairs them with the filter and media type they need, and pushes them
 * through a source pin with times that run from 0 without gaps.
 */
#include "tests/filters/streams.h"

#include "tests/filters/graph.h"

void Stream::PushAll(TestSourcePin& source) const {
    REFERENCE_TIME start = 0;
    for (const Bytes& unit : units) {
        EXPECT_EQ(source.Push({unit, start, start + kFrameTime}), S_OK);
        start += kFrameTime;
    }
}

Stream StreamOf(const Clip& clip) {
    return {kVideoFilter, VideoType(kMpeg, clip.width, clip.height), SplitIntoPictures(clip.stream)};
}

const Stream& VideoStream() {
    // Read at the first call and kept for later ones.
    static const Stream stream = StreamOf(LoadClip("352x240_ip.m1v"));
    return stream;
}

const Stream& AudioStream() {
    constexpr size_t kFrameBytes = 576;
    static const Stream stream = {kAudioFilter, MpegAudioType(48000, 2),
                                  SplitIntoRuns(ReadMedia("48000_stereo.mp2"), kFrameBytes)};
    return stream;
}
