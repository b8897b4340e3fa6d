// What happens once for each image, at its first scan: the frame and the user's settings are checked against each
// other, and the working buffers are made. Every later stage relies on these checks for its bounds.
#include <algorithm>
#include <cstdlib>

#include "jpeg/decoder.h"

namespace {

// The MCU geometry in one direction.
struct McuAxis {
    int mcuSize;
    int mcuCount;
    int padding;

    bool operator==(const McuAxis&) const = default;
};

McuAxis AxisOf(JpegMode mode, int imageSize, int maxSampling) {
    const int mcuSize = std::max(maxSampling, 1) * (mode == JpegModeLossless ? 1 : kBlockSide);
    const int mcuCount = DivideUp(imageSize, mcuSize);
    return {mcuSize, mcuCount, mcuCount * mcuSize - imageSize};
}

}  // namespace

void CJpegDecoder::SetMcuGeometry() {
    const McuAxis x = AxisOf(m_jpegMode, m_imageWidth, m_maxHSampling);
    m_mcuWidth = x.mcuSize;
    m_numMcuX = x.mcuCount;
    m_xPadding = x.padding;
    m_rowBufferWidth = m_numMcuX * m_mcuWidth;

    const McuAxis y = AxisOf(m_jpegMode, m_imageHeight, m_maxVSampling);
    m_mcuHeight = m_rowBufferHeight = y.mcuSize;
    m_numMcuY = y.mcuCount;
    m_yPadding = y.padding;
}

JpegStatus CJpegDecoder::InitDecoding() {
    if (m_initialized) return JpegOk;
    JPEG_TRY(CheckFrame());
    m_scaleFactor = SampleBytes() == 1 ? 1 << m_dctScale : 1;
    JPEG_TRY(CheckDestination());

    m_bufferedMcuRows = 1;
    for (CJpegColorComponent& component : Components()) {
        JPEG_TRY(AllocateRowBuffers(component));
    }
    JPEG_TRY(AllocateCoefficients());

    int stateSize;
    JPEG_TRY(FromPrimitive(HuffmanBitStateSize(&stateSize)));
    if (!m_huffmanState.m_pState.Allocate(stateSize)) return JpegErrOutOfMemory;
    m_initialized = 1;
    return JpegOk;
}

JpegStatus CJpegDecoder::CheckFrame() {
    if (m_jpegMode < JpegModeBaseline || m_jpegMode > JpegModeLossless) return JpegErrBadParam;
    const bool lossless = m_jpegMode == JpegModeLossless;
    for (const CJpegColorComponent& component : Components()) {
        const bool wholeRatios =
            m_maxHSampling % component.m_hSampling == 0 && m_maxVSampling % component.m_vSampling == 0;
        if (!wholeRatios || (lossless && component.m_blocksInMcu != 1)) return JpegErrNotImplemented;
    }

    const bool geometryFits =
        m_imageWidth > 0 && m_imageHeight > 0 && m_rowBufferHeight == m_mcuHeight &&
        AxisOf(m_jpegMode, m_imageWidth, m_maxHSampling) == McuAxis{m_mcuWidth, m_numMcuX, m_xPadding} &&
        AxisOf(m_jpegMode, m_imageHeight, m_maxVSampling) == McuAxis{m_mcuHeight, m_numMcuY, m_yPadding};
    const bool scaleFits =
        m_dctScale >= JpegDctScaleFull && m_dctScale <= (lossless ? JpegDctScaleFull : JpegDctScaleEighth);
    // Lossless samples go into either width, and keep their low bits in the narrower.
    const bool precisionFits = lossless || (m_samplePrecision > 8) == (m_dstPrecision > 8);
    return geometryFits && scaleFits && precisionFits ? JpegOk : JpegErrBadParam;
}

JpegStatus CJpegDecoder::CheckDestination() {
    if (m_dstSize.width < 1 || m_dstSize.width > DivideUp(m_imageWidth, m_scaleFactor)) return JpegErrBadParam;
    if (m_dstSize.height < DivideUp(m_imageHeight, m_scaleFactor)) return JpegErrBadParam;

    const auto holdsRows = [this](int plane, int rowBytes) {
        return m_dstPlanes[plane] && std::abs(int64_t{m_dstLineStep[plane]}) >= rowBytes;
    };
    if (!m_dstPlanar) {
        if (m_dstSampling == JpegSampling422 && m_dstColor != JpegColorYCbCr) return JpegErrBadParam;
        return holdsRows(0, ConvertedRowBytes()) ? JpegOk : JpegErrBadParam;
    }
    for (const CJpegColorComponent& component : Components()) {
        if (!holdsRows(component.m_index, PlanarWidth(component) * SampleBytes())) return JpegErrBadParam;
    }
    return JpegOk;
}

// A line has less than 2^18 bytes and an MCU at most 120 lines, so these sizes fit an int.
JpegStatus CJpegDecoder::AllocateRowBuffers(CJpegColorComponent& component) {
    const bool lossless = m_jpegMode == JpegModeLossless;
    component.m_mcuBlockStride = component.m_blocksInMcu;
    component.m_blocksPerMcuRow = m_numMcuX * component.m_blocksInMcu;

    component.m_fullRowHeight = m_mcuHeight;
    component.m_fullRowStep = m_mcuWidth * m_numMcuX * (lossless ? 2 : SampleBytes());
    component.m_fullRowSize = component.m_fullRowStep * component.m_fullRowHeight;

    component.m_subRowHeight = m_mcuHeight / component.m_vUpsample + (component.IsHalvedBothWays() ? 2 : 0);
    component.m_subRowStep = component.m_fullRowStep / component.m_hUpsample;
    component.m_subRowSize = component.m_subRowStep * component.m_subRowHeight;

    if (lossless) {
        const int bytes = 2 * component.m_fullRowStep;
        if (!component.m_losslessRow.Allocate(bytes) || !component.m_losslessPrevRow.Allocate(bytes)) {
            return JpegErrOutOfMemory;
        }
    }
    JPEG_TRY(component.m_fullRowBuffer.Allocate(component.m_fullRowSize * m_bufferedMcuRows));
    JPEG_TRY(component.m_subRowBuffer.Allocate(component.m_subRowSize * m_bufferedMcuRows));
    // Counts are read also for the empty blocks that stand in for damaged ones, where any count will do.
    JPEG_TRY(component.m_blockCoefCounts.Allocate(component.m_blocksPerMcuRow * m_bufferedMcuRows));
    ZeroBytes(component.m_blockCoefCounts.m_pBlock, component.m_blockCoefCounts.m_blockSize);
    return JpegOk;
}

JpegStatus CJpegDecoder::AllocateCoefficients() {
    m_buffersWholeImage = m_jpegMode == JpegModeProgressive || !IsInterleavedScan();
    const int64_t perMcu = m_jpegMode == JpegModeLossless ? m_blocksPerMcu : CoefficientsPerMcu();
    const int64_t bytes = 2 * perMcu * m_numMcuX * (m_buffersWholeImage ? m_numMcuY : m_bufferedMcuRows);

    m_coefBuffer.Free();
    if (bytes == m_coefBufferBytes) m_coefBuffer.Swap(m_spareCoefBuffer);
    m_spareCoefBuffer.Free();
    m_coefBufferBytes = bytes;
    if (!m_coefBuffer && !m_coefBuffer.Allocate(bytes)) return JpegErrOutOfMemory;

    // Progressive scans add to what is there, and a scan of one component leaves out the blocks beyond its edge.
    ZeroBytes(m_coefBuffer, bytes);
    return JpegOk;
}
