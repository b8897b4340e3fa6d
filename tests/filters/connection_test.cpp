// How the filters present themselves and connect: the base classes' work, seen through the built DLL.
#include "tests/filters/graph.h"

namespace {

const Type kInput = VideoType(kMpeg, 352, 240);

TEST(Filter, ListsItsTwoPins) {
    for (const GUID& classId : {kVideoFilter, kAudioFilter}) {
        Rig rig(classId);
        CLSID reported{};
        EXPECT_EQ(rig.filter->GetClassID(&reported), S_OK);
        EXPECT_EQ(reported, classId);

        ComPtr<IEnumPins> enumerator;
        ASSERT_EQ(rig.filter->EnumPins(enumerator.Put()), S_OK);
        IPin* pins[3] = {};
        ULONG count = 0;
        EXPECT_EQ(enumerator->Next(3, pins, nullptr), E_INVALIDARG);
        EXPECT_EQ(enumerator->Next(3, pins, &count), S_FALSE);
        ASSERT_EQ(count, 2u);
        for (const auto& [direction, name] : {std::pair{PINDIR_INPUT, L"In"}, {PINDIR_OUTPUT, L"Out"}}) {
            IPin* const pin = pins[direction];
            PIN_INFO info{};
            ASSERT_EQ(pin->QueryPinInfo(&info), S_OK);
            EXPECT_EQ(info.pFilter, rig.filter.Get());
            EXPECT_EQ(info.dir, direction);
            EXPECT_STREQ(info.achName, name);
            wchar_t* id = nullptr;
            ASSERT_EQ(pin->QueryId(&id), S_OK);
            EXPECT_EQ(PinOf(rig.filter.Get(), id).Get(), pin);
            CoTaskMemFree(id);
            info.pFilter->Release();
            pin->Release();
        }
        EXPECT_EQ(rig.filter->FindPin(L"Input", pins), VFW_E_NOT_FOUND);

        enumerator->Reset();
        EXPECT_EQ(enumerator->Skip(1), S_OK);
        ComPtr<IEnumPins> clone;
        ASSERT_EQ(enumerator->Clone(clone.Put()), S_OK);
        EXPECT_EQ(enumerator->Skip(2), S_FALSE);
        ComPtr<IPin> second;
        EXPECT_EQ(clone->Next(1, second.Put(), nullptr), S_OK);
        EXPECT_EQ(second.Get(), rig.output.Get());
    }
}

TEST(Filter, KnowsItsGraphWithoutKeepingItAlive) {
    const Apartment apartment;
    const Module module;
    const auto filter = module.Create<IBaseFilter>(kAudioFilter);
    ComPtr<IFilterGraph> graph = CreateRegistered<IFilterGraph>(CLSID_FilterGraph);
    ASSERT_EQ(graph->AddFilter(filter.Get(), L"Decoder"), S_OK);
    ASSERT_EQ(graph->SetDefaultSyncSource(), S_OK);

    FILTER_INFO info{};
    ASSERT_EQ(filter->QueryFilterInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"Decoder");
    ASSERT_TRUE(info.pGraph);
    info.pGraph->Release();
    ComPtr<IReferenceClock> clock;
    EXPECT_EQ(filter->GetSyncSource(clock.Put()), S_OK);
    EXPECT_TRUE(clock);

    EXPECT_EQ(graph.Detach()->Release(), 0u);
    ASSERT_EQ(filter->QueryFilterInfo(&info), S_OK);
    EXPECT_FALSE(info.pGraph);
}

TEST(Connection, TakesAFullAPartialOrNoType) {
    Rig rig(kVideoFilter);
    ASSERT_EQ(rig.ConnectInput(kInput), S_OK);
    const Type wide = VideoType(MEDIASUBTYPE_YUY2, 512, 240, 16);
    const struct {
        std::optional<Type> wanted;
        std::optional<Type> sinkOnly;
        HRESULT result;
        GUID subtype{};
        LONG width = 0;
    } cases[] = {
        {{}, {}, S_OK, MEDIASUBTYPE_YV12, 352},
        {Type(GUID_NULL, MEDIASUBTYPE_RGB24, GUID_NULL), {}, S_OK, MEDIASUBTYPE_RGB24, 352},
        {Type(MEDIATYPE_Video, GUID_NULL, FORMAT_VideoInfo), {}, S_OK, MEDIASUBTYPE_YV12, 352},
        {wide, {}, S_OK, MEDIASUBTYPE_YUY2, 512},
        {{}, wide, S_OK, MEDIASUBTYPE_YUY2, 512},
        {Type(MEDIATYPE_Audio, GUID_NULL, GUID_NULL), {}, VFW_E_NO_ACCEPTABLE_TYPES},
        {{}, VideoType(MEDIASUBTYPE_UYVY, 352, 240, 16), VFW_E_NO_ACCEPTABLE_TYPES},
        {VideoType(MEDIASUBTYPE_RGB32, 352, 240, 32), wide, VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        rig.sink.onlyType = test.sinkOnly;
        ASSERT_EQ(rig.ConnectOutput(test.wanted), test.result);
        ComPtr<IPin> peer;
        EXPECT_EQ(rig.output->ConnectedTo(peer.Put()), test.result == S_OK ? S_OK : VFW_E_NOT_CONNECTED);
        if (test.result == S_OK) {
            const Type type = ConnectionTypeOf(rig.output.Get());
            EXPECT_EQ(type.Get()->subtype, test.subtype);
            EXPECT_EQ(type.Read<VIDEOINFOHEADER>().bmiHeader.biWidth, test.width);
        }
        EXPECT_EQ(rig.output->Disconnect(), test.result == S_OK ? S_OK : S_FALSE);
        rig.sink.Disconnect();
        EXPECT_EQ(rig.allocator.references, 0u);
    }
}

TEST(Connection, RefusesWhatIsOutOfTurn) {
    Rig rig(kVideoFilter);
    const Type picture = VideoType(MEDIASUBTYPE_RGB32, 352, 240, 32);
    CMediaType type;
    EXPECT_EQ(rig.input->ConnectionMediaType(&type), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(rig.output->QueryAccept(picture.Get()), S_FALSE);
    EXPECT_EQ(rig.ConnectOutput(picture), E_UNEXPECTED);
    EXPECT_EQ(rig.input->ReceiveConnection(nullptr, kInput.Get()), E_POINTER);
    EXPECT_EQ(rig.input->ReceiveConnection(&rig.sink, kInput.Get()), VFW_E_INVALID_DIRECTION);

    ASSERT_EQ(rig.ConnectInput(kInput), S_OK);
    EXPECT_EQ(rig.output->QueryAccept(picture.Get()), S_OK);
    EXPECT_EQ(rig.input->ReceiveConnection(&rig.source, kInput.Get()), VFW_E_ALREADY_CONNECTED);
    EXPECT_EQ(rig.output->Connect(&rig.source, nullptr), VFW_E_INVALID_DIRECTION);

    ASSERT_EQ(rig.filter->Pause(), S_OK);
    EXPECT_EQ(rig.ConnectOutput(), VFW_E_NOT_STOPPED);
    EXPECT_EQ(rig.input->Disconnect(), VFW_E_NOT_STOPPED);
    ASSERT_EQ(rig.filter->Stop(), S_OK);
    EXPECT_EQ(rig.ConnectOutput(), S_OK);
    EXPECT_EQ(rig.ConnectOutput(), VFW_E_ALREADY_CONNECTED);
}

TEST(Connection, AsksTheAllocatorForWhatItNeeds) {
    const std::tuple<GUID, Type, std::vector<LONG>> cases[] = {
        {kVideoFilter, kInput, {1, 126720, 1, 0}},
        {kAudioFilter, MpegAudioType(48000, 2), {10, 18432, 16, 32}},
    };
    for (const auto& [classId, type, expected] : cases) {
        Rig rig(classId);
        rig.sink.requirements = {.cBuffers = 3, .cbBuffer = 100, .cbAlign = 16, .cbPrefix = 32};
        rig.Start(type);
        const ALLOCATOR_PROPERTIES& request = rig.allocator.request;
        EXPECT_EQ((std::vector{request.cBuffers, request.cbBuffer, request.cbAlign, request.cbPrefix}), expected);
    }
}

TEST(Connection, NeverUsesAnAllocatorThatGrantsTooLittle) {
    const std::function<HRESULT(ALLOCATOR_PROPERTIES&)> grants[] = {
        [](ALLOCATOR_PROPERTIES& properties) { return --properties.cBuffers, S_OK; },
        [](ALLOCATOR_PROPERTIES& properties) { return --properties.cbBuffer, S_OK; },
        [](ALLOCATOR_PROPERTIES&) { return E_OUTOFMEMORY; },
    };
    for (const auto& [classId, type] : {std::pair{kVideoFilter, kInput}, {kAudioFilter, MpegAudioType(48000, 2)}}) {
        for (const auto& grant : grants) {
            Rig rig(classId);
            ASSERT_EQ(rig.ConnectInput(type), S_OK);
            rig.allocator.grant = grant;
            rig.sink.insistsOnItsAllocator = true;
            EXPECT_EQ(rig.ConnectOutput(), VFW_E_NO_ACCEPTABLE_TYPES);
            EXPECT_FALSE(rig.sink.IsConnected());

            rig.sink.insistsOnItsAllocator = false;
            EXPECT_EQ(rig.ConnectOutput(), S_OK);  // With the system's.
            EXPECT_EQ(rig.allocator.references, 0u);
        }
    }
}

}  // namespace
