/*
 * Asks the processor for its features and copies the matching kernel table over g_kernels.
 * Anything short of the full AVX2 set gets Sse2; Portable is never detected, only selected by a
 * caller.
 */
#include "platform/primitives/cpu_dispatch.h"

#include <cpuid.h>

#include "platform/primitives/kernels.h"

namespace {

bool HasAll(unsigned flags, unsigned wanted) {
    return (flags & wanted) == wanted;
}

// The instructions are of no use unless the system saves both halves of the wide registers when it switches threads.
bool SystemSavesWideRegisters() {
    unsigned low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // Bits 1 and 2 stand for the SSE and the AVX state.
    return HasAll(low, 0b110);
}

}  // namespace

CpuLevel DetectCpuLevel() {
    unsigned a, b, c, d;
    // The order matters: xgetbv is an invalid instruction unless the OSXSAVE bit is set, so that
    // test comes before it.
    const bool avx =
        __get_cpuid(1, &a, &b, &c, &d) && HasAll(c, bit_OSXSAVE | bit_AVX | bit_POPCNT) && SystemSavesWideRegisters();
    const bool avx2 = avx && __get_cpuid_count(7, 0, &a, &b, &c, &d) && HasAll(b, bit_AVX2 | bit_BMI | bit_BMI2);
    return avx2 ? CpuLevel::Avx2 : CpuLevel::Sse2;
}

void SelectCpuLevel(CpuLevel level) {
    switch (level) {
        case CpuLevel::Portable: g_kernels = g_portableKernels; break;
        case CpuLevel::Sse2: g_kernels = g_sse2Kernels; break;
        case CpuLevel::Avx2: g_kernels = g_avx2Kernels; break;
    }
}

PrimitiveStatus InitCpuDispatch() {
    SelectCpuLevel(DetectCpuLevel());
    return PrimitiveOk;
}
