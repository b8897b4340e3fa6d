// How the inputs of the two JPEG targets are laid out.
#pragma once

#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "platform/primitives/cpu_dispatch.h"

// Large pictures only cost time.
inline constexpr int kMaxFuzzedPixels = 96 * 96;

inline void SelectKernels(uint8_t choice) {
    static const CpuLevel levels[] = {CpuLevel::Portable, CpuLevel::Sse2, DetectCpuLevel()};
    SelectCpuLevel(levels[choice % std::size(levels)]);
}

// jpeg_decoder: these bytes, then the stream.
struct JpegPlan {
    uint8_t kernels;
    uint8_t color;
    uint8_t planar;
    uint8_t scale;
    uint8_t adaptive;
    uint8_t precision;
    uint8_t window;

    static JpegPlan Begin(FuzzInput& input) {
        return {input.TakeByte(), input.TakeByte(), input.TakeByte(), input.TakeByte(),
                input.TakeByte(), input.TakeByte(), input.TakeByte()};
    }
    Bytes Before(const Bytes& stream) const {
        return Join({{kernels, color, planar, scale, adaptive, precision, window}, stream});
    }
};

// mjpeg_video: a byte for the kernels, then frames with this between them. Each starts with a byte for its colour.
inline const Bytes kFrameSeparator = {'N', 'E', 'X', 'T'};
