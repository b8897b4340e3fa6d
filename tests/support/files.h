#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The whole file. Throws when it cannot be read, which fails the test that asked.
Bytes ReadWholeFile(const std::string& path);

void WriteWholeFile(const std::string& path, const Bytes& bytes);
