// Aligned allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

inline constexpr int kMemoryAlignment = 32;

// A 32-byte-aligned block that is not zeroed. Null when memory is short or the size is outside 1..INT32_MAX.
[[nodiscard]] void* AllocAligned(int64_t size);

// Releases a block of AllocAligned; null is ignored.
void FreeAligned(void* block);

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
