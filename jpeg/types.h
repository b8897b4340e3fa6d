// The vocabulary of the JPEG decoder.
#pragma once

#include "platform/primitives/status.h"

// Hosts see these values: the Motion-JPEG object passes them on.
enum [[nodiscard]] JpegStatus : int{
    JpegOk = 0,
    JpegErrNotImplemented = -1,  // valid JPEG of a kind that is not decoded
    JpegErrInternal = -2,        // a primitive failed, which is also how damaged entropy-coded data shows
    JpegErrBadParam = -3,        // the user's settings do not fit the frame
    JpegErrOutOfData = -4,
    JpegErrEndOfStream = -5,  // the input stream cannot go where it is asked to
    JpegErrOutOfMemory = -6,
    JpegErrBadData = -7,  // a frame header or a scan is missing
    JpegErrBadSOF = -8,
    JpegErrBadDQT = -9,
    JpegErrBadDHT = -10,
    JpegErrBadSOS = -11,
    JpegErrBadDRI = -12,
};

// Passes a failure up to the caller.
#define JPEG_TRY(operation) \
    if (const JpegStatus jpegTried = (operation)) return jpegTried

constexpr JpegStatus FromPrimitive(PrimitiveStatus status) {
    return status == PrimitiveOk ? JpegOk : JpegErrInternal;
}

enum JpegMode : int {
    JpegModeUnknown = 0,  // no frame header has been read
    JpegModeBaseline = 1,
    JpegModeExtended = 2,
    JpegModeProgressive = 3,
    JpegModeLossless = 4,
};

enum JpegColor : int {
    JpegColorUnknown = 0,  // as a destination: the components as they are
    JpegColorGray = 1,
    JpegColorRgb = 2,
    JpegColorBgr = 3,    // destination only
    JpegColorYCbCr = 4,  // as a destination: packed 4:2:2
    JpegColorCmyk = 5,
    JpegColorYcck = 6,
    JpegColorBgra = 7,  // destination only
    JpegColorRgba = 8,  // destination only
};

// Named by the first component's factors, where the two colour components have 1 x 1.
enum JpegSampling : int {
    JpegSampling444 = 0,  // 1 x 1
    JpegSampling422 = 1,  // 2 x 1
    JpegSampling440 = 2,  // 1 x 2
    JpegSampling420 = 3,  // 2 x 2
    JpegSamplingOther = 4,
};

// The value is the power of two by which the picture is reduced.
enum JpegDctScale : int {
    JpegDctScaleFull = 0,
    JpegDctScaleHalf = 1,
    JpegDctScaleQuarter = 2,
    JpegDctScaleEighth = 3,
};

enum JpegParseOp : int {
    JpegParseHeader = 0,  // read up to the first scan header, and put the input back before it
    JpegParseData = 1,    // decode every scan into the destination, up to EOI
};

inline constexpr int kMaxComponents = 4;
inline constexpr int kTableSlots = 4;  // of each kind: quantisation, DC and AC

constexpr int DivideUp(int dividend, int divisor) {
    return (dividend + divisor - 1) / divisor;
}
