#pragma once

// What a primitive returns: 0 on success, a negative status on failure.
enum PrimitiveStatus : int {
    PrimitiveOk = 0,
    PrimitiveErrBadRun = -2,  // a run of zeros reaches past the last coefficient
    PrimitiveErrRange = -5,
    PrimitiveErrSize = -6,
    PrimitiveErrNull = -8,
    PrimitiveErrExhausted = -62,  // the input ends before the bits that are needed
    PrimitiveErrBadCode = -63,    // no valid Huffman code, or bits needed past a marker
};
