// Writes the seeds of the two MPEG targets: every kind of picture and every audio layer, on both kinds of kernel.
#include "fuzz/mpeg_plan.h"
#include "tests/support/mpeg_video.h"
#include "tests/support/mpeg_writer.h"

namespace {

void WriteVideoSeeds(uint8_t kernels) {
    const auto write = [kernels](const std::string& name, uint8_t width, uint8_t height, uint8_t color,
                                 const Bytes& stream) {
        // RunLength turns 140, 1, 0 and 90 into runs of 676, 1, 0 and 90 bytes, so a round takes
        // 767 bytes and holds one call without input.
        const MpegPlan plan = {kernels, width, height, {{{140, color}, {1, color}, {0, color}, {90, color}}}};
        WriteSeed("mpeg_video", name + "_" + std::to_string(color) + "_" + std::to_string(kernels),
                  plan.Before(stream));
    };
    const Bytes odd = LoadClipAs("48x32_ipb.m1v", 37, 19).stream;
    for (const FrameColor color : kAllColors) {
        write("predicted", 48, 32, color, ReadMedia("48x32_ip.m1v"));
        write("bidirectional_odd", 37, 19, color, odd);
        // Init asks for 21 x 75 while the stream codes 48 x 32, so the two sizes disagree in both
        // directions.
        write("resized", 21, 75, color, ReadMedia("48x32_ipb.m1v"));
    }
    // After a few pictures that give nothing, the slices of the next are surveyed.
    const Bytes misses = Join({SequenceHeader(48, 32), Repeat(PictureHeader('I'), 2)});
    const std::vector<Bytes> pictures = SplitIntoPictures(ReadMedia("48x32_ip.m1v"));
    write("surveyed", 48, 32, FrameColorYV12, Join({misses, pictures[0], misses, pictures[1], kSequenceEnd}));
    write("mpeg2", 48, 32, FrameColorYV12, ReadMedia("48x32_mpeg2.m2v"));
    // The coded size changes from 37 x 19 to 48 x 32 in mid-stream.
    write("two_sizes", 48, 32, FrameColorRGB24, Join({odd, ReadMedia("48x32_ip.m1v")}));
}

void WriteAudioSeeds(uint8_t kernels) {
    // The audio target ignores width and height. Room goes in steps of 24 bytes: 192 gives 4608,
    // enough for 1152 stereo samples of 16 bits; 96 gives half of that, and 255 gives 6120.
    const MpegPlan plan = {kernels, 0, 0, {{{140, 192}, {3, 96}, {0, 255}, {135, 192}}}};
    const auto write = [&](const std::string& name, const Bytes& stream) {
        WriteSeed("mpeg_audio", name + "_" + std::to_string(kernels), plan.Before(stream));
    };
    const auto start = [](const char* name) { return Slice(ReadMedia(name), 0, 2000); };
    for (const char* name :
         {"44100_stereo.mp1", "48000_stereo.mp2", "44100_stereo.mp2", "32000_mono.mp2", "24000_stereo.mp2",
          "44100_stereo.mp3", "48000_stereo_vbr.mp3", "32000_mono_clipping.mp3", "22050_stereo.mp3", "8000_mono.mp3"}) {
        write(name, start(name));
    }
    // The size field says 4, for the bytes after it. They start with FF FE, which resembles the
    // sync of an audio frame, so a decoder has to pass the tag by its size.
    const Bytes tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 4, 0xFF, 0xFE, 'T', 0};
    write("tag_and_two_formats", Join({tag, start("8000_mono.mp3"), start("44100_stereo.mp2")}));
}

}  // namespace

int main() {
    for (const uint8_t kernels : {0, 1}) {
        WriteVideoSeeds(kernels);
        WriteAudioSeeds(kernels);
    }
}
