// From the components' full-resolution rows to the pixels of an interleaved destination.
#include "jpeg/decoder.h"
#include "platform/primitives/color.h"

namespace {

using Convert = PrimitiveStatus (*)(const PlaneStrip&);

PrimitiveStatus Copy8(const PlaneStrip& strip) {
    return CopyPlane8(strip.planes[0], strip.planeStep, strip.out, strip.outStep, strip.size);
}

PrimitiveStatus Copy16(const PlaneStrip& strip) {
    return CopyPlane16(strip.planes[0], strip.planeStep, strip.out, strip.outStep, strip.size);
}

// Fixes the alpha argument at compile time, so that an operation with this extra parameter fits
// the plain Convert signature.
template <PrimitiveStatus (*kConvert)(const PlaneStrip&, uint8_t alpha)>
PrimitiveStatus Opaque(const PlaneStrip& strip) {
    return kConvert(strip, 255);
}

struct Conversion {
    JpegColor from;
    JpegColor to;
    int channels;                    // samples for each pixel of the destination
    int components[kMaxComponents];  // whose planes the operation gets, in its order
    Convert convert8;
    Convert convert16;  // null where there is no 16-bit form
};

// Rows from unknown to unknown differ in their channel count, which picks among them; every other
// pair of colours stands once, so the order of the rows does not matter. The component indices do
// part of the work: {2, 1, 0} makes BGR from RGB with the same interleaving, and {0, 0, 0} repeats
// the gray plane.
constexpr Conversion kConversions[] = {
    {JpegColorUnknown, JpegColorUnknown, 1, {0}, Copy8, Copy16},
    {JpegColorUnknown, JpegColorUnknown, 3, {0, 1, 2}, Interleave3Planes8, Interleave3Planes16},
    {JpegColorUnknown, JpegColorUnknown, 4, {0, 1, 2, 3}, Interleave4Planes8, Interleave4Planes16},
    {JpegColorGray, JpegColorGray, 1, {0}, Copy8, Copy16},
    {JpegColorGray, JpegColorRgb, 3, {0, 0, 0}, Interleave3Planes8, nullptr},
    {JpegColorGray, JpegColorBgr, 3, {0, 0, 0}, Interleave3Planes8, nullptr},
    {JpegColorRgb, JpegColorRgb, 3, {0, 1, 2}, Interleave3Planes8, Interleave3Planes16},
    {JpegColorRgb, JpegColorBgr, 3, {2, 1, 0}, Interleave3Planes8, Interleave3Planes16},
    {JpegColorRgb, JpegColorBgra, 4, {2, 1, 0}, Opaque<Interleave3PlanesWithAlpha8>, nullptr},
    {JpegColorYCbCr, JpegColorGray, 1, {0}, Copy8, nullptr},
    {JpegColorYCbCr, JpegColorRgb, 3, {0, 1, 2}, JfifYCbCrToRgb, nullptr},
    {JpegColorYCbCr, JpegColorBgr, 3, {0, 1, 2}, JfifYCbCrToBgr, nullptr},
    {JpegColorYCbCr, JpegColorRgba, 4, {0, 1, 2}, Opaque<YCbCrToRgbaVideoRange>, nullptr},
    {JpegColorYCbCr, JpegColorBgra, 4, {0, 1, 2}, Opaque<YCbCrToBgraVideoRange>, nullptr},
    {JpegColorYCbCr, JpegColorYCbCr, 2, {0, 1, 2}, YCbCr422ToPacked, nullptr},
    {JpegColorCmyk, JpegColorCmyk, 4, {0, 1, 2, 3}, Interleave4Planes8, nullptr},
    {JpegColorYcck, JpegColorCmyk, 4, {0, 1, 2, 3}, YcckToCmyk, nullptr},
};

const Conversion* FindConversion(const CJpegDecoder& decoder, JpegColor to) {
    // The packed form needs 4:2:2 in both the frame and the destination; any other sampling counts
    // as no conversion, although the table has the pair.
    if (to == JpegColorYCbCr && (decoder.m_sampling != JpegSampling422 || decoder.m_dstSampling != JpegSampling422)) {
        return nullptr;
    }
    for (const Conversion& conversion : kConversions) {
        if (conversion.from != decoder.m_jpegColor || conversion.to != to) continue;
        // An unknown colour with 3 components takes the three-plane row, while one with 2 matches
        // nothing and ends in null.
        if (to != JpegColorUnknown || conversion.channels == decoder.m_numComponents) return &conversion;
    }
    return nullptr;
}

}  // namespace

bool CJpegDecoder::HasConversionTo(JpegColor color) const {
    return FindConversion(*this, color) != nullptr;
}

int CJpegDecoder::ConvertedRowBytes() const {
    const Conversion* conversion = FindConversion(*this, m_dstColor);
    // At 0 bytes CheckDestination still wants a destination pointer, but accepts any line step.
    if (!conversion) return 0;
    // Packed pixels share chroma in pairs, so an odd last column is not counted: width 5 gives 4
    // pixels of 2 bytes, 8 in all.
    const int pixels = m_dstColor == JpegColorYCbCr ? m_dstSize.width / 2 * 2 : m_dstSize.width;
    return pixels * conversion->channels * SampleBytes();
}

JpegStatus CJpegDecoder::ColorConvertMcuRow(int row) {
    const Conversion* conversion = FindConversion(*this, m_dstColor);
    if (!conversion) {
        return m_jpegColor == JpegColorUnknown && m_dstColor == JpegColorUnknown ? JpegErrNotImplemented : JpegOk;
    }
    const Convert convert = SampleBytes() == 1 ? conversion->convert8 : conversion->convert16;
    // The lookup ignores the sample width, so gray to RGB is found for a 16-bit destination too
    // and stops here.
    if (!convert) return JpegErrInternal;

    // The last MCU row is cut to the image: 20 lines in MCUs of 16 make 2 rows with a padding of
    // 12, which leaves 4 lines.
    const int lines = row == m_numMcuY - 1 ? m_mcuHeight - m_yPadding : m_rowBufferHeight;
    PlaneStrip strip = {
        .planes = {},
        .planeStep = m_components[0].m_fullRowStep,
        .out = m_dstPlanes[0] + ptrdiff_t{m_dstLineStep[0]} * (row * m_mcuHeight / m_scaleFactor),
        .outStep = m_dstLineStep[0],
        .size = {m_dstSize.width, DivideUp(lines, m_scaleFactor)},
    };
    // An Adobe segment can claim a colour that has more components than the frame. Their planes stay null, which the
    // operation refuses.
    for (int plane = 0; plane < kMaxComponents; ++plane) {
        const int index = conversion->components[plane];
        if (index < m_numComponents) strip.planes[plane] = m_components[index].m_fullRowBuffer.m_pBlock;
    }
    return FromPrimitive(convert(strip));
}
