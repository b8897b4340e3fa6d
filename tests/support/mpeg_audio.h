// The generated MPEG audio streams (scripts/make-test-media.sh), and judging PCM against mpg123's.
#pragma once

#include <string>

#include "tests/support/files.h"

struct Tune {
    int sampleRate = 0;
    int channels = 0;
    Bytes stream;
    Bytes pcm;  // mpg123's, interleaved 16-bit
};

// For example "48000_stereo.mp2".
Tune LoadTune(const std::string& name);

// Empty when `pcm` is as long as the reference and differs from it by rounding alone (a peak signal-to-noise ratio
// above 90 dB, no sample off by more than 2); else what is wrong.
std::string PcmMismatch(const Bytes& pcm, const Bytes& reference);
