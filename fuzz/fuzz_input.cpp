/*
 * Hands the fuzz targets their input piece by piece, touches the output they get back and ends the
 * process when a check fails. TakeByte and TakeRun shorten the same span, so the order of the
 * calls decides which bytes mean what. Seeds go to a directory for each target.
 */
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

void ReportBrokenPromise(const char* promise, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, promise);
    std::abort();
}

uint8_t FuzzInput::TakeByte() {
    return Empty() ? 0 : TakeRun(1)[0];
}

Bytes FuzzInput::TakeRun(size_t length) {
    const std::span run = m_rest.first(std::min(length, m_rest.size()));
    m_rest = m_rest.subspan(run.size());
    return {run.begin(), run.end()};
}

size_t RunLength(uint8_t choice) {
    // The scale starts afresh at 128: 127 gives 127, 128 gives 4, 140 gives 4 * 13 * 13 = 676 and
    // 255 gives 65536.
    return choice < 128 ? choice : 4 * (choice - 127) * (choice - 127);
}

// Valgrind objects when a branch depends on a byte that was never written. Taking the bytes eight at a time keeps the
// instrumented loop from using up a fuzzer's time.
void ReadEveryByte(const uint8_t* bytes, size_t count) {
    static volatile bool sink;
    uint64_t digest = 0;
    size_t at = 0;
    for (uint64_t word; at + sizeof word <= count; at += sizeof word) {
        std::memcpy(&word, bytes + at, sizeof word);
        digest ^= word;
    }
    for (; at < count; ++at) {
        digest ^= bytes[at];
    }
    // The digest hangs on every byte, and the volatile write keeps the compiler from dropping the
    // loops.
    if (digest % 251 == 0) sink = !sink;
}

void ReadEveryByte(const FrameDesc& frame) {
    for (int plane = 0; plane < 4 && frame.plane[plane]; ++plane) {
        ReadEveryByte(frame.plane[plane], static_cast<size_t>(frame.pitch[plane]) * frame.height[plane]);
    }
}

void WriteSeed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string directory = "seeds/" + target;
    std::filesystem::create_directories(directory);
    WriteWholeFile(directory + "/" + name, bytes);
}
