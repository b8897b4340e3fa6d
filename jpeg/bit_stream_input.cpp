/*
 * Gives the JPEG parser its bytes through one window on a stream. Unread bytes lie between the
 * read position and the buffer length; a refill moves them to the front and reads more behind
 * them. A window left short of full marks the end of the data, and no refill touches the stream
 * again until a seek beyond the window clears that mark.
 */
#include "jpeg/bit_stream_input.h"

#include <algorithm>

JpegStatus CJpegBitStreamInput::Attach(CJpegInputStream* stream, int capacity) {
    // Until it has a window, the reader is empty and at its end.
    m_pStream = nullptr;
    m_capacity = m_bufferLength = m_readPos = m_eof = 0;
    if (capacity < kHuffmanLookahead) return JpegErrBadParam;
    if (!m_pBuffer.Allocate(capacity)) return JpegErrOutOfMemory;
    m_pStream = stream;
    // The window counts as wholly read, so the first request for a byte refills it.
    m_capacity = m_bufferLength = m_readPos = capacity;
    return JpegOk;
}

void CJpegBitStreamInput::Refill() {
    if (m_eof || !m_pStream) return;
    const int unread = Unread();
    MoveBytes(m_pBuffer + m_readPos, m_pBuffer, unread);
    int got = 0;
    (void)m_pStream->Read(m_pBuffer + unread, m_capacity - unread, &got);  // The count says it all.
    m_readPos = 0;
    m_bufferLength = unread + got;
    // A full window asks for 0 bytes and stays full, so it is not mistaken for the end.
    m_eof = m_bufferLength != m_capacity;
}

// Zero forces a refill. Success promises one unread byte, not `minBytes`, so PeekByte checks
// again.
JpegStatus CJpegBitStreamInput::FillBuffer(int minBytes) {
    if (minBytes == 0 || Unread() < minBytes) Refill();
    return Unread() > 0 ? JpegOk : JpegErrOutOfData;
}

JpegStatus CJpegBitStreamInput::Seek(int offset, int /*origin*/) {
    const int target = m_readPos + offset;
    if (target > 0 && target < m_bufferLength) {
        m_readPos = target;
        return JpegOk;
    }
    m_readPos = m_bufferLength;
    // The stream stands at the window's end, so the distance counts from there: from position 100
    // of 4096, an offset of 5000 seeks 5100 - 4096 = 1004 bytes on.
    JPEG_TRY(m_pStream->Seek(target - m_bufferLength, JpegSeekCurrent));
    m_eof = 0;
    return FillBuffer(0);
}

JpegStatus CJpegBitStreamInput::PeekByte(int offset, int* value) {
    JPEG_TRY(FillBuffer(offset + 1));
    if (offset >= Unread()) return JpegErrOutOfData;
    *value = m_pBuffer[m_readPos + offset];
    return JpegOk;
}

JpegStatus CJpegBitStreamInput::ReadNibbles(int* high, int* low) {
    int byte;
    JPEG_TRY(ReadByte(&byte));
    *high = byte >> 4;
    *low = byte & 15;
    return JpegOk;
}

JpegStatus CJpegBitStreamInput::ReadWord(int* value) {
    int high, low;
    JPEG_TRY(ReadByte(&high));
    JPEG_TRY(ReadByte(&low));
    *value = high << 8 | low;
    return JpegOk;
}

JpegStatus CJpegBitStreamInput::ReadDword(int* value) {
    int high, low;
    JPEG_TRY(ReadWord(&high));
    JPEG_TRY(ReadWord(&low));
    *value = high << 16 | low;
    return JpegOk;
}

JpegStatus CJpegBitStreamInput::ReadBytes(uint8_t* bytes, int count) {
    // Going piece by piece lets `count` exceed the window; after a failure the earlier pieces
    // remain written.
    for (int done = 0; done < count;) {
        JPEG_TRY(FillBuffer(1));
        const int piece = std::min(count - done, Unread());
        CopyBytes(m_pBuffer + m_readPos, bytes + done, piece);
        m_readPos += piece;
        done += piece;
    }
    return JpegOk;
}

// The length counts its own two bytes: 2 leaves 0, while 0 or 1 leaves a negative count for the
// caller to handle.
JpegStatus CJpegBitStreamInput::ReadSegmentLength(int* remaining) {
    JPEG_TRY(ReadWord(remaining));
    *remaining -= 2;
    return JpegOk;
}
