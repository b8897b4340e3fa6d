// From the components' rows to a planar destination: no upsampling and no colour conversion.
//
// A plane gets its component at the resolution it was reconstructed at. Its rows of 8-bit samples are as wide as whole
// MCUs, and those of 16-bit samples as wide as its share of m_dstSize. It gets its share of the image's lines, rounded
// up, which at a reduced size is then divided and rounded down.
#include "jpeg/decoder.h"

int CJpegDecoder::PlanarWidth(const CJpegColorComponent& component) const {
    const int ratio = ReconstructsAtFullResolution(component) ? 1 : component.m_hUpsample;
    return SampleBytes() == 1 ? m_numMcuX * m_mcuWidth / ratio / m_scaleFactor : DivideUp(m_dstSize.width, ratio);
}

JpegStatus CJpegDecoder::StorePlanarMcuRow(int row) {
    for (const CJpegColorComponent& component : Components()) {
        const ComponentRows rows = ReconstructedRows(component);
        const int linesPerRow = m_mcuHeight / rows.vRatio;
        const int lines = row == m_numMcuY - 1 ? linesPerRow - m_yPadding / rows.vRatio : linesPerRow;
        const PlaneSize size = {PlanarWidth(component), lines / m_scaleFactor};
        if (size.height == 0) continue;

        const int step = m_dstLineStep[component.m_index];
        uint8_t* const out = m_dstPlanes[component.m_index] + ptrdiff_t{step} * (row * linesPerRow / m_scaleFactor);
        const auto copy = SampleBytes() == 1 ? CopyPlane8 : CopyPlane16;
        JPEG_TRY(FromPrimitive(copy(rows.first, rows.step, out, step, size)));
    }
    return JpegOk;
}
