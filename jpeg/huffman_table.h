#pragma once

#include "jpeg/types.h"
#include "platform/primitives/huffman.h"
#include "platform/primitives/memory.h"

// One slot for a Huffman table: its lists as they were coded, and the table that is decoded from.
class CJpegHuffmanTable {
public:
    virtual ~CJpegHuffmanTable() = default;

    // Gives the slot fresh storage for its decode table.
    JpegStatus Create();

    // Builds the decode table from 16 BITS and 256 HUFFVAL bytes. If that cannot be done, the slot is empty again.
    JpegStatus Init(int id, int tableClass, const uint8_t* bits, const uint8_t* values);

    // Create where it is needed, then Init.
    JpegStatus Define(int id, int tableClass, const uint8_t* bits, const uint8_t* values);

    void Clear();

    uint8_t m_empty = 1;
    uint8_t m_valid = 0;  // the decode table has been built from the lists
    uint8_t m_bits[kMaxCodeLength] = {};
    uint8_t m_vals[kMaxSymbols] = {};
    AlignedBlock<HuffmanDecodeTable> m_decodeTable;  // null while the slot is empty
    int m_huffTableId = 0;
    int m_tableClass = 0;
};

// Holds the state that the entropy decoders share during a scan.
class CJpegHuffmanState {
public:
    virtual ~CJpegHuffmanState() = default;

    AlignedBlock<HuffmanBitState> m_pState;
};

struct JpegHuffmanLists {
    uint8_t bits[kMaxCodeLength];
    uint8_t values[kMaxSymbols];
};

// T.81 Tables K.3 to K.6, which Motion-JPEG frames commonly take for granted.
extern const JpegHuffmanLists g_stdDcLuminance;
extern const JpegHuffmanLists g_stdDcChrominance;
extern const JpegHuffmanLists g_stdAcLuminance;
extern const JpegHuffmanLists g_stdAcChrominance;
