// Each kind of decoder object in a hostile host: input at the edge of its memory, many threads, many reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "tests/support/decoder_module.h"
#include "tests/support/mpeg_audio.h"
#include "tests/support/mpeg_video.h"

namespace {

// Gives the input to a new object of the module. Empty when all of the right output comes; else what is wrong.
using Decode = std::function<std::string(const DecoderModule&, const BYTE* data, int size)>;

// The input is kept apart from the function that decodes it, so that a test can hand over a cut
// copy, or one in memory of its own choosing.
struct Workload {
    Bytes input;
    Decode decode;
};

Workload MjpegVideo(const std::string& name) {
    const Bytes reference = ReadMedia(name + ".ppm");
    return {ReadMedia(name + ".jpg"),
            [reference](const DecoderModule& module, const BYTE* data, int size) -> std::string {
                const auto decoder = NEW_DECODER_OF(module, CreateVideoDecoder_mjpeg);
                const VideoInitDesc desc = {331, 203};
                FrameDesc frame = {};
                if (decoder->Init(&desc) != S_OK || decoder->Decode(data, size, &frame) != S_OK) return "no picture";
                const int count = frame.pitch[0] * frame.height[0];
                const uint8_t* rgb = reference.data() + reference.size() - count;
                for (int i = 0; i < count; ++i) {
                    // The index swaps red and blue within a pixel: offsets 0, 1, 2 read 2, 1, 0 of
                    // the reference. A difference of up to 3 is accepted.
                    if (std::abs(frame.plane[0][i] - rgb[i + 2 - 2 * (i % 3)]) > 3) return "a wrong pixel";
                }
                return {};
            }};
}

Workload MpegVideo() {
    const Clip clip = LoadClipAs("48x32_ipb.m1v", 45, 31);
    return {clip.stream, [clip](const DecoderModule& module, const BYTE* data, int size) -> std::string {
                const auto decoder = NEW_DECODER_OF(module, CreateVideoDecoder);
                const VideoInitDesc desc = {clip.width, clip.height};
                if (decoder->Init(&desc) != S_OK) return "Init failed";
                for (size_t index = 0; index < clip.pictures.size(); ++index) {
                    FrameDesc frame = {};
                    frame.color = kAllColors[(index + 1) % std::size(kAllColors)];
                    // The whole stream goes in with the first call. Later calls pass a size of 0
                    // and collect one further picture each, in a colour that changes from picture
                    // to picture.
                    if (decoder->Decode(data, std::exchange(size, 0), &frame) != S_OK) return "a picture is missing";
                    const std::string mismatch = PictureMismatch(frame, clip.pictures[index]);
                    if (!mismatch.empty()) return mismatch;
                }
                return {};
            }};
}

Workload MpegAudio() {
    const Tune tune = LoadTune("8000_mono.mp3");
    return {tune.stream, [tune](const DecoderModule& module, const BYTE* data, int size) -> std::string {
                const auto decoder = NEW_DECODER_OF(module, CreateAudioDecoder);
                const AudioInitDesc desc = {tune.sampleRate, tune.channels};
                if (decoder->Init(&desc) != S_OK) return "Init failed";
                Bytes pcm;
                // Only the first call passes data; the null pointer afterwards asks for what is
                // still to come. `bytes` goes in as the room in `out` and comes back as the amount
                // written. The first result other than S_OK ends the loop, and the comparison then
                // decides whether the output was complete.
                for (BYTE out[4608];;) {
                    int bytes = sizeof out;
                    if (decoder->Decode(std::exchange(data, nullptr), size, out, &bytes) != S_OK) break;
                    pcm.insert(pcm.end(), out, out + bytes);
                }
                return PcmMismatch(pcm, tune.pcm);
            }};
}

struct ObjectKind {
    const char* name;
    // A function rather than a finished workload, so that the media files are read when a test is
    // set up and not during static initialization.
    Workload (*workload)();
};

const ObjectKind kKinds[] = {
    {"MjpegSequential", [] { return MjpegVideo("422_restart_rows"); }},
    {"MjpegProgressive", [] { return MjpegVideo("progressive_finest"); }},
    {"MpegVideo", MpegVideo},
    {"MpegAudio", MpegAudio},
};

class HostileHost : public testing::TestWithParam<ObjectKind> {
protected:
    std::string DecodeAll(const DecoderModule& module) const {
        return m_work.decode(module, m_work.input.data(), static_cast<int>(m_work.input.size()));
    }

    // Made once for each test and constant from then on, which lets several threads call DecodeAll
    // at the same time.
    const Workload m_work = GetParam().workload();
};

INSTANTIATE_TEST_SUITE_P(, HostileHost, testing::ValuesIn(kKinds), [](const auto& kind) { return kind.param.name; });

// A read outside the input, or a write to it, ends the program.
TEST_P(HostileHost, ReadsNothingOutsideItsInput) {
    constexpr size_t kPage = 4096;
    const DecoderModule module;
    const int whole = static_cast<int>(m_work.input.size());
    // Rounds up to whole pages: 5000 bytes need (5000 + 4095) / 4096 = 2 pages, or 8192 bytes.
    const size_t room = (whole + kPage - 1) / kPage * kPage;
    // One page more on each side is reserved but never committed, so touching either of them
    // faults.
    auto* const reserved = static_cast<BYTE*>(VirtualAlloc(nullptr, room + 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    BYTE* const pages = reserved + kPage;
    ASSERT_TRUE(VirtualAlloc(pages, room, MEM_COMMIT, PAGE_READWRITE));

    // The input is cut at each of its last 64 bytes, and at about a hundred places before them.
    for (int size = whole; size >= 0; size -= size > whole - 64 ? 1 : whole / 100 + 1) {
        // At the start of the pages the input touches the guard page before it, which catches
        // reads in front of it. At the end it touches the one behind, which catches reads past it.
        // Each placement misses what the other catches, as the rest of the pages stays readable.
        for (BYTE* const data : {pages, pages + room - size}) {
            DWORD before = 0;
            // The pages were left read-only by the round before and must be writable for the copy.
            // They are locked again before decoding, so that a write to the input faults too.
            ASSERT_TRUE(VirtualProtect(pages, room, PAGE_READWRITE, &before));
            std::copy_n(m_work.input.begin(), size, data);
            ASSERT_TRUE(VirtualProtect(pages, room, PAGE_READONLY, &before));
            const std::string mismatch = m_work.decode(module, data, size);
            // Only the complete input has to decode correctly. For a cut one any result will do,
            // as long as the program survives.
            EXPECT_TRUE(size < whole || mismatch.empty()) << mismatch;
        }
    }
    VirtualFree(reserved, 0, MEM_RELEASE);
}

// Each round loads the module anew, so that the threads meet in its very first Init, which fills the shared tables.
TEST_P(HostileHost, DecodesOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 6;
    for (int round = 0; round < 20; ++round) {
        // A module still loaded from the round before would have its tables filled already, and
        // the threads would no longer meet in the first Init.
        ASSERT_EQ(GetModuleHandleW(L"velqfilters.dll"), nullptr);
        const DecoderModule module;
        std::atomic<int> ready = 0;
        std::string mismatches[kThreads];
        std::vector<std::thread> threads;
        for (std::string& mismatch : mismatches) {
            threads.emplace_back([&] {
                // Each thread reports itself and then spins until all six have arrived, so that
                // they start decoding as nearly together as possible.
                for (++ready; ready < kThreads;) {
                    std::this_thread::yield();
                }
                for (int object = 0; object < 3; ++object) {
                    // Each thread writes to a string of its own, which is read only after that
                    // thread is joined, so no lock is needed.
                    mismatch += DecodeAll(module);
                }
            });
        }
        for (int index = 0; index < kThreads; ++index) {
            threads[index].join();
            EXPECT_EQ(mismatches[index], "");
        }
    }
}

// The bytes in use in all of the process's heaps, among them the C runtime's.
size_t HeapBytesInUse() {
    HANDLE heaps[64];
    size_t bytes = 0;
    for (DWORD index = 0, count = GetProcessHeaps(std::size(heaps), heaps); index < count; ++index) {
        // A zeroed entry starts the walk at the first block of the heap, and HeapWalk returns
        // false after the last. Only entries marked busy are allocated blocks; the others are free
        // space or bookkeeping.
        for (PROCESS_HEAP_ENTRY entry = {}; HeapWalk(heaps[index], &entry);) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData;
        }
    }
    return bytes;
}

TEST_P(HostileHost, IsLoadedUsedAndUnloadedWithoutGrowth) {
    constexpr int kRounds = 100;
    const auto afterRounds = [this](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            // The temporary module lives until the end of this statement, so the next line can
            // already check that it is gone.
            EXPECT_EQ(DecodeAll(DecoderModule()), "");
            EXPECT_EQ(GetModuleHandleW(L"velqfilters.dll"), nullptr);
        }
        return HeapBytesInUse();
    };
    // Five rounds first let one-time allocations of the process happen, so that they do not count
    // as growth.
    const size_t settled = afterRounds(5);
    // The input itself lies on the heap, so a smaller sum would mean that the walk misses the C
    // runtime's blocks and could not see a leak there.
    ASSERT_GT(settled, m_work.input.size());
    // The allowance is 800 bytes over 100 rounds, so even 8 bytes lost in each round reach it and
    // fail.
    EXPECT_LT(afterRounds(kRounds), settled + kRounds * 8);  // less than the smallest block for each round
}

}  // namespace
