// Everything that needs or changes the module's registration. It is a program of its own because the registry is shared
// with the tests that run beside it.
#include <olectl.h>

#include <filesystem>
#include <set>

#include "tests/filters/graph.h"
#include "tests/filters/streams.h"

namespace {

using Names = std::multiset<std::wstring>;

const std::wstring kVideoName = L"Velquaris MPEG-1 Video Decoder";
const std::wstring kAudioName = L"Velquaris MPEG-1 Audio Decoder";
const std::pair<GUID, std::wstring> kClasses[] = {
    {kVideoFilter, kVideoName},
    {kVideoPage, L"Velquaris MPEG-1 Video Property"},
    {kAudioFilter, kAudioName},
    {kAudioPage, L"Velquaris MPEG-1 Audio Property"},
};

std::wstring Text(REFGUID guid) {
    // A GUID in registry form has 38 characters with its braces, and one more for the terminator.
    wchar_t text[39];
    StringFromGUID2(guid, text, ARRAYSIZE(text));
    return text;
}

bool HasKey(REFCLSID classId, const std::wstring& subkey = L"") {
    HKEY key = nullptr;
    return RegOpenKeyW(HKEY_CLASSES_ROOT, (L"CLSID\\" + Text(classId) + subkey).c_str(), &key) == 0 &&
           RegCloseKey(key) == 0;
}

// Empty when there is none.
std::wstring ClassValue(REFCLSID classId, const wchar_t* subkey = L"", const wchar_t* name = nullptr) {
    const std::wstring key = L"CLSID\\" + Text(classId) + subkey;
    wchar_t text[1024];
    // Goes in as a size in bytes, not characters: 1024 wide characters are 2048 bytes. A longer
    // value makes the read fail and gives an empty result.
    DWORD bytes = sizeof text;
    return RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &bytes) == 0 ? text : L"";
}

ptrdiff_t RegisteredClasses() {
    return std::count_if(std::begin(kClasses), std::end(kClasses),
                         [](const auto& entry) { return HasKey(entry.first); });
}

// Our filters as the mapper knows them; if given, only those with pins of that major type and subtype.
Names MappedFilters(const std::vector<GUID>& in = {}, const std::vector<GUID>& out = {}) {
    ComPtr<IEnumMoniker> monikers;
    // Each list is one pair of major type and subtype, so the count passed is 1, not 2; an empty
    // list gives 0 and asks for no such pin. Filters of a merit below MERIT_NORMAL are left out.
    Require(CreateRegistered<IFilterMapper2>(CLSID_FilterMapper2)
                ->EnumMatchingFilters(monikers.Put(), 0, FALSE, MERIT_NORMAL, !in.empty(), !in.empty(), in.data(),
                                      nullptr, nullptr, FALSE, !out.empty(), !out.empty(), out.data(), nullptr,
                                      nullptr));
    Names names;
    for (ComPtr<IMoniker> moniker; monikers->Next(1, moniker.Put(), nullptr) == S_OK;) {
        ComPtr<IPropertyBag> properties;
        Require(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, properties.PutVoid()));
        VARIANT value{};
        Require(properties->Read(L"FriendlyName", &value, nullptr));
        // The string is copied because VariantClear frees the one in the variant; clearing also
        // leaves the variant empty for the next Read.
        const std::wstring name = value.bstrVal;
        VariantClear(&value);
        if (!name.starts_with(L"Velquaris")) continue;
        names.insert(name);

        Require(properties->Read(L"FilterData", &value, nullptr));
        const auto* const words = static_cast<const DWORD*>(value.parray->pvData);  // Version, merit, pins.
        EXPECT_EQ(words[1], 0xFF800001);
        EXPECT_EQ(words[2], 2u);
        VariantClear(&value);
    }
    return names;
}

// Makes a system class impossible to create in this process.
class BrokenClass : Fake<IClassFactory, IID_IClassFactory> {
public:
    // COM asks the class objects registered in this process before it looks in the registry, so
    // creating the class reaches the CreateInstance below and fails. It needs an initialised
    // apartment that outlives it.
    explicit BrokenClass(REFCLSID classId) {
        Require(CoRegisterClassObject(classId, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie));
    }
    ~BrokenClass() { CoRevokeClassObject(m_cookie); }

private:
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, void**) override { return REGDB_E_CLASSNOTREG; }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

    DWORD m_cookie = 0;
};

class Registration : public testing::Test {
protected:
    // Clears away what an earlier run that was cut short may have left. This runs before a test
    // makes its Apartment, and the destructor after that is gone, so both calls must also succeed
    // without one.
    Registration() { Unregister(); }
    ~Registration() override { Unregister(); }

    static void Register() { EXPECT_EQ(Module().Call("DllRegisterServer"), S_OK); }
    static void Unregister() { EXPECT_EQ(Module().Call("DllUnregisterServer"), S_OK); }

    // A copy of the DLL in a new folder beside it.
    static std::wstring CopyOfModule(const std::wstring& folder) {
        // The prefix lifts the usual limit on path length, which the test with a folder name of
        // 250 characters needs.
        const std::wstring path = L"\\\\?\\" + std::filesystem::current_path().native() + L"\\" + folder;
        CreateDirectoryW(path.c_str(), nullptr);
        EXPECT_TRUE(CopyFileW(L"velqfilters.dll", (path + L"\\velqfilters.dll").c_str(), FALSE));
        return path + L"\\velqfilters.dll";
    }
};

TEST_F(Registration, LeavesOneSetOfEntriesAndRemovesThem) {
    const Apartment apartment(COINIT_APARTMENTTHREADED);
    // Twice, so that a second registration is seen to replace the first: a duplicate would count
    // twice in the multiset.
    Register();
    Register();
    for (const auto& [classId, name] : kClasses) {
        EXPECT_EQ(ClassValue(classId), name);
        EXPECT_EQ(ClassValue(classId, L"\\InprocServer32"), std::filesystem::absolute("velqfilters.dll").native());
        EXPECT_EQ(ClassValue(classId, L"\\InprocServer32", L"ThreadingModel"), L"Both");
    }
    EXPECT_EQ(MappedFilters(), (Names{kVideoName, kAudioName}));
    EXPECT_EQ(MappedFilters({MEDIATYPE_Video, kMpeg}, {MEDIATYPE_Video, MEDIASUBTYPE_YUY2}), Names{kVideoName});
    EXPECT_EQ(MappedFilters({MEDIATYPE_Video, kMpg1}), Names{kVideoName});
    EXPECT_EQ(MappedFilters({MEDIATYPE_Audio, kMpegAudio}, {MEDIATYPE_Audio, MEDIASUBTYPE_PCM}), Names{kAudioName});
    EXPECT_EQ(MappedFilters({MEDIATYPE_Video, MEDIASUBTYPE_YUY2}), Names{});
    EXPECT_EQ(MappedFilters({MEDIATYPE_Audio, MEDIASUBTYPE_PCM}), Names{});

    Unregister();
    Unregister();
    EXPECT_EQ(RegisteredClasses(), 0);
    EXPECT_EQ(MappedFilters(), Names{});
}

TEST_F(Registration, LeavesTheCallersApartmentAlone) {
    const Apartment apartment(COINIT_MULTITHREADED);
    Register();
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    EXPECT_EQ(CoGetApartmentType(&type, &qualifier), S_OK);
    // An explicitly joined multithreaded apartment has no qualifier. Had the call uninitialised
    // COM once too often, the thread would be left with an implicit apartment or none.
    EXPECT_EQ(qualifier, APTTYPEQUALIFIER_NONE);
}

TEST_F(Registration, KeepsAPathOutsideTheAnsiCodePage) {
    const std::wstring folder = L"코덱";
    // The Hangul folder name would not survive a conversion to an ANSI code page without those
    // letters, so the path must stay in wide characters throughout.
    EXPECT_EQ(Module(CopyOfModule(folder).c_str()).Call("DllRegisterServer"), S_OK);
    EXPECT_TRUE(ClassValue(kAudioPage, L"\\InprocServer32").ends_with(folder + L"\\velqfilters.dll"));
}

TEST_F(Registration, FailsRatherThanCutALongPath) {
    // The folder and the file name alone make 250 + 1 + 15 = 266 characters, more than the 260 of
    // MAX_PATH, wherever the working directory is.
    EXPECT_EQ(Module(CopyOfModule(std::wstring(250, L'x')).c_str()).Call("DllRegisterServer"),
              HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    // The failed call must leave no class key behind.
    EXPECT_EQ(RegisteredClasses(), 0);
}

TEST_F(Registration, FallsBackOnTheOlderMapperAndFailsWithoutAny) {
    const Apartment apartment(COINIT_APARTMENTTHREADED);
    const Module module;
    const BrokenClass newer(CLSID_FilterMapper2);
    {
        const BrokenClass older(CLSID_FilterMapper);
        EXPECT_EQ(module.Call("DllRegisterServer"), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(module.Call("DllUnregisterServer"), REGDB_E_CLASSNOTREG);
        // The class keys are there after both failures: registering writes them even though the
        // mapper is missing, and unregistering keeps them.
        EXPECT_EQ(RegisteredClasses(), 4);
    }
    EXPECT_EQ(module.Call("DllRegisterServer"), S_OK);
    // The older mapper keeps pin types under the class's own key, so this key shows that the
    // fallback was used.
    EXPECT_TRUE(HasKey(kVideoFilter, L"\\Pins\\Input\\Types\\" + Text(MEDIATYPE_Video) + L"\\" + Text(kMpg1)));
    EXPECT_EQ(module.Call("DllUnregisterServer"), S_OK);
    EXPECT_EQ(RegisteredClasses(), 0);
}

// Lets the graph manager find the decoder for a stream, and plays the stream.
void PlayThroughRegisteredFilter(const Stream& stream, REFGUID outputSubtype) {
    Graph graph;
    graph.Offer(stream.type);
    // The source's compressed type does not fit the grabber, so the graph manager has to put a
    // decoder between them, chosen from the registry.
    Require(graph.builder->Connect(&graph.source, graph.AddGrabber(stream.type.Get()->majortype, outputSubtype).Get()));
    PIN_INFO info{};
    Require(graph.source.Peer()->QueryPinInfo(&info));
    CLSID chosen{};
    info.pFilter->GetClassID(&chosen);
    // QueryPinInfo hands out a counted reference to the filter, which the caller must give back.
    info.pFilter->Release();
    EXPECT_EQ(chosen, stream.filter);

    graph.AddRenderer();
    graph.Run();
    stream.PushAll(graph.source);
    graph.Finish();
    // Up to two outputs may be missing: 30 units would need at least 28 grabbed.
    EXPECT_GE(graph.grabbed.size() + 2, stream.units.size());
}

TEST_F(Registration, LetsTheGraphManagerFindTheDecoders) {
    Register();
    const Apartment apartment;
    PlayThroughRegisteredFilter(VideoStream(), MEDIASUBTYPE_RGB24);
    PlayThroughRegisteredFilter(AudioStream(), MEDIASUBTYPE_PCM);
}

TEST_F(Registration, LetsTheGraphManagerRenderToAWindow) {
    Register();
    const Apartment apartment;
    Graph graph;
    graph.Offer(VideoStream().type);
    // With no renderer given, the graph manager has to find the whole chain, from decoder to video
    // window.
    ASSERT_EQ(graph.builder->Render(&graph.source), S_OK);
    graph.Run();
    VideoStream().PushAll(graph.source);
    graph.Finish();
    long width = 0;
    long height = 0;
    EXPECT_EQ(Query<IBasicVideo>(graph.builder.Get(), IID_IBasicVideo)->GetVideoSize(&width, &height), S_OK);
    EXPECT_EQ(std::pair(width, height), std::pair(352L, 240L));
}

// Closes the property frame of this thread once its page is up, and notes the link on that page.
std::wstring g_linkInFrame;
BOOL CALLBACK NoteLink(HWND control, LPARAM) {
    wchar_t text[64] = {};
    if (GetDlgCtrlID(control) == 1002 && GetWindowTextW(control, text, ARRAYSIZE(text))) g_linkInFrame = text;
    return TRUE;
}
BOOL CALLBACK InspectFrame(HWND window, LPARAM) {
    if (!IsWindowVisible(window)) return TRUE;
    EnumChildWindows(window, NoteLink, 0);
    // Posted rather than sent, so the frame handles it from its own message loop after this
    // callback has returned.
    return PostMessageW(window, WM_COMMAND, IDOK, 0);
}
void CALLBACK InspectFrames(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), InspectFrame, 0);
}

TEST_F(Registration, LetsAPropertyFrameShowThePages) {
    Register();
    const Apartment apartment(COINIT_APARTMENTTHREADED);
    const Module module;
    for (auto [filterId, pageId] : {std::pair{kVideoFilter, kVideoPage}, {kAudioFilter, kAudioPage}}) {
        const auto filter = CreateRegistered<IUnknown>(filterId);
        IUnknown* objects[] = {filter.Get()};
        g_linkInFrame.clear();
        // OleCreatePropertyFrame returns only when the frame is closed. Its message loop
        // dispatches this thread timer, whose callback inspects and closes it.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, InspectFrames);
        EXPECT_EQ(OleCreatePropertyFrame(nullptr, 0, 0, L"Decoder", 1, objects, 1, &pageId, 0, 0, nullptr), S_OK);
        KillTimer(nullptr, timer);
        EXPECT_EQ(g_linkInFrame, L"https://velquaris.example/codec");
    }
}

int BlocksInAllHeaps() {
    HANDLE heaps[64];
    int blocks = 0;
    for (const HANDLE heap : std::span(heaps, GetProcessHeaps(ARRAYSIZE(heaps), heaps))) {
        HeapLock(heap);
        // A zeroed entry starts the walk; entries that are not busy, such as free or uncommitted
        // ranges, do not count.
        for (PROCESS_HEAP_ENTRY entry{}; HeapWalk(heap, &entry);) {
            blocks += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0;
        }
        HeapUnlock(heap);
    }
    return blocks;
}

// Without the graph manager, which under Wine leaks by itself.
void UseEveryPartOfAFilter(const Stream& stream, REFCLSID pageId) {
    // Declared first and so destroyed last, after the filters that hold pointers to it without
    // keeping it alive.
    RiggedAllocator allocator;
    const ComPtr source = new OnePinFilter<TestSourcePin>;
    const ComPtr sink = new OnePinFilter<SinkPin>;
    const auto filter = CreateRegistered<IBaseFilter>(stream.filter);
    const ComPtr<IPin> input = PinOf(filter.Get(), L"In");
    const ComPtr<IPin> output = PinOf(filter.Get(), L"Out");
    sink->pin.allocator = &allocator;
    Require(source->pin.Offer(*stream.type.Get(), 1 << 18));
    Require(source->pin.Connect(input.Get(), nullptr));
    Require(output->Connect(&sink->pin, nullptr));
    Query<IMediaSeeking>(output.Get());
    allocator.attachToNext = ProposedTypes(output.Get()).at(0);

    Require(filter->Run(0));
    Require(source->Run(0));
    stream.PushAll(source->pin);
    EXPECT_FALSE(sink->pin.samples.empty());
    filter->Stop();
    source->Stop();
    // Each end holds its own half of a connection, so both ends of both connections are
    // disconnected.
    for (IPin* pin : std::initializer_list<IPin*>{&source->pin, input.Get(), output.Get(), &sink->pin}) {
        EXPECT_EQ(pin->Disconnect(), S_OK);
    }
    CreateRegistered<IPropertyPage>(pageId);
}

TEST_F(Registration, LoadsPlaysAndUnloadsThroughComWithoutGrowing) {
    Register();
    const Apartment apartment;
    const auto blocksAfter = [](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            UseEveryPartOfAFilter(VideoStream(), kVideoPage);
            UseEveryPartOfAFilter(AudioStream(), kAudioPage);
            // With a delay of 0 COM unloads the DLL at once, provided that none of its objects are
            // left. A lost reference would therefore show in the next line, before blocks are
            // counted.
            CoFreeUnusedLibrariesEx(0, 0);
            EXPECT_FALSE(GetModuleHandleW(L"velqfilters.dll"));
        }
        return BlocksInAllHeaps();
    };
    constexpr int kCycles = 20;
    const int warm = blocksAfter(3);
    // The three warm-up cycles absorb what is allocated once and kept. After them, one block lost
    // a cycle would add 20, well over the limit of 10; less than that passes as noise.
    EXPECT_LT(blocksAfter(kCycles) - warm, kCycles / 2);  // A leak would be at least a block a cycle.
}

}  // namespace
