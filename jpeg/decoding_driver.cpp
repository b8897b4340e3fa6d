// The data pass: which decoder takes a scan, and when an image of several scans reaches the destination.
#include "jpeg/decoder.h"

namespace {

// A scan of a dozen bytes can cost a pass over the image, so their number is bounded, though not for any valid image.
// A progressive component has 64 coefficients, each coded in at most 14 steps (T.81 Table B.3); any other has one scan.
constexpr int kMaxScansOfProgressiveComponent = kBlockSize * 14;
constexpr int kMaxScansOfOtherFrame = 16;

}  // namespace

JpegStatus CJpegDecoder::DecodeScan() {
    JPEG_TRY(InitDecoding());
    JPEG_TRY(CountScan());
    JPEG_TRY(BeginScan());

    const bool lossless = m_jpegMode == JpegModeLossless;
    if (m_jpegMode == JpegModeProgressive) {
        JPEG_TRY(DecodeScanProgressive());
    } else if (IsInterleavedScan()) {
        // It goes straight to the destination, and overwrites what earlier scans may have left in the buffer.
        m_buffersWholeImage = false;
        JPEG_TRY(lossless ? DecodeScanLossless() : m_dstPlanar ? DecodeScanBaselinePlanar() : DecodeScanBaseline());
    } else {
        if (!m_buffersWholeImage) return JpegErrBadSOS;
        JPEG_TRY(lossless ? DecodeScanLosslessNonInterleaved() : DecodeScanBaselineNonInterleaved());
    }
    CountCompleteComponents();
    return JpegOk;
}

JpegStatus CJpegDecoder::CountScan() {
    if (++m_scansBegun > kMaxScansOfOtherFrame && m_jpegMode != JpegModeProgressive) return JpegErrBadSOS;
    for (CJpegColorComponent& component : Components()) {
        if (component.m_inScan && ++component.m_scansBegun > kMaxScansOfProgressiveComponent) return JpegErrBadSOS;
    }
    return JpegOk;
}

JpegStatus CJpegDecoder::BeginScan() {
    JPEG_TRY(FromPrimitive(ResetHuffmanBitState(m_huffmanState.m_pState)));
    m_marker = 0;

    for (CJpegQuantTable& table : m_quantTables) {
        if (!table.m_defined || m_jpegMode == JpegModeLossless) continue;
        if (m_samplePrecision == 12 && !table.FloatTable()) JPEG_TRY(table.BuildFloatTable());
        if (m_samplePrecision == 8 && !table.IntegerTable()) JPEG_TRY(table.BuildIntegerTable());
    }
    // A progressive image may end before a component's first scan, so one that is still waiting takes them too.
    for (CJpegColorComponent& component : Components()) {
        if (component.m_scansBegun > 0 && !component.m_inScan) continue;
        component.m_scanQuantTable = m_quantTables[component.m_quantSelector];
        component.m_scanPredictor = m_spectralStart;
        component.m_scanPointTransform = m_approxLow;
        component.m_scanRestartInterval = m_restartInterval;
    }
    return JpegOk;
}

// By a flag for each component, so that one scanned twice counts once. Progressive scans set the flags themselves.
void CJpegDecoder::CountCompleteComponents() {
    const bool progressive = m_jpegMode == JpegModeProgressive;
    int scanned = 0;
    int acScanned = 0;
    for (CJpegColorComponent& component : Components()) {
        if (component.m_inScan && !progressive) component.m_scanned = true;
        scanned += component.m_scanned;
        acScanned += component.m_acScansDone;
    }
    m_dcScansDone = progressive && scanned == m_numComponents;
    m_componentsDone = progressive ? acScanned : scanned;
}

// Ends the data pass, which has come as far as `status` says. Scans may follow the one that completes an image, so it
// is rebuilt here, once, and not after each of them.
JpegStatus CJpegDecoder::FinishImage(JpegStatus status) {
    const bool progressive = m_jpegMode == JpegModeProgressive;
    const bool complete = m_componentsDone == m_numComponents && (m_dcScansDone || !progressive);
    // A progressive image is a picture at any stage: also at an early EOI, and after a scan that failed.
    const bool presentable = complete || (progressive && (status == JpegOk || status == JpegErrInternal));
    if (!m_initialized || !presentable) return status == JpegOk ? JpegErrBadData : status;
    if (m_buffersWholeImage) JPEG_TRY(RebuildImage());
    return status;
}

JpegStatus CJpegDecoder::RebuildImage() {
    for (int row = 0; row < m_numMcuY; ++row) {
        JPEG_TRY(m_jpegMode == JpegModeLossless ? ReconstructLosslessRow(m_coefBuffer, row)
                                                : ReconstructSamples(CoefficientRow(row)));
        JPEG_TRY(OutputMcuRow(row));
    }
    return JpegOk;
}

// From the row buffers to the destination. Rows must come in order.
JpegStatus CJpegDecoder::OutputMcuRow(int row) {
    if (m_dstPlanar) return StorePlanarMcuRow(row);
    JPEG_TRY(UpsampleMcuRow(row));
    return ColorConvertMcuRow(row);
}
