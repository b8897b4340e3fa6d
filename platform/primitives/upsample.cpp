/*
 * Checks the arguments of a line doubling, then runs the filter. Rows of 8 bits go through
 * g_kernels, read at each call, so they follow the table in use; rows of 16 bits run the portable
 * template directly. `out` must hold 2 * width samples.
 */
#include "platform/primitives/upsample.h"

#include "platform/primitives/kernels.h"
#include "platform/primitives/upsample_kernels.h"

namespace {

template <class Sample>
PrimitiveStatus Run(void (*kernel)(const Sample*, const Sample*, int, Sample*), const Sample* nearLine,
                    const Sample* farLine, int width, Sample* out) {
    if (!nearLine || !farLine || !out) return PrimitiveErrNull;
    if (width < 1) return PrimitiveErrSize;
    kernel(nearLine, farLine, width, out);
    return PrimitiveOk;
}

}  // namespace

PrimitiveStatus UpsampleRow2x1(const uint8_t* line, int width, uint8_t* out) {
    // This filter has no vertical part, so the line also serves as the far line, which Run
    // requires to be non-null.
    return Run(g_kernels.upsample2x1, line, line, width, out);
}

PrimitiveStatus UpsampleRow2x1(const uint16_t* line, int width, uint16_t* out) {
    return Run(UpsamplePortable<kTriangle2x1, uint16_t>, line, line, width, out);
}

PrimitiveStatus UpsampleRow2x2(const uint8_t* nearLine, const uint8_t* farLine, int width, uint8_t* out) {
    return Run(g_kernels.upsample2x2, nearLine, farLine, width, out);
}

PrimitiveStatus UpsampleRow2x2(const uint16_t* nearLine, const uint16_t* farLine, int width, uint16_t* out) {
    return Run(UpsamplePortable<kTriangle2x2, uint16_t>, nearLine, farLine, width, out);
}
