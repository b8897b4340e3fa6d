// What the fuzz targets and their seed generators share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "decoders/host_api.h"
#include "tests/support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Ends the run as a finding unless the promise holds.
#define FUZZ_CHECK(promise) ((promise) ? void() : ReportBrokenPromise(#promise, __FILE__, __LINE__))
[[noreturn]] void ReportBrokenPromise(const char* promise, const char* file, int line);

// Hands out an input from its front; past the end there are zeros and empty runs.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : m_rest(data, size) {}

    bool Empty() const { return m_rest.empty(); }
    uint8_t TakeByte();

    // Up to `length` bytes in a block of exactly their size, so that a read past either end is seen.
    Bytes TakeRun(size_t length = SIZE_MAX);

private:
    std::span<const uint8_t> m_rest;
};

// A run length from one byte of input: 0 to 127 as they are, then in growing steps to 64 KiB.
size_t RunLength(uint8_t choice);

// Reads every byte, so that ASan objects if one is out of bounds and valgrind if one was never written.
void ReadEveryByte(const uint8_t* bytes, size_t count);

// The same for every row of every plane, up to the pitch.
void ReadEveryByte(const FrameDesc& frame);

// Writes seeds/<target>/<name> in the current directory.
void WriteSeed(const std::string& target, const std::string& name, const Bytes& bytes);
