// The frame header (T.81 B.2.2).
#include <algorithm>

#include "jpeg/decoder.h"

namespace {

// Reads a frame header into the image's size, precision, component layout and sampling. The
// ParseSOF methods differ only in the mode they hand to ParseFrameHeader, which reads the fixed
// fields and has ParseFrameComponent read the components one by one, adding up blocks and maxima
// as it goes. DetectSampling then names the pattern, and the upsampling ratios follow from the
// final maxima. m_jpegMode is set only once all of this has succeeded, since it bars a second
// frame header and lets scans begin.
JpegStatus CheckPrecision(JpegMode mode, int precision) {
    switch (mode) {
        case JpegModeProgressive: return precision == 8 ? JpegOk : JpegErrNotImplemented;
        case JpegModeLossless: return precision >= 2 && precision <= 16 ? JpegOk : JpegErrBadSOF;
        default: return precision == 8 || precision == 12 ? JpegOk : JpegErrBadSOF;
    }
}

bool HasFactors(const CJpegColorComponent& component, int h, int v) {
    return component.m_hSampling == h && component.m_vSampling == v;
}

}  // namespace

JpegStatus CJpegDecoder::ParseSOF0() {
    return ParseFrameHeader(JpegModeBaseline);
}

JpegStatus CJpegDecoder::ParseSOF1() {
    return ParseFrameHeader(JpegModeExtended);
}

JpegStatus CJpegDecoder::ParseSOF2() {
    return ParseFrameHeader(JpegModeProgressive);
}

JpegStatus CJpegDecoder::ParseSOF3() {
    return ParseFrameHeader(JpegModeLossless);
}

JpegStatus CJpegDecoder::ParseFrameHeader(JpegMode mode) {
    // The user has sized the destination, and the decoder perhaps its buffers, by the first one.
    if (m_jpegMode != JpegModeUnknown) return JpegErrBadSOF;

    int length;
    JPEG_TRY(m_bitStream.ReadWord(&length));
    JPEG_TRY(m_bitStream.ReadByte(&m_samplePrecision));
    JPEG_TRY(CheckPrecision(mode, m_samplePrecision));
    JPEG_TRY(m_bitStream.ReadWord(&m_imageHeight));
    JPEG_TRY(m_bitStream.ReadWord(&m_imageWidth));
    JPEG_TRY(m_bitStream.ReadByte(&m_numComponents));
    // The length field and the fixed fields take 8 bytes and a component 3, so three components
    // need a length of 17. The count must be checked before it is used to index m_components.
    if (m_numComponents > kMaxComponents || length != 8 + 3 * m_numComponents) return JpegErrBadSOF;

    // ParseFrameComponent accumulates into these, so nothing may remain from an earlier header
    // that failed halfway.
    m_blocksPerMcu = m_maxHSampling = m_maxVSampling = 0;
    for (int index = 0; index < m_numComponents; ++index) {
        JPEG_TRY(ParseFrameComponent(index));
    }
    JPEG_TRY(DetectSampling());
    for (CJpegColorComponent& component : Components()) {
        // For factors 2 x 2, 1 x 1, 1 x 1 the first component gets ratios of 1 and the others of
        // 2. ParseFrameComponent has refused factors of 0, so the divisors are positive.
        component.m_hUpsample = m_maxHSampling / component.m_hSampling;
        component.m_vUpsample = m_maxVSampling / component.m_vSampling;
    }
    m_jpegMode = mode;
    return EndSegment();
}

JpegStatus CJpegDecoder::ParseFrameComponent(int index) {
    CJpegColorComponent& component = m_components[index];
    component.m_index = index;
    JPEG_TRY(m_bitStream.ReadByte(&component.m_id));
    JPEG_TRY(m_bitStream.ReadNibbles(&component.m_hSampling, &component.m_vSampling));
    // A lone component is never interleaved, so its factors mean nothing (T.81 A.2.2).
    if (m_numComponents == 1) component.m_hSampling = component.m_vSampling = 1;
    JPEG_TRY(m_bitStream.ReadByte(&component.m_quantSelector));
    if (component.m_hSampling < 1 || component.m_vSampling < 1 || component.m_quantSelector >= kTableSlots) {
        return JpegErrBadSOF;
    }

    // Factors 2 x 2, 1 x 1, 1 x 1 give 4, 1 and 1 blocks, starting at 0, 4 and 5 of an MCU of 6.
    component.m_blocksInMcu = component.m_hSampling * component.m_vSampling;
    component.m_firstBlockInMcu = m_blocksPerMcu;
    m_blocksPerMcu += component.m_blocksInMcu;
    m_maxHSampling = std::max(m_maxHSampling, component.m_hSampling);
    m_maxVSampling = std::max(m_maxVSampling, component.m_vSampling);
    return JpegOk;
}

JpegStatus CJpegDecoder::DetectSampling() {
    const int h = m_components[0].m_hSampling;
    const int v = m_components[0].m_vSampling;
    if (m_numComponents == 1) {
        if (h != 1 || v != 1) return JpegErrBadData;
        m_sampling = JpegSampling444;
    } else if (m_numComponents >= 3) {
        constexpr JpegSampling kByFactors[2][2] = {{JpegSampling444, JpegSampling440},
                                                   {JpegSampling422, JpegSampling420}};
        // The bounds on h and v also keep the lookup inside kByFactors. A fourth component must
        // match the first. Three components of 2 x 2 each count as JpegSamplingOther, although
        // their ratios are all 1.
        const bool named = h <= 2 && v <= 2 && HasFactors(m_components[1], 1, 1) && HasFactors(m_components[2], 1, 1) &&
                           (m_numComponents == 3 || HasFactors(m_components[3], h, v));
        m_sampling = named ? kByFactors[h - 1][v - 1] : JpegSamplingOther;
    }
    return JpegOk;
}
