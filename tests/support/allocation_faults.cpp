/*
 * Makes a chosen allocation fail by standing between the program and its allocators. Each wrapper
 * asks Strikes(), which counts down in the armed object, and then either reports failure or passes
 * the call on.
 */
#include "tests/support/allocation_faults.h"

#include <cerrno>
#include <cstdlib>
#include <new>

namespace {
AllocationFault* g_armed = nullptr;
}

AllocationFault::AllocationFault(int number) : m_countdown(number) {
    g_armed = this;
}

// Disarms entirely and restores no earlier object, so these objects must not be nested.
AllocationFault::~AllocationFault() {
    g_armed = nullptr;
}

bool AllocationFault::Strikes() {
    // Number 2 reads as 2, 1 and 0 in three calls; the third strikes and leaves -1, which
    // Happened() looks for.
    return g_armed && g_armed->m_countdown-- == 0;
}

// The linker's names for what it wraps; the mangled ones are operator new and new[] with std::nothrow.
extern "C" {
int __real_posix_memalign(void** block, size_t alignment, size_t size);
void* __real__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);
void* __real__ZnamRKSt9nothrow_t(size_t size, const std::nothrow_t& tag);

int __wrap_posix_memalign(void** block, size_t alignment, size_t size) {
    return AllocationFault::Strikes() ? ENOMEM : __real_posix_memalign(block, alignment, size);
}

void* __wrap__ZnwmRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    return AllocationFault::Strikes() ? nullptr : __real__ZnwmRKSt9nothrow_t(size, tag);
}

void* __wrap__ZnamRKSt9nothrow_t(size_t size, const std::nothrow_t& tag) {
    return AllocationFault::Strikes() ? nullptr : __real__ZnamRKSt9nothrow_t(size, tag);
}
}
