// Stands in for libFuzzer: gives a target each named file, and each file of each named directory, in a fixed order.
#include <cstdio>
#include <filesystem>
#include <set>

#include "fuzz/fuzz_input.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::set<fs::path> paths;
    for (const char* argument : std::span(argv + 1, argv + argc)) {
        if (fs::is_directory(argument)) {
            paths.insert(fs::directory_iterator(argument), fs::directory_iterator());
        } else {
            paths.insert(argument);
        }
    }
    for (const fs::path& path : paths) {
        std::fprintf(stderr, "Replaying %s\n", path.c_str());
        const Bytes input = ReadWholeFile(path);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::fprintf(stderr, "Replayed %zu inputs\n", paths.size());
    return paths.empty() ? 1 : 0;
}
