// The DLL as a COM server, and what its resources say about it.
#include "tests/filters/graph.h"

namespace {

constexpr WORD kKorean = 0x0412;

std::string Resource(const Module& module, const char* type, int id, WORD language) {
    const HRSRC found = FindResourceExA(module.Handle(), type, MAKEINTRESOURCEA(id), language);
    if (!found) return {};
    return {static_cast<const char*>(LockResource(LoadResource(module.Handle(), found))),
            SizeofResource(module.Handle(), found)};
}

// Looking a resource up falls back on other languages, so they have to be listed.
std::vector<WORD> Languages(const Module& module, const char* type, int id) {
    std::vector<WORD> languages;
    const auto note = [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
        return TRUE;
    };
    EnumResourceLanguagesA(module.Handle(), type, MAKEINTRESOURCEA(id), note, reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

TEST(Module, HandsOutFactoriesForItsClassesAlone) {
    const Module module;
    void* object = &object;
    EXPECT_EQ(module.GetClassObject(CLSID_FilterGraph, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(module.GetClassObject(kVideoFilter, IID_IBaseFilter, &object), E_NOINTERFACE);
    EXPECT_EQ(module.GetClassObject(kVideoFilter, IID_IClassFactory, nullptr), E_POINTER);
    for (const GUID& classId : {kVideoFilter, kVideoPage, kAudioFilter, kAudioPage}) {
        ComPtr<IUnknown> factory;
        ASSERT_EQ(module.GetClassObject(classId, IID_IUnknown, factory.PutVoid()), S_OK);
        EXPECT_EQ(Query<IClassFactory>(factory.Get())->CreateInstance(nullptr, IID_IStream, &object), E_NOINTERFACE);
    }
}

TEST(Module, StaysWhileAnythingOfItIsInUse) {
    const Module module;
    const auto expectBusy = [&](const auto& /*held*/) { EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE); };
    expectBusy(module.Factory(kVideoPage));
    expectBusy(module.Create<IPropertyPage>(kAudioPage));

    ComPtr<IPin> pin = PinOf(module.Create<IBaseFilter>(kVideoFilter).Get(), L"Out");
    expectBusy(pin);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_EQ(pin->EnumMediaTypes(types.Put()), S_OK);
    pin = nullptr;
    expectBusy(types);
    EXPECT_EQ(types->Skip(1), S_FALSE);
    types = nullptr;
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_OK);

    module.Factory(kAudioFilter)->LockServer(TRUE);
    EXPECT_EQ(module.Call("DllCanUnloadNow"), S_FALSE);
    module.Factory(kAudioFilter)->LockServer(FALSE);
}

TEST(Module, ObjectsCanBeAggregated) {
    const Module module;
    const struct {
        GUID classId;
        std::vector<IID> interfaces;
    } cases[] = {
        {kVideoFilter, {IID_IBaseFilter, IID_IMediaFilter, IID_IPersist, IID_IAMovieSetup, IID_ISpecifyPropertyPages}},
        {kAudioFilter, {IID_IBaseFilter, IID_ISpecifyPropertyPages}},
        {kVideoPage, {IID_IPropertyPage}},
    };
    for (const auto& [classId, interfaces] : cases) {
        Fake<IUnknown, IID_IUnknown> outer;
        ComPtr<IUnknown> inner;
        EXPECT_EQ(module.Factory(classId)->CreateInstance(&outer, interfaces[0], inner.PutVoid()), E_NOINTERFACE);
        ASSERT_EQ(module.Factory(classId)->CreateInstance(&outer, IID_IUnknown, inner.PutVoid()), S_OK);
        EXPECT_EQ(Query<IUnknown>(inner.Get()).Get(), inner.Get());
        for (const IID& iid : interfaces) {
            EXPECT_EQ(outer.references, 0u);
            EXPECT_EQ(inner->QueryInterface(iid, nullptr), E_POINTER);
            ComPtr<IUnknown> part;
            ASSERT_EQ(inner->QueryInterface(iid, part.PutVoid()), S_OK);
            EXPECT_EQ(outer.references, 1u);
            EXPECT_EQ(Query<IUnknown>(part.Get()).Get(), &outer);
        }
    }
}

TEST(Resources, VersionBlockIdentifiesTheProduct) {
    const Module module;
    EXPECT_EQ(Languages(module, RT_VERSION, 1), std::vector{kKorean});
    std::vector<BYTE> block(GetFileVersionInfoSizeW(L"velqfilters.dll", nullptr));
    ASSERT_TRUE(GetFileVersionInfoW(L"velqfilters.dll", 0, static_cast<DWORD>(block.size()), block.data()));
    const auto find = [&](const std::wstring& path) {
        void* value = nullptr;
        UINT size = 0;
        Require(VerQueryValueW(block.data(), path.c_str(), &value, &size) ? S_OK : E_FAIL);
        return value;
    };

    const auto& fixed = *static_cast<VS_FIXEDFILEINFO*>(find(L"\\"));
    EXPECT_EQ(
        (std::vector{fixed.dwFileVersionMS, fixed.dwFileVersionLS, fixed.dwProductVersionMS, fixed.dwProductVersionLS,
                     fixed.dwFileFlagsMask, fixed.dwFileFlags, fixed.dwFileOS, fixed.dwFileType, fixed.dwFileSubtype}),
        (std::vector<DWORD>{0x10000, 0x3000B, 0x10000, 0x3000B, 0x17, 0, VOS__WINDOWS32, VFT_DLL, 0}));
    EXPECT_EQ(*static_cast<DWORD*>(find(L"\\VarFileInfo\\Translation")), 0x04B00412u);

    const std::pair<std::wstring, const wchar_t*> strings[] = {
        {L"CompanyName", L"Velquaris"},
        {L"FileDescription", L"Velquaris Directshow Filter"},
        {L"FileVersion", L"1, 0, 3, 11"},
        {L"InternalName", L"vqfilters"},
        {L"LegalCopyright", L"Copyright (C) Velquaris"},
        {L"OriginalFilename", L"vqfilters.dll"},
        {L"ProductName", L"Velquaris Directshow Filter"},
        {L"ProductVersion", L"1, 0, 3, 11"},
    };
    for (const auto& [name, text] : strings) {
        EXPECT_STREQ(static_cast<wchar_t*>(find(L"\\StringFileInfo\\041204b0\\" + name)), text);
    }
}

TEST(Resources, ManifestAsksForNoRightsAndNoAssemblies) {
    const Module module;
    EXPECT_EQ(Languages(module, RT_MANIFEST, 2), std::vector<WORD>{0x0409});
    const std::string manifest = Resource(module, RT_MANIFEST, 2, 0x0409);
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false")"), std::string::npos);
    EXPECT_EQ(manifest.find("dependentAssembly"), std::string::npos);
}

// An extended dialog template, word by word.
std::string AboutTemplate(const wchar_t* productLine) {
    std::wstring words;
    const auto add = [&](std::initializer_list<int> values) { words.append(values.begin(), values.end()); };
    const auto addText = [&](const wchar_t* text) { words.append(text).push_back(0); };
    const auto addControl = [&](int atom, int id, const wchar_t* text, std::initializer_list<int> area, DWORD style) {
        if (words.size() % 2 != 0) add({0});
        add({0, 0, 0, 0, LOWORD(style), HIWORD(style)});
        add(area);
        add({LOWORD(id), HIWORD(id), 0xFFFF, atom});
        addText(text);
        add({0});
    };
    constexpr int kButton = 0x80;
    constexpr int kStatic = 0x82;
    add({1, 0xFFFF, 0, 0, 0, 0, 0x0048, 0x4008, 4, 0, 0, 230, 100, 0, 0, 0, 8, 400, 0x0100});
    addText(L"MS Shell Dlg");
    addControl(kButton, -1, L"", {7, 7, 216, 86}, 0x50000007);
    addControl(kStatic, -1, L"Copyright (C) Velquaris", {9, 43, 212, 8}, 0x50020001);
    addControl(kStatic, -1, productLine, {9, 30, 212, 8}, 0x50020001);
    addControl(kButton, 1002, L"https://velquaris.example/codec", {25, 67, 180, 14}, 0x50010000);
    return {reinterpret_cast<const char*>(words.data()), words.size() * sizeof(wchar_t)};
}

TEST(Resources, DialogsDifferInTheProductLineAlone) {
    const Module module;
    EXPECT_EQ(Resource(module, RT_DIALOG, 101, kKorean), AboutTemplate(L"Velquaris MPEG-1 Video Decoder 1.0"));
    EXPECT_EQ(Resource(module, RT_DIALOG, 102, kKorean), AboutTemplate(L"Velquaris MPEG-1 Audio Decoder 1.0"));
    EXPECT_EQ(Languages(module, RT_DIALOG, 101), std::vector{kKorean});
    EXPECT_EQ(Languages(module, RT_DIALOG, 102), std::vector{kKorean});
    EXPECT_EQ(Languages(module, RT_STRING, 102 / 16 + 1), std::vector{kKorean});
}

}  // namespace
