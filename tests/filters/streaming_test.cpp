// States, flushes and the calls that travel along a stream: the base classes' work, seen through the built DLL.
#include <future>
#include <thread>

#include "tests/filters/graph.h"
#include "tests/filters/streams.h"

namespace {

class Streaming : public testing::TestWithParam<const Stream& (*)()> {
protected:
    // Pushes until something has come out.
    void PushUntilDelivery() {
        const size_t before = m_rig.sink.samples.size();
        // at() throws once the units run out, so a filter that delivers nothing ends the test
        // rather than looping for ever.
        for (size_t i = 0; m_rig.sink.samples.size() == before; ++i) {
            ASSERT_EQ(m_rig.source.Push({m_stream.units.at(i)}), S_OK);
        }
    }

    // A streaming thread, which goes round the stream until a sample is refused.
    std::jthread StartPushing() {
        // Nothing but a refused sample ends the loop, so a test must stop or flush the filter
        // before it joins the thread, and keep the refusal up until then.
        return std::jthread([this] {
            for (size_t i = 0; m_rig.source.Push({m_stream.units[i % m_stream.units.size()]}) == S_OK; ++i) {
            }
        });
    }

    const Stream& m_stream = GetParam()();
    Rig m_rig{m_stream.filter};
};

INSTANTIATE_TEST_SUITE_P(BothFilters, Streaming, testing::Values(VideoStream, AudioStream),
                         [](const auto& test) { return test.index == 0 ? "Video" : "Audio"; });

TEST_P(Streaming, PassesSegmentsFlushesAndTheEndOn) {
    m_rig.Start(m_stream.type);
    EXPECT_EQ(m_rig.input->NewSegment(5, 7, 0.5), S_OK);
    EXPECT_EQ(m_rig.input->BeginFlush(), S_OK);
    EXPECT_EQ(m_rig.source.Push({m_stream.units[0]}), S_FALSE);
    // S_FALSE tells of a flush in progress, and the call goes no further: the log below holds a
    // single "end".
    EXPECT_EQ(m_rig.input->EndOfStream(), S_FALSE);
    EXPECT_EQ(m_rig.input->EndFlush(), S_OK);
    PushUntilDelivery();
    EXPECT_EQ(m_rig.input->EndOfStream(), S_OK);
    EXPECT_EQ(m_rig.sink.log, (std::vector<std::string>{"segment 5 7 0.500000", "begin flush", "end flush", "end"}));
}

TEST_P(Streaming, TakesSamplesOnlyBetweenPauseAndStop) {
    m_rig.sink.allocator = nullptr;
    m_rig.Start(m_stream.type);
    m_rig.input->BeginFlush();  // Never ended: stopping does that.
    ASSERT_EQ(m_rig.filter->Stop(), S_OK);
    EXPECT_EQ(m_rig.source.Push({m_stream.units[0]}), VFW_E_WRONG_STATE);

    ASSERT_EQ(m_rig.filter->Run(0), S_OK);
    ComPtr<IMediaSample> samples[2];
    ASSERT_EQ(m_rig.source.Fill(m_stream.units[0], samples[0]), S_OK);
    ASSERT_EQ(m_rig.source.Fill(m_stream.units[1], samples[1]), S_OK);
    // The null in third place must stop the batch: the two samples before it count as processed,
    // and the answer is E_POINTER.
    IMediaSample* batch[] = {samples[0].Get(), samples[1].Get(), nullptr};
    LONG processed = 0;
    EXPECT_EQ(Query<IMemInputPin>(m_rig.input.Get())->ReceiveMultiple(batch, 3, &processed), E_POINTER);
    EXPECT_EQ(processed, 2);
    EXPECT_FALSE(m_rig.sink.samples.empty());
}

TEST_P(Streaming, StaysStoppedWhenTheBuffersCannotBeHad) {
    m_rig.allocator.commitResult = E_OUTOFMEMORY;
    ASSERT_EQ(m_rig.ConnectInput(m_stream.type), S_OK);
    ASSERT_EQ(m_rig.ConnectOutput(), S_OK);
    EXPECT_EQ(m_rig.filter->Run(0), E_OUTOFMEMORY);
    FILTER_STATE state = State_Running;
    EXPECT_EQ(m_rig.filter->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Stopped);
}

TEST_P(Streaming, AStartThatMeetsAStopHalfwayStillGetsItsBuffers) {
    m_rig.Start(m_stream.type);
    for (const bool running : {false, true}) {
        std::future<HRESULT> start;
        // Called from inside Decommit and so in the middle of Stop, this starts the filter on
        // another thread. A start that got through here would commit the allocator just before
        // Stop decommits it, leaving a started filter without buffers. The hook works once, hence
        // a new one for each round.
        m_rig.allocator.beforeNextDecommit = [&] {
            start =
                std::async(std::launch::async, [&] { return running ? m_rig.filter->Run(0) : m_rig.filter->Pause(); });
            start.wait_for(std::chrono::milliseconds(100));  // Its chance to overtake the stop, which it must not take.
        };
        EXPECT_EQ(m_rig.filter->Stop(), S_OK);
        EXPECT_EQ(start.get(), S_OK);
        PushUntilDelivery();
    }
}

TEST_P(Streaming, RefusesAConnectionThatAPauseHasOvertaken) {
    ASSERT_EQ(m_rig.ConnectInput(m_stream.type), S_OK);
    const Type type = ProposedTypes(m_rig.output.Get()).at(0);
    // Connect asks the peer for its direction before it settles the connection, which gives the
    // test a moment to start the filter in between.
    m_rig.sink.onQueryDirection = [&] { m_rig.filter->Pause(); };
    EXPECT_EQ(m_rig.output->Connect(&m_rig.sink, type.Get()), VFW_E_NOT_STOPPED);  // Its buffers would never come.
    m_rig.sink.onQueryDirection = nullptr;
    m_rig.filter->Stop();
}

TEST_P(Streaming, CopesWithOneSideUnconnected) {
    ASSERT_EQ(m_rig.ConnectInput(m_stream.type), S_OK);
    m_rig.graph.Run();
    // Nothing downstream: a sample is an error, while the end of the stream is taken quietly.
    EXPECT_EQ(m_rig.source.Push({m_stream.units[0]}), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(m_rig.input->EndOfStream(), S_OK);
    m_rig.graph.control->Stop();

    ASSERT_EQ(m_rig.ConnectOutput(), S_OK);
    // The other way round: an output but no input, so nobody upstream will announce an end and the
    // filter must send it by itself when it runs. The earlier end went nowhere, so the log shows
    // one.
    m_rig.input->Disconnect();
    m_rig.source.Disconnect();
    m_rig.graph.Run();
    EXPECT_EQ(m_rig.sink.log, std::vector<std::string>{"end"});  // Or a renderer would wait for ever.
}

TEST_P(Streaming, AbortsWhenTheInputTurnsIntoSomethingElse) {
    m_rig.Start(m_stream.type);
    EXPECT_EQ(m_rig.source.Push({m_stream.units[0]}, &m_stream.type), S_OK);
    const Type other = VideoType(MEDIASUBTYPE_MJPG, 352, 240);
    EXPECT_EQ(m_rig.source.Push({m_stream.units[1]}, &other), VFW_E_INVALIDMEDIATYPE);
    EXPECT_EQ(m_rig.graph.TakeEvents(EC_ERRORABORT), 1);
}

TEST_P(Streaming, ReportsSkippedSamplesOnceAfterEachPause) {
    m_rig.Start(m_stream.type);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            // An empty sample yields no output. Three in a row give a single event, and the Pause
            // below makes the next round report again.
            EXPECT_EQ(m_rig.source.Push({}), S_OK);
        }
        EXPECT_EQ(m_rig.graph.TakeEvents(EC_QUALITY_CHANGE), 1);
        EXPECT_TRUE(m_rig.allocator.lastFlags & AM_GBF_PREVFRAMESKIPPED);
        m_rig.graph.control->Pause();
    }
}

TEST_P(Streaming, PassesQualityMessagesUpstream) {
    struct Listener : Fake<IQualityControl, IID_IQualityControl> {
        // S_FALSE is unlike the usual S_OK, so getting it back proves that this listener's answer
        // was passed on.
        STDMETHODIMP Notify(IBaseFilter*, Quality quality) override { return late = quality.Late, S_FALSE; }
        STDMETHODIMP SetSink(IQualityControl*) override { return E_NOTIMPL; }
        REFERENCE_TIME late = 0;
    } upstream, manager;
    const auto control = Query<IQualityControl>(m_rig.output.Get());
    EXPECT_EQ(control->Notify(nullptr, {Famine, 500, 1, 0}), VFW_E_NOT_FOUND);

    ASSERT_EQ(m_rig.ConnectInput(m_stream.type), S_OK);
    m_rig.source.SetSink(&upstream);
    EXPECT_EQ(control->Notify(nullptr, {Famine, 500, 2, 0}), S_FALSE);
    control->SetSink(&manager);
    // A sink set on the output takes precedence: message 3 goes to the manager, and upstream still
    // holds the 2 from before.
    EXPECT_EQ(control->Notify(nullptr, {Famine, 500, 3, 0}), S_FALSE);
    EXPECT_EQ(upstream.late, 2);
    EXPECT_EQ(manager.late, 3);
}

TEST_P(Streaming, LetsRenderersSeekThroughIt) {
    // Static because the rig, which is given a pointer to it, is torn down after the test body's
    // locals are gone.
    static struct : Fake<IMediaSeeking, IID_IMediaSeeking> {
        STDMETHODIMP GetDuration(LONGLONG* duration) override { return *duration = 1234, S_OK; }
        STDMETHODIMP SetPositions(LONGLONG* to, DWORD, LONGLONG*, DWORD) override { return position = *to, S_OK; }
        STDMETHODIMP IsFormatSupported(const GUID*) override { return S_OK; }
        STDMETHODIMP GetCapabilities(DWORD*) override { return E_NOTIMPL; }
        STDMETHODIMP CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
        STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
        STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
        STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
        STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
        STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
        STDMETHODIMP GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
        STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
        STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
        STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
        STDMETHODIMP SetRate(double) override { return E_NOTIMPL; }
        STDMETHODIMP GetRate(double*) override { return E_NOTIMPL; }
        STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }
        LONGLONG position = 0;
    } file;
    // The runs for both filters share the object, so the position must not carry over.
    file.position = 0;
    m_rig.source.seeking = &file;
    m_rig.StartWithGrabber(m_stream.type, GUID_NULL);
    m_rig.graph.control->Stop();

    const auto seeking = Query<IMediaSeeking>(m_rig.graph.builder.Get());
    LONGLONG time = 0;
    EXPECT_EQ(seeking->GetDuration(&time), S_OK);
    EXPECT_EQ(time, 1234);
    time = 567;
    EXPECT_EQ(seeking->SetPositions(&time, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    EXPECT_EQ(file.position, 567);
    // Starting from IMediaPosition, a query for IPin must lead back to the same pin: the seeking
    // interfaces belong to the pin's own COM identity.
    EXPECT_EQ(Query<IPin>(Query<IMediaPosition>(m_rig.output.Get(), IID_IMediaPosition).Get()).Get(),
              m_rig.output.Get());
}

TEST_P(Streaming, StopAndFlushFreeAThreadThatWaitsForABuffer) {
    CCritSec lock;
    std::vector<ComPtr<IMediaSample>> held;
    // Keeping every sample drains the pool, so the streaming thread ends up waiting for a buffer.
    // The lock is needed because that thread fills the list while the test's thread may clear it.
    m_rig.sink.onReceive = [&](IMediaSample* sample) {
        const ScopedLock scope(lock);
        held.emplace_back(sample);
        return S_OK;
    };
    // On a flush the sink gives its samples back, as a renderer would. On a stop nothing does, so
    // the filter must free the waiting thread by itself.
    const auto letGo = m_rig.sink.onBeginFlush = [&] {
        const ScopedLock scope(lock);
        held.clear();
    };
    m_rig.Start(m_stream.type);

    for (const bool stopping : {true, false}) {
        std::jthread pusher = StartPushing();
        ASSERT_TRUE(m_rig.allocator.exhausted.Wait());
        const size_t delivered = m_rig.sink.samples.size();
        EXPECT_EQ(stopping ? m_rig.filter->Stop() : m_rig.input->BeginFlush(), S_OK);
        pusher.join();
        // The freed thread must not deliver anything more.
        EXPECT_EQ(m_rig.sink.samples.size(), delivered);

        letGo();
        // The event stays set until then, and the next round would not wait for the pool to run
        // dry again.
        m_rig.allocator.exhausted.Reset();
        EXPECT_EQ(m_rig.filter->Run(0), S_OK);
    }
}

// Also when the filter is stopped before its renderer, and when that renderer calls back meanwhile.
TEST_P(Streaming, NeverWaitsForAThreadThatIsHeldDownstream) {
    Event arrived;
    Event released;
    // Holds the streaming thread inside Receive until released, then calls back into the output
    // pin from that thread, which must not deadlock with the Disconnect that waits for it.
    m_rig.sink.onReceive = [&](IMediaSample*) {
        arrived.Set();
        EXPECT_TRUE(released.Wait());
        EXPECT_EQ(m_rig.output->QueryAccept(ConnectionTypeOf(m_rig.output.Get()).Get()), S_OK);
        return S_OK;
    };
    m_rig.Start(m_stream.type);
    const std::jthread pusher = StartPushing();
    ASSERT_TRUE(arrived.Wait());
    // If a call from here to Stop waited for the held thread, released would not be set in time
    // and that thread's Wait would run out after a minute.
    EXPECT_EQ(m_rig.filter->Pause(), S_OK);
    EXPECT_EQ(m_rig.input->Disconnect(), VFW_E_NOT_STOPPED);
    EXPECT_EQ(m_rig.input->BeginFlush(), S_OK);
    EXPECT_EQ(m_rig.input->EndFlush(), S_OK);
    EXPECT_EQ(m_rig.filter->Stop(), S_OK);
    released.Set();
    EXPECT_EQ(m_rig.output->Disconnect(), S_OK);  // This alone waits.
}

TEST_P(Streaming, SurvivesStopsFlushesAndPausesWhileSamplesStream) {
    m_rig.StartWithGrabber(m_stream.type, GUID_NULL);
    IMediaControl* const control = m_rig.graph.control.Get();
    // The different remainders mix the cases. Round 21, for one, starts with Pause, sleeps 1 ms,
    // pauses again and flushes; round 22 starts with Run, sleeps 2 ms and stops.
    for (int round = 0; round < 120; ++round) {
        Require(round % 2 == 0 ? control->Run() : control->Pause());
        std::jthread pusher = StartPushing();
        Sleep(round % 5);
        if (round % 7 == 0) control->Pause();
        const bool flushing = round % 3 == 0;
        EXPECT_EQ(flushing ? m_rig.input->BeginFlush() : control->Stop(), S_OK);
        // Joined before EndFlush, for once the flush is over samples are accepted again and the
        // thread would go on for ever.
        pusher.join();
        if (flushing) m_rig.input->EndFlush();
        m_rig.graph.grabbed.clear();
    }
    // After all that, a whole stream must still come through, at most two outputs short.
    m_rig.graph.Run();
    m_stream.PushAll(m_rig.source);
    m_rig.graph.Finish();
    EXPECT_GE(m_rig.graph.grabbed.size() + 2, m_stream.units.size());
}

}  // namespace
