// Any stream, in any runs and colours, gives pictures or errors; and a good stream then decodes on the same object.
#include <cstring>

#include "fuzz/mpeg_plan.h"
#include "tests/support/decoder_module.h"
#include "tests/support/mpeg_video.h"
#include "tests/support/mpeg_writer.h"

namespace {

// Large pictures only cost time, so sequence headers are kept to 255 x 255.
void CapPictureSize(Bytes& stream) {
    for (const size_t at : FindStartCodes(stream, 0xB3)) {
        if (at + 5 >= stream.size()) continue;
        stream[at + 4] &= 0x0F;
        stream[at + 5] &= 0xF0;
    }
}

HRESULT CheckedDecode(IMpegVideoDecoder& decoder, const Bytes& run, FrameDesc& frame) {
    const FrameDesc before = frame;
    const HRESULT result = decoder.Decode(run.data(), static_cast<int>(run.size()), &frame);
    if (result == S_OK) {
        ReadEveryByte(frame);
    } else {
        FUZZ_CHECK(result == S_FALSE || result == E_FAIL);
        FUZZ_CHECK(std::memcmp(&frame, &before, sizeof frame) == 0);
    }
    return result;
}

// The last picture that comes out after `run`.
YuvPicture DecodeAll(IMpegVideoDecoder& decoder, Bytes run) {
    FrameDesc frame = {};
    frame.color = FrameColorYV12;
    YuvPicture last;
    for (; CheckedDecode(decoder, run, frame) == S_OK; run.clear()) {
        last = CopyYv12(frame);
    }
    return last;
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const MpegPlan plan = MpegPlan::Begin(input);
    Bytes stream = input.TakeRun();
    CapPictureSize(stream);

    const VideoInitDesc desc = {plan.width, plan.height};
    const auto decoder = NEW_DECODER(CreateVideoDecoder);
    const bool ready = decoder->Init(&desc) == S_OK;
    FUZZ_CHECK(ready == (desc.width > 0 && desc.height > 0));

    FuzzInput runs(stream.data(), stream.size());
    FrameDesc frame = {};
    for (size_t turn = 0; !runs.Empty(); ++turn) {
        const MpegPlan::Call call = plan.calls[turn % plan.calls.size()];
        frame.color = call.output % 11;
        CheckedDecode(*decoder.Get(), runs.TakeRun(RunLength(call.runLength)), frame);
    }
    if (!ready) return 0;

    // An intra and a predicted picture. The filler ends any start code or header that the stream has left open.
    static const Bytes good = [] {
        const std::vector<Bytes> pictures = SplitIntoPictures(ReadMedia("48x32_ip.m1v"));
        return Join({Bytes(8, 0), pictures[0], pictures[1], kSequenceEnd});
    }();
    const auto fresh = NEW_DECODER(CreateVideoDecoder);
    FUZZ_CHECK(fresh->Init(&desc) == S_OK);
    const YuvPicture expected = DecodeAll(*fresh.Get(), good);
    FUZZ_CHECK(expected.width == desc.width && DecodeAll(*decoder.Get(), good) == expected);
    return 0;
}
