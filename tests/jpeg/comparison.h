#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/jpeg_decoding.h"
#include "tests/support/jpeg_writer.h"

// The largest difference between a plane's samples and `expected(x, y)`.
template <class Expected>
int LargestError(const SamplePlane& plane, Expected expected) {
    int largest = 0;
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            largest = std::max(largest, std::abs(plane.At(x, y) - expected(x, y)));
        }
    }
    return largest;
}

// Whether a planar decoding succeeded and gave the test picture.
inline testing::AssertionResult ShowsTestPicture(const JpegResult& result, int precision, int tolerance) {
    if (result.status != JpegOk || result.planes.empty())
        return testing::AssertionFailure() << "status " << result.status;
    for (int c = 0; c < std::ssize(result.planes); ++c) {
        const int error = LargestError(result.planes[c], [&](int x, int y) { return TestSample(c, x, y, precision); });
        if (error > tolerance) return testing::AssertionFailure() << "component " << c << " is off by " << error;
    }
    return testing::AssertionSuccess();
}

// The stream with one byte replaced, counted from the first occurrence of a marker.
inline Bytes Patched(Bytes stream, int marker, size_t offset, uint8_t value) {
    stream.at(FindMarkers(stream, marker).at(0) + offset) = value;
    return stream;
}
