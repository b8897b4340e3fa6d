#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The whole file. Throws when it cannot be read, which fails the test that asked.
Bytes ReadWholeFile(const std::string& path);

void WriteWholeFile(const std::string& path, const Bytes& bytes);

// A file that the build has generated in media/, beside the test programs.
inline Bytes ReadMedia(const std::string& name) {
    return ReadWholeFile("media/" + name);
}

// The bytes from `begin` up to `end`, or up to the last if there are fewer.
Bytes Slice(const Bytes& bytes, size_t begin, size_t end = SIZE_MAX);

Bytes Join(const std::vector<Bytes>& pieces);

// Pieces of `length` bytes; the last may be shorter.
std::vector<Bytes> SplitIntoRuns(const Bytes& bytes, size_t length);
