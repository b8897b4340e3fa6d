// Any series of frames gives pictures or errors; and a good frame then decodes on the same object.
#include "decoders/memory_input_stream.h"
#include "fuzz/jpeg_plan.h"
#include "jpeg/decoder.h"
#include "tests/support/decoder_module.h"
#include "tests/support/jpeg_writer.h"

namespace {

// The size that lets the frame through to its scans, unless that is too large.
VideoInitDesc SizeOf(const Bytes& stream) {
    CJpegDecoder reader;
    CMemoryInputStream input(stream.data(), static_cast<int>(stream.size()));
    FUZZ_CHECK(reader.m_bitStream.Attach(&input, 4096) == JpegOk);
    (void)reader.ParseBitStream(JpegParseHeader);  // The object is about to meet the same failure.
    if (int64_t{reader.m_imageWidth} * reader.m_imageHeight > kMaxFuzzedPixels) return {1, 1};
    return {reader.m_imageWidth, reader.m_imageHeight};
}

// The picture, or nothing.
Bytes CheckedDecode(IMjpegVideoDecoder& decoder, const Bytes& stream, int color) {
    const VideoInitDesc desc = SizeOf(stream);
    FUZZ_CHECK(decoder.Init(&desc) == S_OK);
    FrameDesc frame = {};
    frame.color = color;
    const HRESULT result = decoder.Decode(stream.data(), static_cast<int>(stream.size()), &frame);
    if (result != S_OK) {
        FUZZ_CHECK(result == E_FAIL || (result < 0 && result >= JpegErrBadDRI));
        FUZZ_CHECK(frame.plane[0] == nullptr);
        return {};
    }
    FUZZ_CHECK(frame.width[0] == desc.width && frame.height[0] == desc.height);
    ReadEveryByte(frame);
    return {frame.plane[0], frame.plane[0] + frame.pitch[0] * frame.height[0]};
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    SelectKernels(input.TakeByte());
    const Bytes frames = input.TakeRun();

    const auto decoder = NEW_DECODER(CreateVideoDecoder_mjpeg);
    for (auto begin = frames.begin(); begin != frames.end();) {
        const uint8_t choice = *begin++;
        const auto end = std::search(begin, frames.end(), kFrameSeparator.begin(), kFrameSeparator.end());
        CheckedDecode(*decoder.Get(), Bytes(begin, end), choice % 2 ? FrameColorRGB32 : FrameColorRGB24);
        if (choice >= 192) decoder->Close();
        begin = end == frames.end() ? end : end + std::ssize(kFrameSeparator);
    }

    static const Bytes good = JpegWriter({kSof0, 8, 9, 9, {{2, 2}, {}, {}}}).Headers().SequentialScan().End();
    static const Bytes expected = CheckedDecode(*NEW_DECODER(CreateVideoDecoder_mjpeg).Get(), good, FrameColorRGB24);
    FUZZ_CHECK(!expected.empty() && CheckedDecode(*decoder.Get(), good, FrameColorRGB24) == expected);
    return 0;
}
