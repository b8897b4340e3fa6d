// Restart intervals (T.81 B.2.4.4, E.2.4).
#include "jpeg/decoder.h"

JpegStatus CJpegDecoder::ParseDRI() {
    int length;
    JPEG_TRY(m_bitStream.ReadWord(&length));
    if (length != 4) return JpegErrBadDRI;
    JPEG_TRY(m_bitStream.ReadWord(&m_restartInterval));
    m_mcusToRestart = m_restartInterval;
    return EndSegment();
}

// Takes the pending marker, or else the next one, for the restart marker, whatever its code.
JpegStatus CJpegDecoder::ParseRST() {
    if (m_marker == 0xFF) {
        JPEG_TRY(m_bitStream.Seek(-1));
        m_marker = 0;
    }
    if (m_marker == 0) JPEG_TRY(NextMarker(&m_marker));
    return EndSegment();
}

JpegStatus CJpegDecoder::ProcessRestart() {
    JPEG_TRY(FromPrimitive(ResetHuffmanBitState(m_huffmanState.m_pState)));
    for (CJpegColorComponent& component : Components()) {
        component.m_lastDc = 0;
    }
    (void)ParseRST();  // It fails at the end of the data, which the entropy decoder is about to report.
    m_restartPending = 1;
    m_mcusToRestart = m_restartInterval;
    return JpegOk;
}
