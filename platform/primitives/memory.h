// Aligned allocation, and copying and clearing of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

inline constexpr int kMemoryAlignment = 32;

// A 32-byte-aligned block that is not zeroed. Null when memory is short or the size is outside 1..INT32_MAX.
[[nodiscard]] void* AllocAligned(int64_t size);

// Releases a block of AllocAligned; null is ignored.
void FreeAligned(void* block);

// The address rounded up to a multiple of `alignment`, which is a power of two.
inline void* AlignPointer(void* address, int alignment) {
    return static_cast<uint8_t*>(address) + (-reinterpret_cast<uintptr_t>(address) & (alignment - 1));
}

inline void CopyBytes(const void* source, void* destination, size_t count) {
    std::memcpy(destination, source, count);
}

inline void CopyInt16(const void* source, void* destination, size_t count) {
    std::memcpy(destination, source, 2 * count);
}

// A copy that is right also when the two ranges overlap.
inline void MoveBytes(const void* source, void* destination, size_t count) {
    std::memmove(destination, source, count);
}

inline void ZeroBytes(void* destination, size_t count) {
    std::memset(destination, 0, count);
}

inline void ZeroInt16(int16_t* destination, size_t count) {
    std::memset(destination, 0, 2 * count);
}

// Owns one block of AllocAligned and stands for a pointer to its first element.
template <class Element>
class AlignedBlock {
public:
    constexpr AlignedBlock() = default;
    AlignedBlock(const AlignedBlock&) = delete;
    AlignedBlock& operator=(const AlignedBlock&) = delete;
    ~AlignedBlock() { Free(); }

    // Replaces the block by one of `bytes` bytes. The old one is released first, also when this fails.
    [[nodiscard]] bool Allocate(int64_t bytes) {
        Free();
        m_block = static_cast<Element*>(AllocAligned(bytes));
        return m_block != nullptr;
    }
    void Free() { FreeAligned(std::exchange(m_block, nullptr)); }
    void Swap(AlignedBlock& other) { std::swap(m_block, other.m_block); }

    Element* Get() const { return m_block; }
    operator Element*() const { return m_block; }

private:
    Element* m_block = nullptr;
};
