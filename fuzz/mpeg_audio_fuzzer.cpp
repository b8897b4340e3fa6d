// Any stream, in any runs and with any room for PCM, gives frames or errors; and a good stream then decodes on the
// same object.
#include "fuzz/mpeg_plan.h"
#include "tests/support/decoder_module.h"

namespace {

constexpr int kInputBound = 36864;
constexpr int kLargestFrame = 4608;
constexpr int kRoomStep = 24;
constexpr int kMostRoom = 255 * kRoomStep;

// One call with `run`, then calls without input for as long as they give frames. Returns how many came out.
int Feed(IMpegAudioDecoder& decoder, const Bytes& run, int room) {
    // The room ends where the block does, so that a write past it is seen.
    BYTE block[kMostRoom];
    BYTE* const pcm = block + kMostRoom - room;
    int frames = 0;
    for (const BYTE* data = run.data();; data = nullptr, ++frames) {
        int bytes = room;
        const HRESULT result = decoder.Decode(data, static_cast<int>(run.size()), pcm, &bytes);
        if (result != S_OK) {
            FUZZ_CHECK(result == S_FALSE || result == E_FAIL);
            FUZZ_CHECK(bytes == 0 || (result == E_FAIL && data && bytes == room));
            return frames;
        }
        FUZZ_CHECK(bytes > 0 && bytes <= room && bytes % 384 == 0);
        ReadEveryByte(pcm, bytes);
    }
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const MpegPlan plan = MpegPlan::Begin(input);
    const auto decoder = NEW_DECODER(CreateAudioDecoder);
    const AudioInitDesc desc = {};
    FUZZ_CHECK(decoder->Init(&desc) == S_OK);

    for (size_t turn = 0; !input.Empty(); ++turn) {
        const MpegPlan::Call call = plan.calls[turn % plan.calls.size()];
        Feed(*decoder.Get(), input.TakeRun(RunLength(call.runLength)), kRoomStep * call.output);
    }

    // Twelve frames of 288 bytes. A frame that the stream has left open may swallow some, and an open tag all.
    static const Bytes good = Slice(ReadMedia("32000_mono.mp2"), 0, 12 * 288);
    static const Bytes filler(kInputBound - 16, 0);
    Feed(*decoder.Get(), {}, kLargestFrame);
    bool decodes = Feed(*decoder.Get(), good, kLargestFrame) > 0;
    if (!decodes) {
        for (int bytes = 0; bytes <= 1 << 20; bytes += static_cast<int>(filler.size())) {
            Feed(*decoder.Get(), filler, kLargestFrame);
        }
        decodes = Feed(*decoder.Get(), good, kLargestFrame) == 12;
    }
    FUZZ_CHECK(decodes);
    return 0;
}
