// Scans of progressive frames (T.81 G.1.2, G.2), each of which adds to the coefficients of the whole image.
#include "jpeg/scan_walk.h"

JpegStatus CJpegDecoder::DecodeScanProgressive() {
    return m_spectralStart != 0 && m_spectralEnd != 0 ? DecodeAcScan() : DecodeDcScan();
}

JpegStatus CJpegDecoder::DecodeDcScan() {
    const HuffmanSource source = EntropySource();
    const auto decodeBlock = [&](CJpegColorComponent& component, int16_t* block, int /*index*/) {
        if (m_approxHigh != 0) return DecodeProgressiveDcRefine(source, block, m_approxLow);
        return DecodeProgressiveDcFirst(source, block, component.m_lastDc, m_approxLow, DcTable(component));
    };

    if (m_scanNumComponents == 1) {
        CJpegColorComponent& component = m_components[m_scanComponent];
        JPEG_TRY(WalkComponent(component, [&](int16_t* block) { return decodeBlock(component, block, 0); }));
    } else {
        for (int row = 0; row < m_numMcuY; ++row) {
            JPEG_TRY(WalkMcuRow(CoefficientRow(row), decodeBlock));
        }
    }
    for (CJpegColorComponent& component : Components()) {
        if (component.m_inScan && m_approxLow == 0) component.m_scanned = true;
    }
    return JpegOk;
}

// An AC scan has one component. Where a header names more, it is the last.
JpegStatus CJpegDecoder::DecodeAcScan() {
    const HuffmanSource source = EntropySource();
    CJpegColorComponent& component = m_components[m_scanComponent];
    const SpectralBand band = {m_spectralStart, m_spectralEnd, m_approxLow};
    const HuffmanDecodeTable* table = AcTable(component);
    const auto decode = m_approxHigh == 0 ? DecodeProgressiveAcFirst : DecodeProgressiveAcRefine;

    JPEG_TRY(WalkComponent(component, [&](int16_t* block) { return decode(source, block, band, table); }));
    if (band.end == kBlockSize - 1 && band.lowBit == 0) component.m_acScansDone = 1;
    return JpegOk;
}
