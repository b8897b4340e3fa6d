/*
 * Lets JPEG input be read from a block of memory that stays the caller's. Seek and Read share one
 * position, which may lie outside the data. After Close, Seek, Read and Tell all report the end of
 * the stream.
 */
#include "decoders/memory_input_stream.h"

#include <algorithm>

#include "platform/primitives/memory.h"

JpegStatus CMemoryInputStream::Close() {
    m_pData = nullptr;
    m_size = m_position = 0;
    return JpegOk;
}

JpegStatus CMemoryInputStream::Seek(int offset, int origin) {
    if (!m_pData) return JpegErrEndOfStream;
    int64_t target = m_position;
    if (origin == JpegSeekStart) target = offset;
    if (origin == JpegSeekCurrent) target += offset;
    if (origin == JpegSeekEnd) target = int64_t{m_size} + offset;
    // The sum is formed in 64 bits and clamped, so an overflowing seek fails instead of wrapping.
    // Seeking to exactly m_size succeeds, though Read then reports the end.
    m_position = static_cast<int>(std::clamp<int64_t>(target, INT32_MIN, INT32_MAX));
    return target == m_position && IsInside() ? JpegOk : JpegErrEndOfStream;
}

JpegStatus CMemoryInputStream::Read(void* buffer, int length, int* got) {
    if (got) *got = 0;
    if (!m_pData) return JpegErrEndOfStream;
    if (!got) return JpegErrBadParam;

    const int count = IsInside() ? std::min(length, m_size - m_position) : 0;
    if (count <= 0) return JpegErrEndOfStream;
    CopyBytes(m_pData + m_position, buffer, count);
    m_position += count;
    *got = count;
    return JpegOk;
}

JpegStatus CMemoryInputStream::Tell(int* position) {
    if (!m_pData) return JpegErrEndOfStream;
    if (!position) return JpegErrBadParam;
    *position = m_position;
    return JpegOk;
}
