// The start of an MPEG fuzz input, which says how the stream that follows it is to be fed.
#pragma once

#include <array>

#include "fuzz/fuzz_input.h"

extern "C" {
#include <libavutil/cpu.h>
}

struct MpegPlan {
    struct Call {
        uint8_t runLength;  // for RunLength
        uint8_t output;     // chooses the colour, or the room for PCM
    };

    uint8_t kernels;            // odd for FFmpeg's plain C, in which ASan sees every access; even for its vector code
    uint8_t width, height;      // for the video object's Init
    std::array<Call, 4> calls;  // repeated until the stream is used up

    // Reads the plan, and makes FFmpeg's next contexts use its kernels.
    static MpegPlan Begin(FuzzInput& input) {
        MpegPlan plan = {input.TakeByte(), input.TakeByte(), input.TakeByte(), {}};
        for (Call& call : plan.calls) {
            call = {input.TakeByte(), input.TakeByte()};
        }
        if (plan.calls[0].runLength == 0) plan.calls[0].runLength = 1;  // Every round takes some input.
        av_force_cpu_flags(plan.kernels & 1 ? 0 : -1);
        return plan;
    }

    Bytes Before(const Bytes& stream) const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(this);
        return Join({Bytes(bytes, bytes + sizeof *this), stream});
    }
};
