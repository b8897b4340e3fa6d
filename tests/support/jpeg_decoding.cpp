/*
 * Runs a decoder over a stream in memory in two passes. The header pass tells the frame's size and
 * components, from which the destination planes are sized, filled and handed over as raw pointers;
 * the data pass then writes into them. A failure before the second pass returns a result without
 * planes.
 */
#include "tests/support/jpeg_decoding.h"

#include "decoders/memory_input_stream.h"

namespace {

int RowSamples(const CJpegDecoder& decoder) {
    const int width = decoder.m_dstSize.width;
    switch (decoder.m_dstColor) {
        case JpegColorUnknown: return width * decoder.m_numComponents;
        case JpegColorGray: return width;
        // Each pair of pixels takes four samples, and an odd last pixel adds none: a width of 35
        // gives 68.
        case JpegColorYCbCr: return width / 2 * 4;
        case JpegColorRgb:
        case JpegColorBgr: return width * 3;
        default: return width * 4;
    }
}

PlaneSize PlanarSize(const CJpegDecoder& decoder, const CJpegColorComponent& component, int divisor) {
    // In scaled output, a component that is upsampled 2 x 2 is sized as if it needed no
    // upsampling. At divisor 2 and width 32 its plane is 16 wide, not 8.
    const bool enlarged = divisor > 1 && component.m_hUpsample == 2 && component.m_vUpsample == 2;
    const int across = enlarged ? 1 : component.m_hUpsample;
    const int down = enlarged ? 1 : component.m_vUpsample;
    const int width = decoder.m_dstPrecision > 8 ? decoder.m_imageWidth : decoder.m_rowBufferWidth;
    return {DivideUp(width, across) / divisor, DivideUp(decoder.m_imageHeight, down) / divisor};
}

}  // namespace

JpegResult DecodeJpeg(CJpegDecoder& decoder, const Bytes& stream, const JpegRequest& request) {
    CMemoryInputStream input(stream.data(), static_cast<int>(stream.size()));
    // The caller may pass a decoder that has been used before, so it is reset ahead of the new
    // stream.
    decoder.Reset();
    JpegResult result;
    result.status = decoder.m_bitStream.Attach(&input, request.window);
    if (result.status == JpegOk) result.status = decoder.ParseBitStream(JpegParseHeader);
    // An unknown mode returns JpegOk but no planes, so callers can't take the status alone as
    // proof of a picture.
    if (result.status != JpegOk || decoder.m_jpegMode == JpegModeUnknown) return result;
    // The product is taken in 64 bits, since 65535 x 65535 doesn't fit an int, and checked before
    // any plane is allocated.
    if (int64_t{decoder.m_imageWidth} * decoder.m_imageHeight > request.maxPixels) return {JpegErrOutOfMemory, {}};

    decoder.SetMcuGeometry();
    decoder.m_dstPrecision = request.precision ? request.precision : decoder.m_samplePrecision > 8 ? 16 : 8;
    const int sampleBytes = decoder.m_dstPrecision / 8;
    // The scale serves as a shift count, and only 8-bit output shrinks; 16-bit planes keep the
    // full size.
    const int divisor = sampleBytes == 1 ? 1 << request.scale : 1;
    decoder.m_dctScale = request.scale;
    decoder.m_useAdaptiveIdct = request.adaptive;
    decoder.m_dstSize = {DivideUp(decoder.m_imageWidth, divisor), DivideUp(decoder.m_imageHeight, divisor)};
    decoder.m_dstColor = request.color;
    decoder.m_dstSampling = request.color == JpegColorYCbCr ? JpegSampling422 : JpegSampling444;
    decoder.m_dstPlanar = request.planar;

    // The vector gets its final size before the loop, because the decoder receives pointers into
    // the planes' buffers.
    result.planes.resize(request.planar ? decoder.m_numComponents : 1);
    for (size_t c = 0; c < result.planes.size(); ++c) {
        const PlaneSize size = request.planar ? PlanarSize(decoder, decoder.m_components[c], divisor)
                                              : PlaneSize{RowSamples(decoder), decoder.m_dstSize.height};
        SamplePlane& plane = result.planes[c];
        plane = {size.width, size.height, sampleBytes, Bytes(size.width * size.height * sampleBytes, request.fill)};
        plane.bytes.reserve(1);  // Even a plane without rows has an address.
        decoder.m_dstPlanes[c] = plane.bytes.data();
        decoder.m_dstLineStep[c] = size.width * sampleBytes;
    }
    if (request.meddle) request.meddle(decoder);
    result.status = decoder.ParseBitStream(JpegParseData);
    return result;
}

JpegResult DecodeJpeg(const Bytes& stream, const JpegRequest& request) {
    CJpegDecoder decoder;
    return DecodeJpeg(decoder, stream, request);
}
