// Scans of baseline and extended frames (T.81 F.2).
#include "jpeg/scan_walk.h"

JpegStatus CJpegDecoder::InstallDefaultHuffmanTables() {
    constexpr const JpegHuffmanLists* kDefaults[2][2] = {{&g_stdDcLuminance, &g_stdDcChrominance},
                                                         {&g_stdAcLuminance, &g_stdAcChrominance}};
    for (int tableClass = 0; tableClass < 2; ++tableClass) {
        for (int id = 0; id < 2; ++id) {
            CJpegHuffmanTable& table = (tableClass == 0 ? m_dcTables : m_acTables)[id];
            const JpegHuffmanLists& lists = *kDefaults[tableClass][id];
            if (table.m_empty) JPEG_TRY(table.Define(id, tableClass, lists.bits, lists.values));
        }
    }
    return JpegOk;
}

// An interleaved scan: each MCU row reaches the destination before the next is read.
JpegStatus CJpegDecoder::DecodeScanBaseline() {
    JPEG_TRY(InstallDefaultHuffmanTables());
    // A missing table would pass for damage below, and give a grey picture and success.
    for (const CJpegColorComponent& component : Components()) {
        if (!DcTable(component) || !AcTable(component)) return JpegErrInternal;
    }
    for (int row = 0; row < m_numMcuY; ++row) {
        (void)DecodeHuffmanMcuRow(m_coefBuffer);  // Damage is concealed: a frame with a grey stripe beats none.
        JPEG_TRY(ReconstructSamples(m_coefBuffer));
        JPEG_TRY(OutputMcuRow(row));
    }
    return JpegOk;
}

// The two differ only in how a row is output, and OutputMcuRow chooses that for every kind of scan.
JpegStatus CJpegDecoder::DecodeScanBaselinePlanar() {
    return DecodeScanBaseline();
}

// Writes every block of the row: after a failure the rest are 0, and the next row goes on from where the input stands.
JpegStatus CJpegDecoder::DecodeHuffmanMcuRow(int16_t* coefficients) {
    const HuffmanSource source = EntropySource();
    int16_t* unwritten = coefficients;
    const JpegStatus status = WalkMcuRow(coefficients, [&](CJpegColorComponent& component, int16_t* block, int index) {
        const PrimitiveStatus decoded =
            DecodeHuffmanBlock8x8(source, block, component.m_lastDc, DcTable(component), AcTable(component));
        component.m_blockCoefCounts.m_pBlock[index] = static_cast<uint8_t>(source.state.coefCount);
        unwritten = block + kBlockSize;
        return decoded;
    });
    if (status != JpegOk) {
        ZeroInt16(unwritten, coefficients + m_numMcuX * CoefficientsPerMcu() - unwritten);
        m_marker = 0;
    }
    return status;
}

// A scan of one component, into the buffer of the whole image.
JpegStatus CJpegDecoder::DecodeScanBaselineNonInterleaved() {
    JPEG_TRY(InstallDefaultHuffmanTables());
    const HuffmanSource source = EntropySource();
    CJpegColorComponent& component = m_components[m_scanComponent];
    return WalkComponent(component, [&](int16_t* block) {
        return DecodeHuffmanBlock8x8(source, block, component.m_lastDc, DcTable(component), AcTable(component));
    });
}
