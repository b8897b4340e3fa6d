#include "bench/allocation_meter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

#include "tests/support/module_image.h"

namespace {

std::unordered_map<void*, size_t> g_blocks;
size_t g_held = 0;
size_t g_peak = 0;

void* Add(void* block, size_t bytes) {
    if (block) g_held += g_blocks[block] = bytes;
    g_peak = std::max(g_peak, g_held);
    return block;
}

void* Remove(void* block) {
    if (const auto entry = g_blocks.extract(block)) g_held -= entry.mapped();
    return block;
}

template <class Function>
ULONGLONG Address(Function function) {
    return reinterpret_cast<ULONGLONG>(+function);
}

// Exchanges the import table's entries with these: once to install them, and again to take them out.
void SwapAllocators() {
    static std::map<std::string, ULONGLONG> others = {
        {"malloc", Address([](size_t bytes) { return Add(std::malloc(bytes), bytes); })},
        {"free", Address([](void* block) { std::free(Remove(block)); })},
        {"_aligned_malloc", Address([](size_t bytes, size_t to) { return Add(_aligned_malloc(bytes, to), bytes); })},
        {"_aligned_realloc", Address([](void* block, size_t bytes, size_t to) {
             return Add(_aligned_realloc(Remove(block), bytes, to), bytes);
         })},
        {"_aligned_free", Address([](void* block) { _aligned_free(Remove(block)); })},
    };
    for (const ModuleImport& import : ListImports(DecoderModule::Shared())) {
        const auto other = others.find(import.function);
        if (other == others.end()) continue;
        DWORD protection = 0;
        VirtualProtect(import.slot, sizeof *import.slot, PAGE_READWRITE, &protection);
        std::swap(*import.slot, other->second);
        VirtualProtect(import.slot, sizeof *import.slot, protection, &protection);
    }
}

}  // namespace

AllocationMeter::AllocationMeter() {
    g_blocks.clear();
    g_held = g_peak = 0;
    SwapAllocators();
}

AllocationMeter::~AllocationMeter() {
    SwapAllocators();
}

size_t AllocationMeter::Peak() const {
    Require(g_peak > 0, "no allocation of the DLL was seen");
    return g_peak;
}
