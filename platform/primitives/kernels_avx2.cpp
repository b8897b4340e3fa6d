/*
 * Instantiates the shared vector kernels for Avx2 as a constant-initialised table.
 */
#include "platform/primitives/vector_avx2.h"

#include "platform/primitives/vector_kernels.h"

constinit const Kernels g_avx2Kernels = kVectorKernels<Avx2>;
