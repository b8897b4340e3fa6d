// Prediction of lossless samples (T.81 H.1.2.1). All arithmetic is modulo 2^16.
#pragma once

#include <cstdint>

#include "platform/primitives/status.h"

// The first row of a scan or restart interval: it starts from half the range and predicts from the left.
[[nodiscard]] PrimitiveStatus PredictLosslessFirstRow(const int16_t* differences, uint16_t* out, int width,
                                                      int precision, int pointTransform);

// Any other row, by predictor 1 to 7 of Table H.1; its first sample is predicted from the one above.
[[nodiscard]] PrimitiveStatus PredictLosslessRow(const int16_t* differences, const uint16_t* above, uint16_t* out,
                                                 int width, int predictor);

// Undoes a point transform of 0 to 15 bits.
[[nodiscard]] PrimitiveStatus ShiftLeftInt16(const uint16_t* source, int shift, uint16_t* out, int count);
