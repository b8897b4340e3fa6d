#pragma once

#include "jpeg/types.h"

enum JpegSeekOrigin : int { JpegSeekStart = 0, JpegSeekCurrent = 1, JpegSeekEnd = 2 };

// The source of a bitstream, supplied by the decoder's user. The decoder only reads, and seeks from the current
// position.
class CJpegInputStream {
public:
    virtual ~CJpegInputStream() = default;

    virtual JpegStatus Open() = 0;
    virtual JpegStatus Close() = 0;
    virtual JpegStatus Seek(int offset, int origin) = 0;
    // Always stores the count in `got`. Fewer bytes than asked for mean that the stream has ended.
    virtual JpegStatus Read(void* buffer, int length, int* got) = 0;
    virtual JpegStatus Tell(int* position) = 0;
};
