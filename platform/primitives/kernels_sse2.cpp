/*
 * Instantiates the shared vector kernels for Sse2 as a constant-initialised table.
 */
#include "platform/primitives/vector_sse2.h"

#include "platform/primitives/vector_kernels.h"

constinit const Kernels g_sse2Kernels = kVectorKernels<Sse2>;
