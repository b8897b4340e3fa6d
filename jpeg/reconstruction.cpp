// From the coefficients of an MCU row to samples in the components' row buffers.
#include <algorithm>

#include "jpeg/decoder.h"
#include "platform/primitives/idct.h"

namespace {

// One of the V rows of blocks that a component has in an MCU row, and the place of its samples.
struct BlockRowJob {
    const CJpegColorComponent& component;
    int index;
    BlockRow blocks;
    int side;  // of the square of samples that a block becomes
    uint8_t* out;
    int step;
};

PrimitiveStatus Transform8Bit(const BlockRowJob& job) {
    const auto transform = job.side == 8   ? DequantIdct8x8To8u
                           : job.side == 4 ? DequantIdctHalfTo8u
                           : job.side == 2 ? DequantIdctQuarterTo8u
                                           : DequantIdctEighthTo8u;
    return transform(job.blocks, job.out, job.step, job.component.m_scanQuantTable.IntegerTable());
}

PrimitiveStatus Transform12Bit(const BlockRowJob& job) {
    return DequantIdct8x8To16u(job.blocks, reinterpret_cast<uint16_t*>(job.out), job.step,
                               job.component.m_scanQuantTable.FloatTable());
}

// `count` is how far along the zigzag the block was coded.
auto CheapestTransform(const int16_t* block, int count) {
    // What the first 24 zigzag positions have outside the top-left 4 x 4; of the first 4, only 16 is outside the 2 x 2.
    constexpr int kOutside4x4[] = {4, 5, 12, 32, 33, 34, 40, 41, 48};
    const auto isZero = [block](int index) { return block[index] == 0; };
    if (count == 1) return DequantIdctDcOnlyTo8u;
    if (count <= 4 && isZero(16)) return DequantIdctSparse2x2To8u;
    if (count <= 24 && std::all_of(std::begin(kOutside4x4), std::end(kOutside4x4), isZero)) {
        return DequantIdctSparse4x4To8u;
    }
    return DequantIdct8x8To8u;
}

PrimitiveStatus TransformAdaptively(const BlockRowJob& job) {
    const CJpegColorComponent& component = job.component;
    const uint8_t* counts = component.m_blockCoefCounts.m_pBlock + job.index * component.m_hSampling;
    const uint16_t* table = component.m_scanQuantTable.IntegerTable();
    uint8_t* out = job.out;
    for (int mcu = 0; mcu < job.blocks.groups; ++mcu) {
        for (int i = 0; i < component.m_hSampling; ++i, out += kBlockSide) {
            const int16_t* block = job.blocks.first + mcu * job.blocks.groupStride + i * kBlockSize;
            const auto transform = CheapestTransform(block, counts[mcu * component.m_mcuBlockStride + i]);
            if (const PrimitiveStatus status = transform({block}, out, job.step, table)) return status;
        }
    }
    return PrimitiveOk;
}

}  // namespace

// A reduced image needs no upsampling of a component that is halved both ways: that is just reduced by half as much.
bool CJpegDecoder::ReconstructsAtFullResolution(const CJpegColorComponent& component) const {
    return component.m_hUpsample * component.m_vUpsample == 1 || (component.IsHalvedBothWays() && m_scaleFactor > 1);
}

CJpegDecoder::ComponentRows CJpegDecoder::ReconstructedRows(const CJpegColorComponent& component) const {
    if (ReconstructsAtFullResolution(component)) {
        return {component.m_fullRowBuffer.m_pBlock, component.m_fullRowStep, 1, 1};
    }
    const int contextLine = component.IsHalvedBothWays() ? component.m_subRowStep : 0;
    return {component.m_subRowBuffer.m_pBlock + contextLine, component.m_subRowStep, component.m_hUpsample,
            component.m_vUpsample};
}

// `side` is what a block of a full-resolution component becomes.
template <class Transform>
JpegStatus CJpegDecoder::TransformBlockRows(const int16_t* coefficients, int side, Transform transform) {
    for (CJpegColorComponent& component : Components()) {
        const ComponentRows rows = ReconstructedRows(component);
        const int ownSide = side * component.m_hUpsample / rows.hRatio;
        component.m_needUpsample = !ReconstructsAtFullResolution(component);
        for (int j = 0; j < component.m_vSampling; ++j) {
            const int firstBlock = component.m_firstBlockInMcu + j * component.m_hSampling;
            const BlockRow blocks = {coefficients + firstBlock * kBlockSize, m_numMcuX, component.m_hSampling,
                                     CoefficientsPerMcu()};
            uint8_t* const out = rows.first + j * ownSide * rows.step;
            JPEG_TRY(FromPrimitive(transform(BlockRowJob{component, j, blocks, ownSide, out, rows.step})));
        }
    }
    return JpegOk;
}

JpegStatus CJpegDecoder::ReconstructSamples(const int16_t* coefficients) {
    if (m_samplePrecision == 12) return ReconstructMcuRow12Bit(coefficients);
    switch (m_dctScale) {
        case JpegDctScaleHalf: return ReconstructMcuRowHalf(coefficients);
        case JpegDctScaleQuarter: return ReconstructMcuRowQuarter(coefficients);
        case JpegDctScaleEighth: return ReconstructMcuRowEighth(coefficients);
        default: break;
    }
    // Only a scan that is output as it is read has the counts that the adaptive choice goes by.
    const bool adaptive = m_useAdaptiveIdct && !m_buffersWholeImage;
    return adaptive ? ReconstructMcuRowAdaptive(coefficients) : ReconstructMcuRow(coefficients);
}

JpegStatus CJpegDecoder::ReconstructMcuRow(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 8, Transform8Bit);
}

JpegStatus CJpegDecoder::ReconstructMcuRowAdaptive(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 8, TransformAdaptively);
}

JpegStatus CJpegDecoder::ReconstructMcuRowHalf(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 4, Transform8Bit);
}

JpegStatus CJpegDecoder::ReconstructMcuRowQuarter(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 2, Transform8Bit);
}

JpegStatus CJpegDecoder::ReconstructMcuRowEighth(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 1, Transform8Bit);
}

JpegStatus CJpegDecoder::ReconstructMcuRow12Bit(const int16_t* coefficients) {
    return TransformBlockRows(coefficients, 8, Transform12Bit);
}
