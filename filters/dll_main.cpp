// The module's entry, and the exports that regsvr32 calls.
#include <olectl.h>

#include "platform/dshow/module.h"
#include "platform/primitives/cpu_dispatch.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(module);
        InitCpuDispatch();  // Whatever it reports, the portable kernels serve.
    }
    return DllEntryPoint(module, reason, nullptr);
}

STDAPI DllRegisterServer() {
    return AMovieDllRegisterServer2(TRUE);
}

STDAPI DllUnregisterServer() {
    return AMovieDllRegisterServer2(FALSE);
}
