// Writes the MPEG-1 video that no encoder would.
#pragma once

#include "tests/support/files.h"

inline const Bytes kSequenceEnd = {0, 0, 1, 0xB7};

Bytes SequenceHeader(int width, int height, int aspectRatio = 1);
Bytes GroupHeader(bool closed);

// 'I', 'P' or 'B'.
Bytes PictureHeader(char type);

// A slice from the start of a row, counted from 0, over 1 + 33 n macroblocks. It codes the first and the last as grey
// or unchanged, and skips the others; an I picture has room for no more than the first.
Bytes SkippingSlice(char type, int row, int macroblocks = 1);

Bytes Repeat(const Bytes& bytes, size_t count);
