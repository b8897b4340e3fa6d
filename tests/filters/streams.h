// The generated test streams, cut into the samples that a splitter would deliver.
#pragma once

#include "tests/filters/peers.h"
#include "tests/support/mpeg_video.h"

struct Stream {
    // Each unit in a sample of its own, kFrameTime long.
    void PushAll(TestSourcePin& source) const;

    GUID filter;  // The one that decodes it.
    Type type;
    std::vector<Bytes> units;  // Pictures or audio frames.
};

Stream StreamOf(const Clip& clip);

// A short stream of each kind.
const Stream& VideoStream();
const Stream& AudioStream();
