// From a component's own resolution to the full resolution of the MCU row.
#include <algorithm>

#include "jpeg/decoder.h"
#include "platform/primitives/upsample.h"

namespace {

// The rules for one component's MCU row, on 8-bit or 16-bit samples.
template <class Sample>
class Upsampler {
public:
    Upsampler(const CJpegColorComponent& component, int scaleFactor)
        : m_component(component),
          m_width(component.m_subRowStep / static_cast<int>(sizeof(Sample)) / scaleFactor),
          m_lines(component.m_fullRowHeight / component.m_vUpsample / scaleFactor) {}

    JpegStatus Run(int row, bool keepHalfWidth) const {
        if (m_component.IsHalvedBothWays()) return FilterBothWays(row);
        if (m_component.m_hUpsample != 2 || m_component.m_vUpsample != 1) return Replicate(m_component.m_hUpsample);
        return keepHalfWidth ? Replicate(1) : FilterAcross();
    }

private:
    Sample* Sub(int line) const {
        return reinterpret_cast<Sample*>(m_component.m_subRowBuffer.m_pBlock + line * m_component.m_subRowStep);
    }
    Sample* Full(int line) const {
        return reinterpret_cast<Sample*>(m_component.m_fullRowBuffer.m_pBlock + line * m_component.m_fullRowStep);
    }

    JpegStatus FilterAcross() const {
        for (int y = 0; y < m_lines; ++y) {
            JPEG_TRY(FromPrimitive(UpsampleRow2x1(Sub(y), m_width, Full(y))));
        }
        return JpegOk;
    }

    // The row's own lines are 1 to m_lines. Below them comes a copy of the last, so that a row never waits for the
    // next; when that arrives, the copy is the true line above it.
    JpegStatus FilterBothWays(int row) const {
        std::copy_n(Sub(row == 0 ? 1 : m_lines + 1), m_width, Sub(0));
        std::copy_n(Sub(m_lines), m_width, Sub(m_lines + 1));
        for (int y = 1; y <= m_lines; ++y) {
            JPEG_TRY(FromPrimitive(UpsampleRow2x2(Sub(y), Sub(y - 1), m_width, Full(2 * y - 2))));
            JPEG_TRY(FromPrimitive(UpsampleRow2x2(Sub(y), Sub(y + 1), m_width, Full(2 * y - 1))));
        }
        return JpegOk;
    }

    // No filtering: each sample is repeated `across` times, and each line as often as the vertical ratio says.
    JpegStatus Replicate(int across) const {
        const int down = m_component.m_vUpsample;
        for (int y = 0; y < m_lines; ++y) {
            const Sample* const source = Sub(y);
            Sample* const first = Full(y * down);
            if (across == 1) {
                std::copy_n(source, m_width, first);
            } else {
                for (int phase = 0; phase < across; ++phase) {
                    for (int x = 0, width = m_width; x < width; ++x) {
                        first[x * across + phase] = source[x];
                    }
                }
            }
            for (int copy = 1; copy < down; ++copy) {
                std::copy_n(first, m_width * across, Full(y * down + copy));
            }
        }
        return JpegOk;
    }

    const CJpegColorComponent& m_component;
    const int m_width;  // of the subsampled row at the output's scale, in samples
    const int m_lines;
};

}  // namespace

JpegStatus CJpegDecoder::UpsampleMcuRow(int row) {
    const bool keepHalfWidth = m_dstSampling == JpegSampling422;
    for (CJpegColorComponent& component : Components()) {
        if (!component.m_needUpsample) continue;
        component.m_needUpsample = 0;
        JPEG_TRY(SampleBytes() == 1 ? Upsampler<uint8_t>(component, m_scaleFactor).Run(row, keepHalfWidth)
                                    : Upsampler<uint16_t>(component, m_scaleFactor).Run(row, keepHalfWidth));
    }
    return JpegOk;
}
