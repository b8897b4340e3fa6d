#include "platform/dshow/module.h"

namespace {
constinit HINSTANCE g_module = nullptr;
}

BOOL DllEntryPoint(HINSTANCE module, DWORD reason, void* /*reserved*/) {
    const bool loading = reason == DLL_PROCESS_ATTACH;
    if (loading) g_module = module;
    if (loading || reason == DLL_PROCESS_DETACH) {
        for (const CFactoryTemplate& entry : FactoryTemplates()) {
            if (entry.init) entry.init(loading, entry.classId);
        }
    }
    return TRUE;
}

HINSTANCE ModuleHandle() {
    return g_module;
}
