// Measures the built DLL beside the libraries that it competes with or stands on, and prints one table of ratios.
//   bench [mjpeg|mpeg]     in the directory that holds the DLL
#include <cpuid.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bench/benches.h"
#include "bench/measure.h"

namespace {

std::string ProcessorName() {
    unsigned words[13] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned* part = words + 4 * leaf;
        __get_cpuid(0x80000002 + leaf, &part[0], &part[1], &part[2], &part[3]);
    }
    const std::string name = reinterpret_cast<const char*>(words);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

}  // namespace

int main(int argc, char** argv) try {
    const std::string only = argc > 1 ? argv[1] : "";
    Require(only.empty() || only == "mjpeg" || only == "mpeg", "usage: bench [mjpeg|mpeg]");
    std::printf("One thread of %s, %s AVX2\n\n", ProcessorName().c_str(),
                __builtin_cpu_supports("avx2") ? "with" : "without");
    PrintHead();
    if (only != "mpeg") BenchMjpeg();
    if (only != "mjpeg") BenchMpeg();
} catch (const std::exception& failure) {
    std::fprintf(stderr, "bench: %s\n", failure.what());
    return 1;
}
