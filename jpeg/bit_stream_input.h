#pragma once

#include "jpeg/input_stream.h"
#include "platform/primitives/huffman.h"
#include "platform/primitives/memory.h"

// A window on the input stream. The stream itself always stands just behind the window's last valid byte.
class CJpegBitStreamInput {
public:
    virtual ~CJpegBitStreamInput() = default;

    // Starts on a stream, which stays the user's, with a new window. That must hold at least kHuffmanLookahead bytes.
    JpegStatus Attach(CJpegInputStream* stream, int capacity);

    // Slides the unread bytes to the front and fills the window behind them, unless `minBytes` is not 0 and that many
    // are unread. Fails when nothing at all is left to read.
    JpegStatus FillBuffer(int minBytes);

    // Makes sure that the next call of an entropy decoder cannot run into the window's edge. It is for that decoder to
    // say whether what is left at the end of the data is enough.
    void FillForEntropyDecoder() {
        if (Unread() < kHuffmanLookahead) Refill();
    }

    // Moves relative to the read position, whatever the origin.
    JpegStatus Seek(int offset, int origin = JpegSeekCurrent);

    // The byte `offset` places after the read position, which stays on its byte.
    JpegStatus PeekByte(int offset, int* value);

    JpegStatus ReadByte(int* value) {
        if (Unread() == 0) JPEG_TRY(FillBuffer(0));
        *value = m_pBuffer[m_readPos++];
        return JpegOk;
    }
    // A byte's high and low four bits.
    JpegStatus ReadNibbles(int* high, int* low);
    // Big-endian, like everything in JPEG.
    JpegStatus ReadWord(int* value);
    JpegStatus ReadDword(int* value);
    JpegStatus ReadBytes(uint8_t* bytes, int count);

    // A segment's length field, less its own two bytes.
    JpegStatus ReadSegmentLength(int* remaining);

    CJpegInputStream* m_pStream = nullptr;
    AlignedBlock<uint8_t> m_pBuffer;
    int m_bufferLength = 0;  // valid bytes in the window
    int m_readPos = 0;
    int m_eof = 0;  // the stream has delivered fewer bytes than asked for, and has not been moved since

private:
    int Unread() const { return m_bufferLength - m_readPos; }
    void Refill();

    int m_capacity = 0;
};
