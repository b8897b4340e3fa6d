// Writes the seeds of the two JPEG targets: every coding process, sampling and colour, on every level of kernels.
#include <map>

#include "fuzz/jpeg_plan.h"
#include "jpeg/types.h"
#include "tests/support/jpeg_writer.h"

namespace {

struct Seed {
    Bytes stream;
    JpegColor color;  // one that it can be converted to
};

std::map<std::string, Seed> MakeSeeds() {
    std::map<std::string, Seed> seeds;
    for (const std::string name :
         {"444", "422", "420", "440", "411", "420_finest", "420_wide_tables", "422_restart_rows", "420_restart_7",
          "rgb", "gray", "separate_scans", "progressive", "progressive_finest", "progressive_restart",
          "progressive_split_dc", "progressive_high_first"}) {
        seeds[name] = {ReadMedia("small_" + name + ".jpg"), JpegColorBgr};
    }
    // Without its Huffman and quantization tables, as Motion JPEG frames often come, the stream
    // leaves the decoder to find others.
    seeds["no_tables"] = {WithoutSegments(WithoutSegments(ReadMedia("small_422.jpg"), kDht), kDqt), JpegColorYCbCr};

    // Writes what precedes the scans, so that each seed below adds only its scans and any restart
    // interval.
    const auto start = [](int marker, int precision, int adobe, const std::vector<Factors>& components) {
        return JpegWriter({marker, precision, 11, 5, components})
            .Adobe(adobe)
            .QuantTable(40, marker == kSof1)
            .HuffmanTables()
            .FrameHeader();
    };
    const std::vector<Factors> three(3), four(4), halved = {{2, 2}, {}, {1, 2}};
    seeds["cmyk"] = {start(kSof0, 8, 0, four).SequentialScan().End(), JpegColorCmyk};
    seeds["ycck"] = {start(kSof1, 8, 2, four).SequentialScan().End(), JpegColorCmyk};
    seeds["12_bits"] = {start(kSof1, 12, 0, halved).SequentialScan().End(), JpegColorBgr};
    seeds["12_bits_four"] = {start(kSof0, 12, 3, four).SequentialScan().End(), JpegColorUnknown};
    seeds["12_bits_separate"] = {
        start(kSof1, 12, 0, halved).SequentialScan({2}).SequentialScan({0}).SequentialScan({1}).End(), JpegColorRgb};
    // A lossless restart interval must span whole rows: at 11 samples a row, 22 is two of them.
    seeds["lossless"] = {start(kSof3, 8, 1, three).RestartInterval(22).LosslessScan({}, 4).End(), JpegColorRgba};
    seeds["lossless_grey"] = {start(kSof3, 12, 0, {{}}).LosslessScan({}, 7, 3).End(), JpegColorGray};
    // The interval set after the first scan holds for the third as well, since it lasts until
    // another is defined.
    seeds["lossless_separate"] = {start(kSof3, 16, 0, three)
                                      .LosslessScan({0}, 5)
                                      .RestartInterval(11)
                                      .LosslessScan({1}, 6, 1)
                                      .LosslessScan({2})
                                      .End(),
                                  JpegColorBgr};

    // AVI1 has 14 bytes, which leaves nine after the polarity, so ParseAPP0 also reads the
    // reserved byte and both field sizes, each 0x100 = 256. Exif keeps two bytes of data after its
    // identifier and padding.
    const Bytes segments = Join({Segment(kApp0, {'J', 'F', 'X', 'X', 0, 0x10, 1}),
                                 Segment(kApp0, {'A', 'V', 'I', '1', 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}),
                                 Segment(kApp1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}), Segment(kCom, {'h', 'i'}),
                                 Segment(0xE2, Bytes(700))});
    seeds["segments"] = {WithPrefix(ReadMedia("small_420.jpg"), segments), JpegColorBgra};
    return seeds;
}

}  // namespace

int main() {
    Bytes previous;
    for (const auto& [name, seed] : MakeSeeds()) {
        for (uint8_t n = 0; n < 6; ++n) {
            const std::string file = name + "_" + std::to_string(n);
            // Lossless coding has no DCT to scale, so those seeds stay at scale 0; the others
            // reach 1 to 3 with n = 3 to 5.
            const bool reducible = !name.starts_with("lossless");
            // The target takes kernels % 3 for its first decoding and kernels / 3 % 3 for its
            // second: n = 0 gives 3, so levels 0 and 1; n = 3 gives 6, so levels 0 and 2.
            const JpegPlan plan = {.kernels = static_cast<uint8_t>(n + 3),
                                   .color = static_cast<uint8_t>(seed.color),
                                   .planar = n == 2 || n == 4,
                                   .scale = static_cast<uint8_t>(reducible && n > 2 ? n - 2 : 0),
                                   .adaptive = n == 1,
                                   .precision = 0,
                                   .window = n};
            WriteSeed("jpeg_decoder", file, plan.Before(seed.stream));
            // With n = 2 the seed before this one in name order comes first, so that one object
            // meets both streams. The first name, 12_bits, has none before it and starts with an
            // empty frame.
            if (n < 3)
                WriteSeed("mjpeg_video", file,
                          Join({{n, n}, n == 2 ? previous : seed.stream, kFrameSeparator, {1}, seed.stream}));
        }
        previous = seed.stream;
    }
}
