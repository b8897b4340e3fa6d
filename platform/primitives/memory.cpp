/*
 * Allocates and releases blocks aligned to kMemoryAlignment through the platform's own calls.
 */
#include "platform/primitives/memory.h"

#include <cstdlib>

#ifdef _WIN32
#include <malloc.h>
#endif

void* AllocAligned(int64_t size) {
    if (size < 1 || size > INT32_MAX) return nullptr;
#ifdef _WIN32
    return _aligned_malloc(static_cast<size_t>(size), kMemoryAlignment);
#else
    void* block = nullptr;
    return posix_memalign(&block, kMemoryAlignment, static_cast<size_t>(size)) == 0 ? block : nullptr;
#endif
}

void FreeAligned(void* block) {
#ifdef _WIN32
    // Memory from _aligned_malloc must go back through _aligned_free, not free.
    _aligned_free(block);
#else
    std::free(block);
#endif
}
