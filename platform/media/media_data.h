// Views of the caller's memory, through which compressed bytes go in and PCM comes out.
#pragma once

#include <cstdint>

// A buffer that someone else owns, and the bytes in it that are still to be consumed.
template <class Byte>
class MediaBuffer {
public:
    // The pending bytes start at the buffer's start, and there are none yet.
    void AttachBuffer(Byte* buffer, int size) {
        m_data = buffer;
        m_room = size;
        m_pending = 0;
    }
    void DropBuffer() { AttachBuffer(nullptr, 0); }
    bool HasBuffer() const { return m_data != nullptr; }

    // `count` is at most Room().
    void SetPendingBytes(int count) { m_pending = count; }
    int PendingBytes() const { return m_pending; }
    Byte* PendingData() const { return m_data; }

    // Bytes from PendingData() to the end of the buffer.
    int Room() const { return m_room; }

    // `count` is at most PendingBytes().
    void Consume(int count) {
        m_data += count;
        m_room -= count;
        m_pending -= count;
    }

private:
    Byte* m_data = nullptr;
    int m_room = 0;
    int m_pending = 0;
};

// Compressed input.
using MediaData = MediaBuffer<const uint8_t>;

// Interleaved signed 16-bit PCM.
using AudioData = MediaBuffer<uint8_t>;
