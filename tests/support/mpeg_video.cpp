#include "tests/support/mpeg_video.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr uint8_t kSequenceHeaderCode = 0xB3;

Bytes CopyPlane(const uint8_t* top, int pitch, int width, int height) {
    Bytes plane;
    for (int row = 0; row < height; ++row, top += pitch) {
        plane.insert(plane.end(), top, top + width);
    }
    return plane;
}

// mpeg2dec writes each picture, in whole macroblocks, as one grey image: luma above, Cb and Cr side by side below.
std::vector<YuvPicture> ReadPictures(const Bytes& file, int width, int height) {
    const int pitch = (width + 15) / 16 * 16;
    const int rows = (height + 15) / 16 * 16;
    const std::string header = "P5\n" + std::to_string(pitch) + " " + std::to_string(rows * 3 / 2) + "\n255\n";
    const size_t imageBytes = header.size() + pitch * rows * 3 / 2;
    if (file.empty() || file.size() % imageBytes != 0) throw std::runtime_error("reference pictures of another size");

    std::vector<YuvPicture> pictures;
    for (size_t at = 0; at < file.size(); at += imageBytes) {
        const uint8_t* luma = &file[at + header.size()];
        const auto chroma = [&](int left) {
            return CopyPlane(luma + pitch * rows + left, pitch, (width + 1) / 2, (height + 1) / 2);
        };
        pictures.push_back({width, height, CopyPlane(luma, pitch, width, height), chroma(0), chroma(pitch / 2)});
    }
    return pictures;
}

using Pixel = std::array<double, 3>;

// Y, Cb and Cr; or blue, green and red. A 5-bit or 6-bit value stands for the 8-bit one with zeros appended.
Pixel ReadPixel(const FrameDesc& frame, int x, int y) {
    const auto sample = [&frame](int plane, int column, int row) -> double {
        return frame.plane[plane][static_cast<ptrdiff_t>(row) * frame.pitch[plane] + column];
    };
    const auto at = [&](int offset) { return sample(0, offset, y); };
    const auto field = [&](int shift, int bits) -> double {
        return (static_cast<int>(at(2 * x) + 256 * at(2 * x + 1)) >> shift & ((1 << bits) - 1)) << (8 - bits);
    };
    switch (frame.color) {
        case FrameColorYV12: return {at(x), sample(2, x / 2, y / 2), sample(1, x / 2, y / 2)};
        case FrameColorYUY2: return {at(2 * x), at(x / 2 * 4 + 1), at(x / 2 * 4 + 3)};
        case FrameColorRGB555: return {field(0, 5), field(5, 5), field(10, 5)};
        case FrameColorRGB565: return {field(0, 5), field(5, 6), field(11, 5)};
        case FrameColorRGB24: return {at(3 * x), at(3 * x + 1), at(3 * x + 2)};
        case FrameColorRGB32:
            if (at(4 * x + 3) != 255) return {-255, -255, -255};
            return {at(4 * x), at(4 * x + 1), at(4 * x + 2)};
        default: throw std::invalid_argument("no such colour format");
    }
}

bool IsYuv(int color) {
    return color == FrameColorYV12 || color == FrameColorYUY2;
}

Pixel ExpectedPixel(const YuvPicture& picture, int color, int x, int y) {
    const int chroma = y / 2 * ((picture.width + 1) / 2) + x / 2;
    const Pixel yuv = {1.0 * picture.y[y * picture.width + x], 1.0 * picture.cb[chroma], 1.0 * picture.cr[chroma]};
    if (IsYuv(color)) return yuv;

    const double luma = (yuv[0] - 16) * 255 / 219;
    const double blue = luma + 1.772 * (yuv[1] - 128) * 255 / 224;
    const double red = luma + 1.402 * (yuv[2] - 128) * 255 / 224;
    const double green = (luma - 0.299 * red - 0.114 * blue) / 0.587;
    return {std::clamp(blue, 0.0, 255.0), std::clamp(green, 0.0, 255.0), std::clamp(red, 0.0, 255.0)};
}

}  // namespace

Clip LoadClip(const std::string& name) {
    int width = 0;
    int height = 0;
    if (std::sscanf(name.c_str(), "%dx%d", &width, &height) != 2) throw std::invalid_argument(name);
    return LoadClipAs(name, width, height);
}

Clip LoadClipAs(const std::string& name, int width, int height) {
    Clip clip = {width, height, ReadMedia(name), ReadPictures(ReadMedia(name + ".pgm"), width, height)};
    for (const size_t at : FindStartCodes(clip.stream, kSequenceHeaderCode)) {
        clip.stream[at + 4] = static_cast<uint8_t>(width >> 4);
        clip.stream[at + 5] = static_cast<uint8_t>(width << 4 | height >> 8);
        clip.stream[at + 6] = static_cast<uint8_t>(height);
    }
    return clip;
}

std::vector<size_t> FindStartCodes(const Bytes& stream, uint8_t code) {
    std::vector<size_t> offsets;
    for (size_t at = 0; at + 4 <= stream.size(); ++at) {
        if (stream[at] == 0 && stream[at + 1] == 0 && stream[at + 2] == 1 && stream[at + 3] == code)
            offsets.push_back(at);
    }
    return offsets;
}

std::vector<Bytes> SplitIntoPictures(const Bytes& stream) {
    std::vector<std::pair<size_t, uint8_t>> headers;
    for (const uint8_t code : {0x00, 0xB3, 0xB7, 0xB8}) {
        for (const size_t at : FindStartCodes(stream, code)) {
            headers.emplace_back(at, code);
        }
    }
    headers.emplace_back(stream.size(), 0xB7);
    std::sort(headers.begin(), headers.end());

    std::vector<Bytes> pieces;
    size_t begin = 0;
    for (size_t index = 0; index + 1 < headers.size(); ++index) {
        const size_t end = headers[index + 1].first;
        if (headers[index].second == 0x00) pieces.push_back(Slice(stream, begin, end));
        if (headers[index].second == 0x00 || headers[index].second == 0xB7) begin = end;
    }
    return pieces;
}

YuvPicture CopyYv12(const FrameDesc& frame) {
    const auto plane = [&frame](int index) {
        return CopyPlane(frame.plane[index], frame.pitch[index], frame.width[index], frame.height[index]);
    };
    return {frame.width[0], frame.height[0], plane(0), plane(2), plane(1)};
}

PictureError ComparePicture(const FrameDesc& frame, const YuvPicture& reference) {
    double squares = 0;
    double largest = 0;
    for (int y = 0; y < reference.height; ++y) {
        for (int x = 0; x < reference.width; ++x) {
            const Pixel actual = ReadPixel(frame, x, y);
            const Pixel expected = ExpectedPixel(reference, frame.color, x, y);
            for (int channel = 0; channel < 3; ++channel) {
                const double error = std::abs(actual[channel] - expected[channel]);
                squares += error * error;
                largest = std::max(largest, error);
            }
        }
    }
    return {10 * std::log10(255.0 * 255 * 3 * reference.width * reference.height / squares), largest};
}

std::string PictureMismatch(const FrameDesc& frame, const YuvPicture& reference) {
    const bool sixteenBits = frame.color == FrameColorRGB555 || frame.color == FrameColorRGB565;
    const PictureError limit = IsYuv(frame.color) ? PictureError{50, 4}
                               : sixteenBits      ? PictureError{35, 18}
                                                  : PictureError{43, 12};
    const PictureError error = ComparePicture(frame, reference);
    if (error.psnr > limit.psnr && error.largest <= limit.largest) return {};
    return "colour " + std::to_string(frame.color) + ": " + std::to_string(error.psnr) + " dB, largest error " +
           std::to_string(error.largest);
}
