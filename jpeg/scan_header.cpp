// The scan header (T.81 B.2.3), and the guess at the image's colours that is made at the first one.
#include "jpeg/decoder.h"

JpegStatus CJpegDecoder::ParseSOS(JpegParseOp op) {
    JPEG_TRY(m_bitStream.ReadWord(&m_scanHeaderLength));
    JPEG_TRY(m_bitStream.ReadByte(&m_scanNumComponents));
    if (m_jpegMode == JpegModeUnknown) return JpegErrBadSOS;
    if (m_scanNumComponents < 1 || m_scanNumComponents > m_numComponents) return JpegErrBadSOS;
    if (m_jpegMode != JpegModeProgressive && m_scanNumComponents != 1 && !IsInterleavedScan()) {
        return JpegErrNotImplemented;
    }
    if (m_scanHeaderLength != 6 + 2 * m_scanNumComponents) return JpegErrBadSOS;

    // A scan with as many components as the frame has them all, even where their identifiers are not distinct.
    for (CJpegColorComponent& component : Components()) {
        component.m_inScan = IsInterleavedScan();
    }
    for (int named = 0; named < m_scanNumComponents; ++named) {
        JPEG_TRY(ParseScanComponent());
    }

    JPEG_TRY(m_bitStream.ReadByte(&m_spectralStart));
    JPEG_TRY(m_bitStream.ReadByte(&m_spectralEnd));
    JPEG_TRY(m_bitStream.ReadNibbles(&m_approxHigh, &m_approxLow));
    if (m_jpegMode == JpegModeLossless && m_approxLow >= m_samplePrecision) return JpegErrBadSOS;

    if (op == JpegParseHeader) m_jpegColor = InferColor();
    m_mcusToRestart = m_restartInterval;
    return EndSegment();
}

JpegStatus CJpegDecoder::ParseScanComponent() {
    int id, dcSelector, acSelector;
    JPEG_TRY(m_bitStream.ReadByte(&id));
    JPEG_TRY(m_bitStream.ReadNibbles(&dcSelector, &acSelector));
    if (dcSelector >= kTableSlots || acSelector >= kTableSlots) return JpegErrBadSOS;

    for (CJpegColorComponent& component : Components()) {
        if (component.m_id != id) continue;
        component.m_inScan = true;
        component.m_lastDc = 0;
        component.m_dcSelector = dcSelector;
        component.m_acSelector = acSelector;
        m_scanComponent = component.m_index;
        return JpegOk;
    }
    return JpegErrBadSOS;
}

// T.81 itself knows no colours. An Adobe segment has the last word, then a JFIF segment, then custom.
JpegColor CJpegDecoder::InferColor() const {
    if (m_hasAdobe) {
        constexpr JpegColor kUntransformed[kMaxComponents] = {JpegColorGray, JpegColorUnknown, JpegColorRgb,
                                                              JpegColorCmyk};
        switch (m_adobeTransform) {
            case 0: return kUntransformed[m_numComponents - 1];
            case 1: return JpegColorYCbCr;
            case 2: return JpegColorYcck;
            default: return JpegColorUnknown;
        }
    }
    if (m_numComponents == 1) return JpegColorGray;
    const bool customarilyYCbCr = m_jpegMode != JpegModeLossless && m_samplePrecision == 8;
    return m_numComponents == 3 && (m_hasJfif || customarilyYCbCr) ? JpegColorYCbCr : JpegColorUnknown;
}
