// Drives CJpegDecoder as its user would, into a destination of exactly the promised size.
#pragma once

#include <functional>

#include "jpeg/decoder.h"
#include "tests/support/files.h"

struct JpegRequest {
    JpegColor color = JpegColorUnknown;
    bool planar = false;
    JpegDctScale scale = JpegDctScaleFull;
    bool adaptive = false;
    int precision = 0;  // of the destination; 0 follows the frame
    int window = 16384;
    uint8_t fill = 0xA5;                                  // what the destination holds beforehand
    int maxPixels = INT32_MAX;                            // a larger frame ends with JpegErrOutOfMemory
    std::function<void(CJpegDecoder&)> meddle = nullptr;  // runs right before the data pass
};

// Rows without padding.
struct SamplePlane {
    int width = 0;  // in samples, which for an interleaved image is pixels times channels
    int height = 0;
    int sampleBytes = 1;
    Bytes bytes;

    int At(int x, int y) const {
        const uint8_t* sample = &bytes[(static_cast<size_t>(y) * width + x) * sampleBytes];
        return sampleBytes == 1 ? sample[0] : sample[0] | sample[1] << 8;
    }
    bool operator==(const SamplePlane&) const = default;
};

struct JpegResult {
    JpegStatus status = JpegOk;
    std::vector<SamplePlane> planes;  // an interleaved image has one

    bool operator==(const JpegResult&) const = default;
};

JpegResult DecodeJpeg(CJpegDecoder& decoder, const Bytes& stream, const JpegRequest& request);

// With a new decoder.
JpegResult DecodeJpeg(const Bytes& stream, const JpegRequest& request);
