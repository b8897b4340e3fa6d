#pragma once

#include "jpeg/quant_table.h"
#include "platform/primitives/memory.h"

// An aligned block that knows its size.
class CJpegMemoryBuffer {
public:
    virtual ~CJpegMemoryBuffer() = default;

    // Replaces the block by one that is not zeroed.
    JpegStatus Allocate(int size) {
        m_blockSize = m_pBlock.Allocate(size) ? size : 0;
        return m_pBlock ? JpegOk : JpegErrOutOfMemory;
    }

    int m_blockSize = 0;
    AlignedBlock<uint8_t> m_pBlock;
};

// One component of the frame, with the buffers that carry its samples through an MCU row.
class CJpegColorComponent {
public:
    virtual ~CJpegColorComponent() = default;

    bool IsHalvedBothWays() const { return m_hUpsample == 2 && m_vUpsample == 2; }

    // From the frame header.
    int m_id = 0;
    int m_index = 0;  // position in the frame
    int m_hSampling = 0;
    int m_vSampling = 0;
    int m_hUpsample = 0;  // the frame's largest factor over this one's
    int m_vUpsample = 0;
    int m_blocksInMcu = 0;
    int m_firstBlockInMcu = 0;
    int m_quantSelector = 0;

    // From the scan headers.
    int m_dcSelector = 0;
    int m_acSelector = 0;
    bool m_inScan = false;

    // What stood at the component's own scan. An image of several scans is rebuilt after the last of them, and by
    // then other tables and parameters may be in force.
    CJpegQuantTable m_scanQuantTable;
    int m_scanPredictor = 0;
    int m_scanPointTransform = 0;
    int m_scanRestartInterval = 0;

    int m_scansBegun = 0;
    bool m_scanned = false;  // it has had its scan; progressive: its last DC scan
    int m_acScansDone = 0;   // progressive: it has had its last AC scan

    // The geometry of the two row buffers, in lines and bytes.
    int m_fullRowHeight = 0;
    int m_fullRowStep = 0;
    int m_fullRowSize = 0;
    int m_subRowHeight = 0;
    int m_subRowStep = 0;
    int m_subRowSize = 0;

    int m_needUpsample = 0;  // the current MCU row is in m_subRowBuffer and not yet in m_fullRowBuffer
    int16_t m_lastDc = 0;

    CJpegMemoryBuffer m_fullRowBuffer;  // an MCU row at full resolution
    // An MCU row at the component's own resolution. Halved both ways, it has a context line above and below.
    CJpegMemoryBuffer m_subRowBuffer;

    CJpegMemoryBuffer m_blockCoefCounts;  // for each block of an MCU row, its HuffmanBitState::coefCount
    int m_blocksPerMcuRow = 0;
    int m_mcuBlockStride = 0;

    AlignedBlock<uint16_t> m_losslessRow;
    AlignedBlock<uint16_t> m_losslessPrevRow;  // the row above, before its point transform is undone
};
