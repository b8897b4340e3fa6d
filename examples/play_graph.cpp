// The least graph that plays MPEG-1 video and audio elementary streams through the registered filters:
//   play_graph VIDEO.m1v AUDIO.mp2
// No decoder is named here. The graph manager finds them in the registry, by media type and merit.
#include <dshow.h>
#include <qedit.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "examples/source_filter.h"

// The import library has these, but no header declares them.
extern "C" const CLSID CLSID_SampleGrabber;
extern "C" const CLSID CLSID_NullRenderer;

namespace {

using Bytes = std::vector<BYTE>;

void Check(HRESULT result, const char* step) {
    if (SUCCEEDED(result)) return;
    std::fprintf(stderr, "Cannot %s (0x%08lX)\n", step, result);
    std::exit(EXIT_FAILURE);
}

template <class Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID iid = __uuidof(Interface)) {
    ComPtr<Interface> part;
    Check(object->QueryInterface(iid, part.PutVoid()), "get an interface");
    return part;
}

ComPtr<IBaseFilter> AddFilter(IGraphBuilder* graph, REFCLSID classId, const WCHAR* name) {
    ComPtr<IBaseFilter> filter;
    Check(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, filter.PutVoid()),
          "create a filter");
    Check(graph->AddFilter(filter.Get(), name), "add a filter");
    return filter;
}

ComPtr<IPin> PinOf(IBaseFilter* filter, const WCHAR* id) {
    ComPtr<IPin> pin;
    Check(filter->FindPin(id, pin.Put()), "find a pin");
    return pin;
}

// One file's way through the graph: source, decoder, a Sample Grabber that counts what is decoded, renderer.
class Track final : public WithInterfaces<CUnknown, ISampleGrabberCB> {
public:
    explicit Track(const char* path) : WithInterfaces("Track", nullptr) {
        std::ifstream file(path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), {});
        // Eight bytes cover the header fields that AddAsVideo and AddAsAudio read without a
        // further test. A file that cannot be opened gives none and fails here too.
        Check(m_bytes.size() >= 8 ? S_OK : E_INVALIDARG, "read a stream");
    }

    // The video filter gives at most one picture for a sample, and that sample's times, so a sample is one picture.
    void AddAsVideo(IGraphBuilder* graph) {
        // Picture durations in units of 100 ns, by the sequence header's 4-bit rate code: code 3
        // gives 400000, or 25 pictures a second. Codes 0 and 9 to 15 give 0.
        constexpr REFERENCE_TIME kPictureTimes[16] = {0,      417083, 416667, 400000, 333667,
                                                      333333, 200000, 166833, 166667};
        constexpr BYTE kPictureStart[] = {0, 0, 1, 0};
        const BYTE* const sequenceHeader = m_bytes.data();
        VIDEOINFOHEADER format{};
        format.AvgTimePerFrame = m_sampleTime = kPictureTimes[sequenceHeader[7] & 15];
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = sequenceHeader[4] << 4 | sequenceHeader[5] >> 4;
        format.bmiHeader.biHeight = (sequenceHeader[5] & 15) << 8 | sequenceHeader[6];

        for (auto start = m_bytes.begin(); start != m_bytes.end();) {
            // The search begins one byte on, or it would find the start code that the sample
            // itself begins with. In a stream that begins with a sequence header, the first sample
            // holds just the headers before the first picture; each later one runs from one
            // picture start code to the next, or to the end.
            const auto end = std::search(start + 1, m_bytes.end(), std::begin(kPictureStart), std::end(kPictureStart));
            m_samples.emplace_back(std::exchange(start, end), end);
        }
        Connect(graph, MEDIATYPE_Video, MAKEFOURCC('M', 'P', 'E', 'G'), FORMAT_VideoInfo, format, MEDIASUBTYPE_RGB32);
    }

    // The audio filter takes any number of frames in a sample, and times them from its start.
    void AddAsAudio(IGraphBuilder* graph) {
        constexpr DWORD kRates[4] = {44100, 48000, 32000};
        const BYTE* const frameHeader = m_bytes.data();
        WAVEFORMATEX format{};
        format.wFormatTag = 0x50;
        // A clear version bit halves the rate: 44100 becomes 22050.
        format.nSamplesPerSec = kRates[frameHeader[2] >> 2 & 3] / (frameHeader[1] & 8 ? 1 : 2);
        format.nChannels = frameHeader[3] >> 6 == 3 ? 1 : 2;

        // The whole file is one sample. m_sampleTime stays 0, so Push gives it 0 as both start and
        // stop.
        m_samples.emplace_back(m_bytes);
        Connect(graph, MEDIATYPE_Audio, format.wFormatTag, FORMAT_WaveFormatEx, format, MEDIASUBTYPE_PCM);
    }

    // The streaming thread. The renderer sets its pace.
    void Push() {
        REFERENCE_TIME start = 0;
        for (const std::span<const BYTE> bytes : m_samples) {
            ComPtr<IMediaSample> sample;
            if (FAILED(m_source->pin.Fill(bytes, sample))) return;
            // Samples follow one another without gaps: at 25 pictures a second, 0 to 400000, then
            // 400000 to 800000.
            REFERENCE_TIME stop = start + m_sampleTime;
            sample->SetTime(&start, &stop);
            if (m_source->pin.Deliver(sample.Get()) != S_OK) return;
            start = stop;
        }
        // The renderer reports completion only after this, and Play waits for that without a time
        // limit.
        m_source->pin.TellDownstream(&IPin::EndOfStream);
    }

    void Report(const char* unit) const {
        PIN_INFO pin{};
        FILTER_INFO decoder{};
        // The peer belongs to the filter that the graph manager put behind the source. Both
        // queries hand out a counted reference, which is released below; the name is an array
        // within the record and outlasts them.
        m_source->pin.Peer()->QueryPinInfo(&pin);
        pin.pFilter->QueryFilterInfo(&decoder);
        pin.pFilter->Release();
        decoder.pGraph->Release();
        std::printf("The graph played %d %s through \"%ls\"\n", m_decoded, unit, decoder.achName);
        Check(m_decoded > 0 ? S_OK : E_FAIL, "decode the stream");
    }

    STDMETHODIMP SampleCB(double, IMediaSample*) override {
        // Called while the graph streams; Report reads the count only after Play has stopped the
        // graph and joined its threads.
        ++m_decoded;
        return S_OK;
    }
    STDMETHODIMP BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

private:
    template <class Format>
    void Connect(IGraphBuilder* graph, REFGUID major, DWORD code, REFGUID formatType, Format format, REFGUID decoded) {
        AM_MEDIA_TYPE type{};
        type.majortype = major;
        // The grabber is limited to the decoded type before anything is connected. As the source
        // offers the compressed type, the graph manager has to put a decoder between the two.
        type.subtype = decoded;
        const ComPtr<IBaseFilter> grabber = AddFilter(graph, CLSID_SampleGrabber, L"Counter");
        Query<ISampleGrabber>(grabber.Get())->SetMediaType(&type);
        // 0 selects SampleCB; BufferCB is there because the interface demands it.
        Query<ISampleGrabber>(grabber.Get())->SetCallback(this, 0);

        type.subtype = SubtypeOf(code);
        type.formattype = formatType;
        type.cbFormat = sizeof format;
        // Points to this call's own copy of the format, so the record is good only until Connect
        // returns.
        type.pbFormat = reinterpret_cast<BYTE*>(&format);
        // The size of the whole stream is enough for any one of its samples, and the audio track's
        // single sample needs all of it.
        Check(m_source->pin.Offer(type, static_cast<LONG>(m_bytes.size())), "describe the stream");
        Check(graph->AddFilter(m_source.Get(), L"Source"), "add the source");
        Check(graph->Connect(&m_source->pin, PinOf(grabber.Get(), L"In").Get()), "find a decoder");

        // A machine without a sound card has no renderer for audio.
        const ComPtr<IPin> output = PinOf(grabber.Get(), L"Out");
        if (SUCCEEDED(graph->Render(output.Get()))) return;
        const ComPtr<IBaseFilter> renderer = AddFilter(graph, CLSID_NullRenderer, L"Nowhere");
        Check(graph->Connect(output.Get(), PinOf(renderer.Get(), L"In").Get()), "render the stream");
    }

    const ComPtr<OnePinFilter<SourcePin>> m_source = new OnePinFilter<SourcePin>;
    Bytes m_bytes;
    // Views into m_bytes, which must not change once the samples are cut.
    std::vector<std::span<const BYTE>> m_samples;
    REFERENCE_TIME m_sampleTime = 0;
    int m_decoded = 0;
};

void Play(const char* videoPath, const char* audioPath) {
    // The tracks are declared before the graph, so the graph pointer goes first, while the objects
    // that the grabbers call back still exist.
    const ComPtr<Track> video = new Track(videoPath);
    const ComPtr<Track> audio = new Track(audioPath);
    ComPtr<IGraphBuilder> graph;
    Check(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.PutVoid()),
          "create a graph");
    video->AddAsVideo(graph.Get());
    audio->AddAsAudio(graph.Get());

    const auto control = Query<IMediaControl>(graph.Get());
    // Run may return S_FALSE while renderers wait for their first samples, which come only from
    // the threads started below. Check accepts that as success.
    Check(control->Run(), "run the graph");
    {
        const std::jthread videoThread(&Track::Push, video.Get());
        const std::jthread audioThread(&Track::Push, audio.Get());
        long outcome = 0;
        Query<IMediaEvent>(graph.Get(), IID_IMediaEvent)->WaitForCompletion(INFINITE, &outcome);
        // Stopping comes before the end of the block, where the threads are joined, so that a Push
        // still blocked in a delivery can return.
        control->Stop();
        Check(outcome == EC_COMPLETE ? S_OK : E_ABORT, "play to the end");
    }
    video->Report("pictures");
    audio->Report("audio frames");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: play_graph VIDEO.m1v AUDIO.mp2\n");
        return EXIT_FAILURE;
    }
    // The threads that Play starts do not initialise COM themselves; they share this multithreaded
    // apartment.
    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "start COM");
    Play(argv[1], argv[2]);
    // Play has returned by now, so its interface pointers are gone before COM is shut down.
    CoUninitialize();
}
