// The table through which a module publishes its classes, and the entry points that work from it. DllGetClassObject and
// DllCanUnloadNow, which the system's headers declare, are among them.
#pragma once

#include <dshow.h>

#include <span>

#include "platform/dshow/unknown.h"

using AMOVIESETUP_MEDIATYPE = REGPINTYPES;
using AMOVIESETUP_PIN = REGFILTERPINS;

// What the filter mapper is told about a filter.
struct AMOVIESETUP_FILTER {
    const CLSID* classId;
    const WCHAR* name;
    DWORD merit;
    UINT pinCount;
    const AMOVIESETUP_PIN* pins;
};

struct CFactoryTemplate {
    const WCHAR* name;
    const CLSID* classId;
    // Gives a new object without a reference, or null. Failure is reported through `result`, which comes in as S_OK.
    CUnknown* (*create)(IUnknown* outer, HRESULT* result);
    // Optional: called when the module is loaded and unloaded.
    void (*init)(BOOL loading, const CLSID* classId);
    // Null for a class that is not a filter.
    const AMOVIESETUP_FILTER* setup;
};

// The module defines these.
extern const CFactoryTemplate g_Templates[];
extern const int g_cTemplates;

inline std::span<const CFactoryTemplate> FactoryTemplates() {
    return {&g_Templates[0], static_cast<size_t>(g_cTemplates)};
}

// The last step of a create function.
inline CUnknown* ReportIfNull(CUnknown* object, HRESULT* result) {
    if (!object && result) *result = E_OUTOFMEMORY;
    return object;
}

// To be called by DllMain. Always TRUE.
BOOL DllEntryPoint(HINSTANCE module, DWORD reason, void* reserved);

HINSTANCE ModuleHandle();

// Enters all classes in the registry and the filters in the filter mapper, or removes them. Stops at the first failure.
[[nodiscard]] HRESULT AMovieDllRegisterServer2(BOOL registering);
