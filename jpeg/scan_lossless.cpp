// Scans of lossless frames (T.81 Annex H). All factors are 1 x 1, so an MCU is a pixel and an MCU row a line.
#include "jpeg/scan_walk.h"
#include "platform/primitives/lossless.h"

// Where a component's differences for a row start in m_coefBuffer.
ptrdiff_t CJpegDecoder::DifferenceOffset(const CJpegColorComponent& component, int row) const {
    const ptrdiff_t line = m_buffersWholeImage ? component.m_index * m_numMcuY + row : component.m_index;
    return line * m_numMcuX;
}

// An interleaved scan: each row reaches the destination before the next is read.
JpegStatus CJpegDecoder::DecodeScanLossless() {
    for (int row = 0; row < m_numMcuY; ++row) {
        JPEG_TRY(DecodeHuffmanLosslessRow(m_coefBuffer));
        JPEG_TRY(ReconstructLosslessRow(m_coefBuffer, row));
        JPEG_TRY(OutputMcuRow(row));
    }
    return JpegOk;
}

// A restart interval is a whole number of rows (T.81 H.1.1). With any other, a row fails at the marker inside it.
JpegStatus CJpegDecoder::DecodeHuffmanLosslessRow(int16_t* diff) {
    JPEG_TRY(RestartIfDue());
    const HuffmanSource source = EntropySource();

    // In pieces, since a row can be longer than the input window.
    const int piece = kMaxSymbolsPerCall / m_numComponents;
    for (int x = 0; x < m_numMcuX; x += piece) {
        int16_t* differences[kMaxComponents];
        const HuffmanDecodeTable* tables[kMaxComponents];
        for (const CJpegColorComponent& component : Components()) {
            differences[component.m_index] = diff + DifferenceOffset(component, 0) + x;
            tables[component.m_index] = DcTable(component);
        }
        m_bitStream.FillForEntropyDecoder();
        const int count = std::min(piece, m_numMcuX - x);
        JPEG_TRY(FromPrimitive(::DecodeHuffmanLosslessRow(source, differences, count, m_numComponents, tables)));
    }
    CountMcus(m_numMcuX);
    return JpegOk;
}

// A scan of one component, into its plane of the buffer of the whole image.
JpegStatus CJpegDecoder::DecodeScanLosslessNonInterleaved() {
    const HuffmanSource source = EntropySource();
    const CJpegColorComponent& component = m_components[m_scanComponent];
    int16_t* const end = m_coefBuffer + DifferenceOffset(component, m_numMcuY);
    for (int16_t* difference = m_coefBuffer + DifferenceOffset(component, 0); difference != end; ++difference) {
        JPEG_TRY(RestartIfDue());
        m_bitStream.FillForEntropyDecoder();
        JPEG_TRY(FromPrimitive(DecodeHuffmanLosslessSample(source, difference, DcTable(component))));
        CountMcus(1);
    }
    return JpegOk;
}

// From differences to samples, in the first line of each full-size row buffer.
JpegStatus CJpegDecoder::ReconstructLosslessRow(const int16_t* diff, int row) {
    const int width = m_numMcuX;
    for (CJpegColorComponent& component : Components()) {
        // When the whole image is rebuilt its restart markers are long gone, but each component's interval tells where
        // they were.
        const int interval = component.m_scanRestartInterval;
        const bool restarts =
            m_buffersWholeImage ? interval != 0 && row * width % interval == 0 : m_restartPending != 0;

        const int16_t* differences = diff + DifferenceOffset(component, row);
        uint16_t* const samples = component.m_losslessRow;
        uint16_t* const above = component.m_losslessPrevRow;
        const int pointTransform = component.m_scanPointTransform;
        JPEG_TRY(
            FromPrimitive(row == 0 || restarts
                              ? PredictLosslessFirstRow(differences, samples, width, m_samplePrecision, pointTransform)
                              : PredictLosslessRow(differences, above, samples, width, component.m_scanPredictor)));

        // The next row is predicted from the unshifted samples, so the shifted ones take the place of the row above.
        uint16_t* const shifted = above;
        uint8_t* const out = component.m_fullRowBuffer.m_pBlock;
        JPEG_TRY(FromPrimitive(ShiftLeftInt16(samples, pointTransform, shifted, width)));
        if (SampleBytes() == 1) {
            JPEG_TRY(FromPrimitive(MaskPlane16InPlace(0xFF, shifted, 2 * width, {width, 1})));
            JPEG_TRY(FromPrimitive(NarrowPlane16To8(shifted, 2 * width, out, width, {width, 1})));
        } else {
            CopyInt16(shifted, out, width);
        }
        component.m_losslessRow.Swap(component.m_losslessPrevRow);
    }
    m_restartPending = 0;
    return JpegOk;
}
