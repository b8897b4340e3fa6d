// The built DLL, and the system's filter graph around its filters. A step that must not fail throws when it does.
#pragma once

#include <gtest/gtest.h>
#include <qedit.h>

#include "tests/filters/peers.h"
#include "tests/support/decoder_module.h"

void Require(HRESULT result);

template <class Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID iid = __uuidof(Interface)) {
    ComPtr<Interface> part;
    Require(object->QueryInterface(iid, part.PutVoid()));
    return part;
}

template <class Interface>
ComPtr<Interface> CreateRegistered(REFCLSID classId) {
    ComPtr<Interface> object;
    Require(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, __uuidof(Interface), object.PutVoid()));
    return object;
}

ComPtr<IPin> PinOf(IBaseFilter* filter, const wchar_t* id);
std::vector<Type> ProposedTypes(IPin* pin);
Type ConnectionTypeOf(IPin* pin);

// Keeps the calling thread in a COM apartment.
struct Apartment {
    explicit Apartment(COINIT kind = COINIT_MULTITHREADED) { Require(CoInitializeEx(nullptr, kind)); }
    Apartment(const Apartment&) = delete;
    ~Apartment() { CoUninitialize(); }
};

// Keeps the DLL loaded, and checks at the end that nothing of it is alive.
class Module : public DecoderModule {
public:
    using DecoderModule::DecoderModule;
    ~Module() { EXPECT_EQ(Call("DllCanUnloadNow"), S_OK); }

    // One of the exports that take no argument.
    HRESULT Call(const char* name) const;
    HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** ppv) const;
    ComPtr<IClassFactory> Factory(REFCLSID classId) const;

    // Without the registry.
    template <class Interface>
    ComPtr<Interface> Create(REFCLSID classId) const {
        ComPtr<Interface> object;
        Require(Factory(classId)->CreateInstance(nullptr, __uuidof(Interface), object.PutVoid()));
        return object;
    }
};

// A graph without a clock that starts with a source.
class Graph {
public:
    Graph();
    ~Graph() { control->Stop(); }

    void Add(IBaseFilter* filter) { Require(builder->AddFilter(filter, nullptr)); }
    void Offer(const Type& type) { Require(source.Offer(*type.Get(), 1 << 18)); }

    // Adds the system's Sample Grabber, which takes only that kind of media and records it in `grabbed`.
    ComPtr<IPin> AddGrabber(REFGUID major, REFGUID subtype);
    // Ends the graph behind the grabber with the system's Null Renderer.
    void AddRenderer();

    void Run() { Require(control->Run()); }
    // Ends the stream and waits for the renderer to say so.
    void Finish();
    // How many events of this kind have come since the last call.
    int TakeEvents(long code);

    std::vector<Sample> grabbed;

private:
    struct Recorder : Fake<ISampleGrabberCB, IID_ISampleGrabberCB> {
        explicit Recorder(std::vector<Sample>& into) : samples(into) {}
        STDMETHODIMP SampleCB(double, IMediaSample* sample) override;
        STDMETHODIMP BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }
        std::vector<Sample>& samples;
    };
    Recorder m_recorder{grabbed};
    const ComPtr<OnePinFilter<TestSourcePin>> m_source = new OnePinFilter<TestSourcePin>;
    ComPtr<IBaseFilter> m_grabber;

public:
    TestSourcePin& source = m_source->pin;
    const ComPtr<IGraphBuilder> builder = CreateRegistered<IGraphBuilder>(CLSID_FilterGraph);
    const ComPtr<IMediaControl> control = Query<IMediaControl>(builder.Get());
};

// One of our filters in a graph, with a source and a sink at hand and nothing connected yet.
class Rig {
    const Apartment m_apartment;
    const Module m_module;
    const ComPtr<OnePinFilter<SinkPin>> m_sink = new OnePinFilter<SinkPin>;

public:
    explicit Rig(REFCLSID classId);

    HRESULT ConnectInput(const Type& type);
    HRESULT ConnectOutput(const std::optional<Type>& type = std::nullopt);
    // Connects both sides and runs the graph.
    void Start(const Type& inputType, const std::optional<Type>& outputType = std::nullopt);
    // The same with the system's Sample Grabber and Null Renderer in the place of the sink.
    void StartWithGrabber(const Type& inputType, REFGUID outputSubtype);

    RiggedAllocator allocator;  // The sink offers it.
    Graph graph;
    TestSourcePin& source = graph.source;
    SinkPin& sink = m_sink->pin;
    const ComPtr<IBaseFilter> filter;
    const ComPtr<IPin> input = PinOf(filter.Get(), L"In");
    const ComPtr<IPin> output = PinOf(filter.Get(), L"Out");
};
