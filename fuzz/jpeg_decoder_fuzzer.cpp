// Any stream, with any settings, gives a picture or an error. The answer does not depend on the kernels, on the size
// of the input window or on what the destination held, so a success has written all of it.
#include "fuzz/jpeg_plan.h"
#include "tests/support/jpeg_decoding.h"
#include "tests/support/jpeg_writer.h"

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const JpegPlan plan = JpegPlan::Begin(input);
    const Bytes stream = input.TakeRun();
    JpegRequest request = {
        .color = static_cast<JpegColor>(plan.color % 9),
        .planar = plan.planar % 2 != 0,
        .scale = static_cast<JpegDctScale>(plan.scale % 4),
        .adaptive = plan.adaptive % 2 != 0,
        .precision = plan.precision % 3 * 8,
        .window = kHuffmanLookahead + plan.window,
        .fill = 0x00,
        .maxPixels = kMaxFuzzedPixels,
    };

    SelectKernels(plan.kernels);
    CJpegDecoder decoder;
    const JpegResult first = DecodeJpeg(decoder, stream, request);
    FUZZ_CHECK(first.status <= JpegOk && first.status >= JpegErrBadDRI);
    for (const SamplePlane& plane : first.planes) {
        ReadEveryByte(plane.bytes.data(), plane.bytes.size());
    }
    if (first.planes.empty()) return 0;

    // Fill bytes in the midst of entropy-coded data, where none belong, can make a block longer than any window.
    if (FindMarkers(stream, 0xFF).size() < 16) request.window = 16384;
    request.fill = 0xFF;
    SelectKernels(plan.kernels / 3);
    const JpegResult second = DecodeJpeg(stream, request);
    FUZZ_CHECK(second.status == first.status);
    if (first.status == JpegOk && (request.planar || decoder.HasConversionTo(request.color)))
        FUZZ_CHECK(second == first);
    return 0;
}
