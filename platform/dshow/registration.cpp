// Self-registration: the classes' keys in the registry, and the filters' entries in the filter mapper.
#include <cwchar>

#include "platform/com/com_ptr.h"
#include "platform/dshow/module.h"
#include "platform/dshow/result.h"

namespace {

// What is not there has been removed well enough.
HRESULT UnlessNotFound(HRESULT result) {
    return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : result;
}

HRESULT ReadModulePath(WCHAR (&path)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameW(ModuleHandle(), path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return S_OK;
    const DWORD error = length == 0 ? GetLastError() : ERROR_INSUFFICIENT_BUFFER;
    return HRESULT_FROM_WIN32(error);
}

// The name of a class's key under HKEY_CLASSES_ROOT, or of one of its subkeys.
class ClassKey {
public:
    explicit ClassKey(REFCLSID classId, const WCHAR* subkey = L"") {
        WCHAR text[39];
        StringFromGUID2(classId, text, ARRAYSIZE(text));
        wsprintfW(m_name, L"CLSID\\%ls%ls", text, subkey);
    }

    HRESULT SetValue(const WCHAR* name, const WCHAR* text) const {
        const DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(WCHAR));
        const LSTATUS status = RegSetKeyValueW(HKEY_CLASSES_ROOT, m_name, name, REG_SZ, text, bytes);
        return HRESULT_FROM_WIN32(status);
    }

    HRESULT DeleteWithSubkeys() const {
        const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, m_name);
        return UnlessNotFound(HRESULT_FROM_WIN32(status));
    }

private:
    WCHAR m_name[64];
};

HRESULT RegisterClassKeys(const CFactoryTemplate& entry, const WCHAR* modulePath) {
    COM_TRY(ClassKey(*entry.classId).SetValue(nullptr, entry.name));
    const ClassKey server(*entry.classId, L"\\InprocServer32");
    COM_TRY(server.SetValue(nullptr, modulePath));
    return server.SetValue(L"ThreadingModel", L"Both");
}

HRESULT RemoveFilter(IFilterMapper2* mapper, const AMOVIESETUP_FILTER& filter) {
    return mapper->UnregisterFilter(nullptr, nullptr, *filter.classId);
}

HRESULT AddFilter(IFilterMapper2* mapper, const AMOVIESETUP_FILTER& filter) {
    REGFILTER2 description{};
    description.dwVersion = 1;
    description.dwMerit = filter.merit;
    description.cPins = filter.pinCount;
    description.rgPins = filter.pins;
    return mapper->RegisterFilter(*filter.classId, filter.name, nullptr, nullptr, nullptr, &description);
}

HRESULT RemoveFilter(IFilterMapper* mapper, const AMOVIESETUP_FILTER& filter) {
    return mapper->UnregisterFilter(*filter.classId);
}

HRESULT AddFilter(IFilterMapper* mapper, const AMOVIESETUP_FILTER& filter) {
    const CLSID& classId = *filter.classId;
    COM_TRY(mapper->RegisterFilter(classId, filter.name, filter.merit));
    for (const AMOVIESETUP_PIN& pin : std::span(filter.pins, filter.pinCount)) {
        COM_TRY(mapper->RegisterPin(classId, pin.strName, pin.bRendered, pin.bOutput, pin.bZero, pin.bMany,
                                    *pin.clsConnectsToFilter, pin.strConnectsToPin));
        for (const AMOVIESETUP_MEDIATYPE& type : std::span(pin.lpMediaType, pin.nMediaTypes)) {
            COM_TRY(mapper->RegisterPinType(classId, pin.strName, *type.clsMajorType, *type.clsMinorType));
        }
    }
    return S_OK;
}

template <class Mapper>
HRESULT UpdateFilters(Mapper* mapper, bool registering) {
    for (const CFactoryTemplate& entry : FactoryTemplates()) {
        if (!entry.setup) continue;
        COM_TRY(UnlessNotFound(RemoveFilter(mapper, *entry.setup)));
        if (registering) COM_TRY(UnlessNotFound(AddFilter(mapper, *entry.setup)));
    }
    return S_OK;
}

HRESULT UpdateBestMapper(bool registering) {
    ComPtr<IFilterMapper2> mapper;
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                   mapper.PutVoid()))) {
        return UpdateFilters(mapper.Get(), registering);
    }
    ComPtr<IFilterMapper> oldMapper;
    COM_TRY(
        CoCreateInstance(CLSID_FilterMapper, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper, oldMapper.PutVoid()));
    return UpdateFilters(oldMapper.Get(), registering);
}

HRESULT UpdateFilterMapper(bool registering) {
    // This fails on a thread of the multithreaded apartment. That serves as well, but is not ours to leave.
    const bool enteredApartment = SUCCEEDED(CoInitialize(nullptr));
    const HRESULT result = UpdateBestMapper(registering);
    CoFreeUnusedLibraries();
    if (enteredApartment) CoUninitialize();
    return result;
}

}  // namespace

// The keys come first and go last, so that the mapper never names a filter that cannot be created.
HRESULT AMovieDllRegisterServer2(BOOL registering) {
    WCHAR modulePath[MAX_PATH];
    COM_TRY(ReadModulePath(modulePath));
    if (registering) {
        for (const CFactoryTemplate& entry : FactoryTemplates()) {
            COM_TRY(RegisterClassKeys(entry, modulePath));
        }
        return UpdateFilterMapper(true);
    }
    COM_TRY(UpdateFilterMapper(false));
    for (const CFactoryTemplate& entry : FactoryTemplates()) {
        COM_TRY(ClassKey(*entry.classId).DeleteWithSubkeys());
    }
    return S_OK;
}
