// The Motion-JPEG object's whole Decode against libjpeg-turbo's tjDecompress2.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/allocation_meter.h"
#include "bench/benches.h"
#include "bench/measure.h"
#include "tests/support/decoder_module.h"
#include "tests/support/files.h"
#include "tests/support/jpeg_writer.h"

// These rely on <cstdio> and on windows.h before them.
#include <jpeglib.h>
#include <turbojpeg.h>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

struct Coding {
    const char* name;
    int lumaAcross, lumaDown;  // sampling factors
    int quality;
    bool restarts = false;
    bool progressive = false;
    FrameColor color = FrameColorRGB24;
};

constexpr Coding kBaseline = {"4:2:0, quality 85, 24-bit", 2, 2, 85};
constexpr Coding kProgressive = {"progressive 4:2:0, quality 85", 2, 2, 85, false, true};
constexpr Coding kCodings[] = {
    kBaseline,
    {"4:2:0, quality 85, 32-bit", 2, 2, 85, false, false, FrameColorRGB32},
    {"4:2:2, quality 85", 2, 1, 85},
    {"4:2:2, quality 75, a restart every MCU row", 2, 1, 75, true},
    {"4:4:4, quality 95", 1, 1, 95},
    kProgressive,
};

Image LoadPhotograph() {
    const Bytes file = ReadWholeFile("bench/photograph.ppm");
    Image image;
    const std::string header(file.begin(), file.begin() + 32);
    Require(std::sscanf(header.c_str(), "P6 %d %d 255", &image.width, &image.height) == 2, "the photograph is no PPM");
    image.rgb = Slice(file, file.size() - size_t{3} * image.width * image.height);
    return image;
}

// The source repeats where the crop is larger than it.
Image Crop(const Image& source, int left, int top, int width, int height) {
    Image crop = {width, height, Bytes(size_t{3} * width * height)};
    uint8_t* pixel = crop.rgb.data();
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            pixel = std::copy_n(&source.rgb[3 * (y % source.height * source.width + x % source.width)], 3, pixel);
        }
    }
    return crop;
}

Bytes Encode(const Image& image, const Coding& coding) {
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &bytes, &size);
    encoder.image_width = image.width;
    encoder.image_height = image.height;
    encoder.input_components = 3;
    encoder.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, coding.quality, TRUE);
    encoder.comp_info[0].h_samp_factor = coding.lumaAcross;
    encoder.comp_info[0].v_samp_factor = coding.lumaDown;
    encoder.restart_in_rows = coding.restarts;
    if (coding.progressive) jpeg_simple_progression(&encoder);

    jpeg_start_compress(&encoder, TRUE);
    for (size_t y = 0; y < encoder.image_height; ++y) {
        auto* row = const_cast<JSAMPROW>(&image.rgb[y * 3 * image.width]);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    const Bytes jpeg(bytes, bytes + size);
    std::free(bytes);
    return jpeg;
}

class OurDecoder {
public:
    explicit OurDecoder(const Image& image) {
        const VideoInitDesc desc = {image.width, image.height};
        Require(m_decoder->Init(&desc) == S_OK, "Init failed");
    }

    FrameDesc Decode(const Bytes& jpeg, FrameColor color = FrameColorRGB24) {
        FrameDesc frame = {};
        frame.color = color;
        Require(m_decoder->Decode(jpeg.data(), static_cast<int>(jpeg.size()), &frame) == 0, "Decode failed");
        Require(frame.color == color, "Decode gave another format");
        return frame;
    }

private:
    ComPtr<IMjpegVideoDecoder> m_decoder = NEW_DECODER(CreateVideoDecoder_mjpeg);
};

// Our 32-bit output takes the samples for video range, so libjpeg-turbo's is stretched to match, roughly.
double Psnr(const FrameDesc& ours, const Bytes& theirs) {
    const int pixelBytes = ours.color == FrameColorRGB32 ? 4 : 3;
    const int rowBytes = pixelBytes * ours.width[0];
    double squares = 0;
    for (size_t at = 0; at < theirs.size(); ++at) {
        const double expected = pixelBytes == 4 ? std::clamp((theirs[at] - 16) * 255.0 / 219, 0.0, 255.0) : theirs[at];
        const double error = ours.plane[0][at / rowBytes * ours.pitch[0] + at % rowBytes] - expected;
        squares += error * error;
    }
    return 10 * std::log10(255.0 * 255 * theirs.size() / squares);
}

// libjpeg-turbo first. Without flags it uses its accurate inverse DCT and smooth upsampling.
Comparison Race(const Image& image, const Coding& coding) {
    const Bytes jpeg = Encode(image, coding);
    const int format = coding.color == FrameColorRGB32 ? TJPF_BGRA : TJPF_BGR;
    const std::unique_ptr<void, decltype(&tjDestroy)> turbo(tjInitDecompress(), tjDestroy);
    Bytes theirs(static_cast<size_t>(tjPixelSize[format]) * image.width * image.height);
    OurDecoder decoder(image);
    FrameDesc ours = {};
    const Comparison times = Compare(
        [&] {
            Require(tjDecompress2(turbo.get(), jpeg.data(), jpeg.size(), theirs.data(), image.width, 0, image.height,
                                  format, 0) == 0,
                    "tjDecompress2 failed");
        },
        [&] { ours = decoder.Decode(jpeg, coding.color); });
    Require(Psnr(ours, theirs) > 40, "the two decoders gave different pictures");
    return times;
}

void BenchSpeed(const Image& photograph) {
    PrintSection("Motion-JPEG, 1920 x 1080: speed over libjpeg-turbo's");
    const Image crops[] = {Crop(photograph, 0, 0, 1920, 1080), Crop(photograph, 345, 429, 1920, 1080)};
    const double share = 1.0 / std::size(crops);
    double mean = 1;
    for (const Coding& coding : kCodings) {
        Comparison row = {1, 1, 1};  // geometric means over the crops
        for (const Image& crop : crops) {
            const Comparison times = Race(crop, coding);
            row.firstMs *= std::pow(times.firstMs, share);
            row.secondMs *= std::pow(times.secondMs, share);
            row.ratio *= std::pow(times.ratio, share);
        }
        PrintRow(coding.name, Format("%.2f ms", row.secondMs), Format("%.2f ms", row.firstMs), row.ratio,
                 {Target::kAtLeast, 1});
        mean *= std::pow(row.ratio, 1.0 / std::size(kCodings));
    }
    PrintRow("geometric mean", "", "", mean, {Target::kAtLeast, 1.15});
}

// The larger pictures repeat the smallest, so that a pixel takes the same work in all of them.
void BenchScaling(const Image& tile) {
    PrintSection("Motion-JPEG: time for a pixel, over that at 640 x 480");
    for (const Coding& coding : {kBaseline, kProgressive}) {
        const Bytes tileJpeg = Encode(tile, coding);
        OurDecoder tileDecoder(tile);
        for (const auto& [width, height] : {std::pair{1920, 1080}, {3840, 2160}, {7680, 4320}}) {
            const Image image = Crop(tile, 0, 0, width, height);
            const Bytes jpeg = Encode(image, coding);
            OurDecoder decoder(image);
            const Comparison times = Compare([&] { decoder.Decode(jpeg); }, [&] { tileDecoder.Decode(tileJpeg); });
            const double pixels = 1.0 * width * height;
            const double tilePixels = 1.0 * tile.width * tile.height;
            PrintRow(Format("%d x %d, %s", width, height, coding.progressive ? "progressive" : "baseline"),
                     Format("%.2f ns", times.firstMs * 1e6 / pixels),
                     Format("%.2f ns", times.secondMs * 1e6 / tilePixels), times.ratio * tilePixels / pixels,
                     {Target::kAtMost, 1.25});
        }
    }
}

// Each scan refines every block of a full-size component, and there are as many as the decoder takes.
void BenchFlood(const Image& image) {
    PrintSection("Motion-JPEG: time for the worst flood, over a usual frame's");
    JpegWriter writer({.marker = kSof2, .width = image.width, .height = image.height});
    writer.Headers();
    for (int scan = 0; scan < 3 * 896; ++scan) {
        writer.EmptyProgressiveScan(scan % 3, 1, 63, 0x10);
    }
    const Bytes flood = writer.End();
    const Bytes ordinary = Encode(image, kBaseline);
    OurDecoder flooded(image), decoder(image);
    PrintTimes("2688 refinement scans of 1920 x 1080, 4:4:4",
               Compare([&] { flooded.Decode(flood); }, [&] { decoder.Decode(ordinary); }), kFlood);
}

void BenchMemory(const Image& photograph) {
    PrintSection("Motion-JPEG: peak memory");
    const Image image = Crop(photograph, 0, 0, 1920, 1080);
    for (const Coding& coding : {kBaseline, kProgressive}) {
        const Bytes jpeg = Encode(image, coding);
        const AllocationMeter meter;
        OurDecoder(image).Decode(jpeg);
        constexpr double kCoefficientBytes = 120 * 68 * 6 * 64 * 2;  // MCUs, blocks, 16-bit coefficients
        const double kibibytes =
            (1.0 * meter.Peak() - image.rgb.size() - (coding.progressive ? kCoefficientBytes : 0)) / 1024;
        PrintRow(coding.progressive ? "1920 x 1080 progressive, besides picture and coefficients"
                                    : "1920 x 1080 interleaved, besides the picture",
                 Format("%.0f KiB", kibibytes), "1024 KiB", kibibytes / 1024, {Target::kAtMost, 1});
    }

    const Image thumbnail = Crop(photograph, 900, 600, 160, 120);
    std::vector<Bytes> frames;
    for (const Coding& coding : kCodings) {
        frames.push_back(Encode(thumbnail, coding));
    }
    const AllocationMeter meter;
    OurDecoder decoder(thumbnail);
    PrintGrowth("10,000 frames of all six kinds, over the first 1,000", meter, [&](size_t frame) {
        decoder.Decode(frames[frame % frames.size()], kCodings[frame % frames.size()].color);
    });
}

}  // namespace

void BenchMjpeg() {
    const Image photograph = LoadPhotograph();
    BenchSpeed(photograph);
    BenchScaling(Crop(photograph, 800, 500, 640, 480));
    BenchFlood(Crop(photograph, 0, 0, 1920, 1080));
    BenchMemory(photograph);
}
