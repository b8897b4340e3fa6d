/*
 * Moves whole files to and from byte vectors, and cuts and joins such vectors.
 */
#include "tests/support/files.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

Bytes ReadWholeFile(const std::string& path) {
    // Opening at the end lets tellg() give the size. If opening fails, the vector stays empty, the
    // read does nothing and the check below throws.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    Bytes bytes(file ? static_cast<size_t>(file.tellg()) : 0);
    file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteWholeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    // Flushing first brings errors in buffered output to light before the check.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())).flush();
    if (!file) throw std::runtime_error("cannot write " + path);
}

Bytes Slice(const Bytes& bytes, size_t begin, size_t end) {
    // Both ends are clamped, so offsets past the data give an empty result; `begin` must not
    // exceed `end`.
    return {bytes.data() + std::min(begin, bytes.size()), bytes.data() + std::min(end, bytes.size())};
}

Bytes Join(const std::vector<Bytes>& pieces) {
    Bytes joined;
    for (const Bytes& piece : pieces) {
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    return joined;
}

std::vector<Bytes> SplitIntoRuns(const Bytes& bytes, size_t length) {
    std::vector<Bytes> runs;
    for (size_t at = 0; at < bytes.size(); at += runs.back().size()) {
        // Clamping `length` keeps the sum from overflowing for huge values. Ten bytes in runs of 4
        // give 4, 4 and 2. `length` must be at least 1, or `at` would never advance.
        runs.push_back(Slice(bytes, at, at + std::min(length, bytes.size())));
    }
    return runs;
}
