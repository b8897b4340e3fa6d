// The order in which a scan codes its blocks, and the restarts between them. Shared by the scan decoders.
#pragma once

#include <algorithm>

#include "jpeg/decoder.h"

inline HuffmanSource CJpegDecoder::EntropySource() {
    return {m_bitStream.m_pBuffer, m_bitStream.m_bufferLength, m_bitStream.m_readPos, m_marker,
            *m_huffmanState.m_pState};
}

inline JpegStatus CJpegDecoder::RestartIfDue() {
    return m_restartInterval != 0 && m_mcusToRestart == 0 ? ProcessRestart() : JpegOk;
}

// The count stops at -1, where it is when there are no restarts or a lossless row has run past one.
inline void CJpegDecoder::CountMcus(int count) {
    m_mcusToRestart = std::max(m_mcusToRestart - count, -1);
}

// Calls `decodeBlock(component, block, index)` for the blocks of the scan's components in one MCU row (T.81 A.2.3).
// `index` counts that component's blocks in the row.
template <class DecodeBlock>
JpegStatus CJpegDecoder::WalkMcuRow(int16_t* coefficients, DecodeBlock decodeBlock) {
    for (int column = 0; column < m_numMcuX; ++column, coefficients += CoefficientsPerMcu()) {
        JPEG_TRY(RestartIfDue());
        for (CJpegColorComponent& component : Components()) {
            if (!component.m_inScan) continue;
            int16_t* block = coefficients + component.m_firstBlockInMcu * kBlockSize;
            for (int i = 0; i < component.m_blocksInMcu; ++i, block += kBlockSize) {
                m_bitStream.FillForEntropyDecoder();
                JPEG_TRY(FromPrimitive(decodeBlock(component, block, column * component.m_mcuBlockStride + i)));
            }
        }
        CountMcus(1);
    }
    return JpegOk;
}

// Calls `decodeBlock(block)` for a scan of one component. That covers the component's own blocks, not whole MCUs, and
// each of them counts as an MCU (T.81 A.2.2).
template <class DecodeBlock>
JpegStatus CJpegDecoder::WalkComponent(const CJpegColorComponent& component, DecodeBlock decodeBlock) {
    const int h = component.m_hSampling;
    const int v = component.m_vSampling;
    const int columns = DivideUp(DivideUp(m_imageWidth * h, m_maxHSampling), kBlockSide);
    const int rows = DivideUp(DivideUp(m_imageHeight * v, m_maxVSampling), kBlockSide);

    for (int row = 0; row < rows; ++row) {
        int16_t* const first = CoefficientRow(row / v) + (component.m_firstBlockInMcu + row % v * h) * kBlockSize;
        for (int column = 0, mcu = 0; column < columns; ++mcu) {
            for (int i = 0; i < h && column < columns; ++i, ++column) {
                JPEG_TRY(RestartIfDue());
                m_bitStream.FillForEntropyDecoder();
                JPEG_TRY(FromPrimitive(decodeBlock(first + mcu * CoefficientsPerMcu() + i * kBlockSize)));
                CountMcus(1);
            }
        }
    }
    return JpegOk;
}
