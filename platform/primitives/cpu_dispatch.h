// The choice of kernels for the running processor. Every level gives the same bytes.
#pragma once

#include "platform/primitives/status.h"

enum class CpuLevel { Portable, Sse2, Avx2 };

// The highest level that the processor and the operating system support.
CpuLevel DetectCpuLevel();

// Makes the primitives use a supported level. No primitive may be running on another thread.
void SelectCpuLevel(CpuLevel level);

// Selects the highest level. It calls no library and takes no lock, so it may run under the loader lock.
PrimitiveStatus InitCpuDispatch();
