/*
 * Rebuilds lossless samples from their differences, one row at a time. PredictLosslessFirstRow
 * needs no row above; PredictLosslessRow takes the finished row above and picks a PredictRow
 * instantiation from a table. Both work on samples still reduced by the point transform, so
 * ShiftLeftInt16 must come after prediction.
 */
#include "platform/primitives/lossless.h"

namespace {

// a lies to the left of the sample, b above it, and c above a.
template <int kPredictor>
int Predict(int a, int b, int c) {
    switch (kPredictor) {
        case 1: return a;
        case 2: return b;
        case 3: return c;
        case 4: return a + b - c;
        // The shift rounds down, also for a negative difference: a = 10, b = 4, c = 7 gives 10 +
        // (-3 >> 1) = 8.
        case 5: return a + ((b - c) >> 1);
        case 6: return b + ((a - c) >> 1);
        default: return (a + b) >> 1;
    }
}

template <int kPredictor>
void PredictRow(const int16_t* differences, const uint16_t* above, uint16_t* out, int width) {
    // `sample` carries the left neighbour along the row; the first sample has none and uses the
    // one above, whatever the predictor.
    uint16_t sample = out[0] = static_cast<uint16_t>(above[0] + differences[0]);
    for (int x = 1; x < width; ++x) {
        // The sum is an int, and the cast keeps its low 16 bits: 65535 + 2 becomes 1.
        sample = out[x] = static_cast<uint16_t>(Predict<kPredictor>(sample, above[x], above[x - 1]) + differences[x]);
    }
}

constexpr decltype(&PredictRow<1>) kRowPredictors[] = {PredictRow<1>, PredictRow<2>, PredictRow<3>, PredictRow<4>,
                                                       PredictRow<5>, PredictRow<6>, PredictRow<7>};

}  // namespace

PrimitiveStatus PredictLosslessFirstRow(const int16_t* differences, uint16_t* out, int width, int precision,
                                        int pointTransform) {
    if (!differences || !out) return PrimitiveErrNull;
    if (width < 1) return PrimitiveErrSize;
    if (precision < 2 || precision > 16 || pointTransform < 0 || pointTransform >= precision) return PrimitiveErrRange;
    // Half of the reduced range: precision 8 with point transform 2 starts from 1 << 5 = 32. The
    // check above keeps the shift within 0 to 15.
    auto sample = static_cast<uint16_t>(1 << (precision - pointTransform - 1));
    for (int x = 0; x < width; ++x) {
        sample = out[x] = static_cast<uint16_t>(sample + differences[x]);
    }
    return PrimitiveOk;
}

PrimitiveStatus PredictLosslessRow(const int16_t* differences, const uint16_t* above, uint16_t* out, int width,
                                   int predictor) {
    if (!differences || !above || !out) return PrimitiveErrNull;
    if (width < 1) return PrimitiveErrSize;
    if (predictor < 1 || predictor > 7) return PrimitiveErrRange;
    kRowPredictors[predictor - 1](differences, above, out, width);
    return PrimitiveOk;
}

PrimitiveStatus ShiftLeftInt16(const uint16_t* source, int shift, uint16_t* out, int count) {
    if (!source || !out) return PrimitiveErrNull;
    if (shift < 0 || shift > 15) return PrimitiveErrRange;
    // A count below 1 writes nothing and still succeeds.
    for (int x = 0; x < count; ++x) {
        out[x] = static_cast<uint16_t>(source[x] << shift);
    }
    return PrimitiveOk;
}
