// The generated MPEG video streams (scripts/make-test-media.sh), and judging pictures against libmpeg2's.
#pragma once

#include <string>
#include <vector>

#include "decoders/host_api.h"
#include "tests/support/files.h"

inline constexpr FrameColor kAllColors[] = {FrameColorYV12,   FrameColorYUY2,  FrameColorRGB555,
                                            FrameColorRGB565, FrameColorRGB24, FrameColorRGB32};

// Planar 4:2:0 without padding.
struct YuvPicture {
    int width = 0;
    int height = 0;
    Bytes y, cb, cr;

    bool operator==(const YuvPicture&) const = default;
};

struct Clip {
    int width = 0;
    int height = 0;
    Bytes stream;                      // ends in a sequence end code
    std::vector<YuvPicture> pictures;  // libmpeg2's, in display order
};

// For example "352x240_ipb.m1v".
Clip LoadClip(const std::string& name);

// The same clip with another size in its sequence headers. The number of macroblocks must stay the same.
Clip LoadClipAs(const std::string& name, int width, int height);

// The offsets of the start codes 00 00 01 `code`.
std::vector<size_t> FindStartCodes(const Bytes& stream, uint8_t code);

// One piece for each coded picture, with the headers before it. The end code is left out.
std::vector<Bytes> SplitIntoPictures(const Bytes& stream);

// The picture that a YV12 frame describes.
YuvPicture CopyYv12(const FrameDesc& frame);

// How far a picture is from the reference, converted exactly by ITU-R BT.601, in steps of 8-bit samples.
struct PictureError {
    double psnr = 0;  // dB
    double largest = 0;
};

// Reads frame.color, frame.plane and frame.pitch, which is negative for rows that are stored bottom-up.
PictureError ComparePicture(const FrameDesc& frame, const YuvPicture& reference);

// Empty when the picture is libmpeg2's, within what the inverse DCT and the format's rounding allow; else what is
// wrong.
std::string PictureMismatch(const FrameDesc& frame, const YuvPicture& reference);
