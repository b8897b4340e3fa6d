// The walk from marker to marker (T.81 B.1.1.2 to B.1.1.4).
#include "jpeg/decoder.h"

namespace {

// The second bytes of the markers of T.81 Table B.1 that are not simply skipped.
enum Marker {
    SOF0 = 0xC0,
    SOF1 = 0xC1,
    SOF2 = 0xC2,
    SOF3 = 0xC3,
    DHT = 0xC4,
    SOF5 = 0xC5,
    JPG = 0xC8,
    DAC = 0xCC,
    SOF15 = 0xCF,
    RST0 = 0xD0,
    RST7 = 0xD7,
    SOI = 0xD8,
    EOI = 0xD9,
    SOS = 0xDA,
    DQT = 0xDB,
    DRI = 0xDD,
    APP0 = 0xE0,
    APP1 = 0xE1,
    APP14 = 0xEE,
    COM = 0xFE,
};

bool StartsDifferentialOrArithmeticFrame(int marker) {
    return marker >= SOF5 && marker <= SOF15 && marker != JPG && marker != DAC;
}

}  // namespace

JpegStatus CJpegDecoder::ParseBitStream(JpegParseOp op) {
    const JpegStatus status = ParseMarkers(op);
    return op == JpegParseHeader ? status : FinishImage(status);
}

JpegStatus CJpegDecoder::ParseMarkers(JpegParseOp op) {
    m_marker = 0;
    for (;;) {
        // A scan usually ends with the next marker already read.
        if (m_marker == 0) JPEG_TRY(NextMarker(&m_marker));
        if (m_marker == EOI) return EndSegment();
        if (m_marker == SOS) {
            JPEG_TRY(ParseSOS(op));
            if (op == JpegParseHeader) return m_bitStream.Seek(-(m_scanHeaderLength + 2));
            JPEG_TRY(DecodeScan());
        } else {
            JPEG_TRY(ParseSegment());
        }
    }
}

JpegStatus CJpegDecoder::ParseSegment() {
    if (m_marker >= RST0 && m_marker <= RST7) return ParseRST();
    if (StartsDifferentialOrArithmeticFrame(m_marker)) return JpegErrNotImplemented;
    switch (m_marker) {
        case SOI: return EndSegment();
        case SOF0: return ParseSOF0();
        case SOF1: return ParseSOF1();
        case SOF2: return ParseSOF2();
        case SOF3: return ParseSOF3();
        case DHT: return ParseDHT();
        case DQT: return ParseDQT();
        case DRI: return ParseDRI();
        case APP0: return ParseAPP0();
        case APP1: return ParseAPP1();
        case APP14: return ParseAPP14();
        case COM: return ParseCOM();
        default: return SkipMarker();
    }
}

// Passes over everything that is no marker: other bytes, fill bytes, and 0xFF stuffed with 0x00.
JpegStatus CJpegDecoder::NextMarker(int* marker) {
    for (int previous = 0, byte = 0;; previous = byte) {
        JPEG_TRY(m_bitStream.ReadByte(&byte));
        if (previous == 0xFF && byte != 0xFF && byte != 0x00) {
            *marker = byte;
            return JpegOk;
        }
    }
}

JpegStatus CJpegDecoder::SkipMarker() {
    int remaining;
    JPEG_TRY(m_bitStream.ReadSegmentLength(&remaining));
    return SkipRestOfSegment(remaining);
}

// A length below 2 leads back into the length field. That holds no 0xFF then, so the search for markers moves on.
JpegStatus CJpegDecoder::SkipRestOfSegment(int remaining) {
    JPEG_TRY(m_bitStream.Seek(remaining));
    return EndSegment();
}

JpegStatus CJpegDecoder::EndSegment() {
    m_marker = 0;
    return JpegOk;
}
