#pragma once

#include <cstddef>

#include "bench/measure.h"

// While one of these lives, the DLL's calls to the C runtime's allocators are counted, by way of its import table.
// Objects to be measured are created and released within that time.
class AllocationMeter {
public:
    AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    ~AllocationMeter();

    // The most bytes that the DLL has held at one time.
    size_t Peak() const;
};

// A row for the peak after 10,000 calls of `decodeFrame` over the peak after the first 1,000.
template <class Work>
void PrintGrowth(const char* what, const AllocationMeter& meter, Work decodeFrame) {
    double peaks[2] = {};
    for (int frame = 0; frame < 10000; ++frame) {
        decodeFrame(frame);
        peaks[frame >= 1000] = meter.Peak() / 1024.0;
    }
    PrintRow(what, Format("%.0f KiB", peaks[1]), Format("%.0f KiB", peaks[0]), peaks[1] / peaks[0],
             {Target::kAtMost, 1});
}
