#pragma once

#include "decoders/host_api.h"
#include "jpeg/input_stream.h"

// A stream over memory that stays the caller's.
class CMemoryInputStream final : public CJpegInputStream {
public:
    CMemoryInputStream(const BYTE* data, int size) : m_pData(data), m_size(size > 0 ? size : 0) {}

    JpegStatus Open() override { return JpegOk; }
    JpegStatus Close() override;
    // A position outside the data is reported, and kept: nothing can be read there.
    JpegStatus Seek(int offset, int origin) override;
    JpegStatus Read(void* buffer, int length, int* got) override;
    JpegStatus Tell(int* position) override;

private:
    bool IsInside() const { return m_position >= 0 && m_position <= m_size; }

    const BYTE* m_pData;  // null for no data
    int m_size;
    int m_position = 0;
};
