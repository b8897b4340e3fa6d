#include "tests/filters/graph.h"

#include <sstream>
#include <stdexcept>

// The import library has these, but no header declares them.
extern "C" const CLSID CLSID_SampleGrabber;
extern "C" const CLSID CLSID_NullRenderer;

void Require(HRESULT result) {
    if (SUCCEEDED(result)) return;
    std::ostringstream message;
    message << "a step failed with 0x" << std::hex << result;
    throw std::runtime_error(message.str());
}

ComPtr<IPin> PinOf(IBaseFilter* filter, const wchar_t* id) {
    ComPtr<IPin> pin;
    Require(filter->FindPin(id, pin.Put()));
    return pin;
}

std::vector<Type> ProposedTypes(IPin* pin) {
    ComPtr<IEnumMediaTypes> enumerator;
    Require(pin->EnumMediaTypes(enumerator.Put()));
    std::vector<Type> types;
    for (AM_MEDIA_TYPE* type = nullptr; enumerator->Next(1, &type, nullptr) == S_OK; DeleteMediaType(type)) {
        types.emplace_back(*type);
    }
    return types;
}

Type ConnectionTypeOf(IPin* pin) {
    CMediaType type;
    Require(pin->ConnectionMediaType(&type));
    return Type(type);
}

HRESULT Module::Call(const char* name) const {
    return Export<HRESULT WINAPI()>(name)();
}

HRESULT Module::GetClassObject(REFCLSID classId, REFIID iid, void** ppv) const {
    return Export<decltype(DllGetClassObject)>("DllGetClassObject")(classId, iid, ppv);
}

ComPtr<IClassFactory> Module::Factory(REFCLSID classId) const {
    ComPtr<IClassFactory> factory;
    Require(GetClassObject(classId, IID_IClassFactory, factory.PutVoid()));
    return factory;
}

Graph::Graph() {
    Require(Query<IMediaFilter>(builder.Get())->SetSyncSource(nullptr));
    Add(m_source.Get());
}

HRESULT Graph::Recorder::SampleCB(double, IMediaSample* sample) {
    samples.push_back(Sample::Of(sample));
    return S_OK;
}

ComPtr<IPin> Graph::AddGrabber(REFGUID major, REFGUID subtype) {
    m_grabber = CreateRegistered<IBaseFilter>(CLSID_SampleGrabber);
    const auto grabber = Query<ISampleGrabber>(m_grabber.Get());
    Require(grabber->SetMediaType(Type(major, subtype, GUID_NULL).Get()));
    Require(grabber->SetCallback(&m_recorder, 0));
    Add(m_grabber.Get());
    return PinOf(m_grabber.Get(), L"In");
}

void Graph::AddRenderer() {
    const auto renderer = CreateRegistered<IBaseFilter>(CLSID_NullRenderer);
    Add(renderer.Get());
    Require(builder->ConnectDirect(PinOf(m_grabber.Get(), L"Out").Get(), PinOf(renderer.Get(), L"In").Get(), nullptr));
}

void Graph::Finish() {
    Require(source.TellDownstream(&IPin::EndOfStream));
    long code = 0;
    Require(Query<IMediaEvent>(builder.Get(), IID_IMediaEvent)->WaitForCompletion(60'000, &code));
    EXPECT_EQ(code, EC_COMPLETE);
}

int Graph::TakeEvents(long code) {
    const auto events = Query<IMediaEvent>(builder.Get(), IID_IMediaEvent);
    int count = 0;
    long event = 0;
    for (LONG_PTR first = 0, second = 0; events->GetEvent(&event, &first, &second, 0) == S_OK;) {
        count += event == code;
        events->FreeEventParams(event, first, second);
    }
    return count;
}

Rig::Rig(REFCLSID classId) : filter(m_module.Create<IBaseFilter>(classId)) {
    sink.allocator = &allocator;
    graph.Add(filter.Get());
    graph.Add(m_sink.Get());
}

HRESULT Rig::ConnectInput(const Type& type) {
    graph.Offer(type);
    return source.Connect(input.Get(), type.Get());
}

HRESULT Rig::ConnectOutput(const std::optional<Type>& type) {
    return output->Connect(&sink, type ? type->Get() : nullptr);
}

void Rig::Start(const Type& inputType, const std::optional<Type>& outputType) {
    Require(ConnectInput(inputType));
    Require(ConnectOutput(outputType));
    graph.Run();
}

void Rig::StartWithGrabber(const Type& inputType, REFGUID outputSubtype) {
    Require(ConnectInput(inputType));
    const ComPtr<IPin> grabber = graph.AddGrabber(inputType.Get()->majortype, outputSubtype);
    Require(graph.builder->ConnectDirect(output.Get(), grabber.Get(), nullptr));
    graph.AddRenderer();
    graph.Run();
}
