// The MPEG objects against bare calls of the same FFmpeg build. The bare side is spared what the objects cannot be:
// its input comes already cut into pictures and frames.
#include <memory>

#include "bench/allocation_meter.h"
#include "bench/benches.h"
#include "bench/measure.h"
#include "tests/support/decoder_module.h"
#include "tests/support/mpeg_video.h"
#include "tests/support/mpeg_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr Target kOverhead = {Target::kAtMost, 1.10};
constexpr Target kLinear = {Target::kAtMost, 1.25};
constexpr int kLargestPcmFrame = 4608;

class BareDecoder {
public:
    explicit BareDecoder(const char* name) : m_context(avcodec_alloc_context3(avcodec_find_decoder_by_name(name))) {
        Require(avcodec_open2(m_context, nullptr, nullptr) == 0, "libavcodec's decoder cannot be opened");
    }
    BareDecoder(const BareDecoder&) = delete;
    ~BareDecoder() {
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_context);
    }

    // Returns the number of frames.
    template <class Use>
    size_t Play(const std::vector<Bytes>& packets, Use use) {
        size_t frames = 0;
        for (const Bytes& packet : packets) {
            m_packet->data = const_cast<uint8_t*>(packet.data());
            m_packet->size = static_cast<int>(packet.size());
            Require(avcodec_send_packet(m_context, m_packet) == 0, "libavcodec refused a packet");
            if (avcodec_receive_frame(m_context, m_frame) != 0) continue;
            use(*m_frame);
            ++frames;
        }
        return frames;
    }

private:
    AVCodecContext* m_context;
    AVPacket* m_packet = av_packet_alloc();
    AVFrame* m_frame = av_frame_alloc();
};

struct VideoCase {
    int width, height;
    const char* colorName;
    FrameColor color;
    AVPixelFormat pixelFormat;

    Bytes Stream() const { return ReadWholeFile(Format("bench/%dx%d.m1v", width, height)); }
};

constexpr VideoCase kVideoCases[] = {
    {352, 240, "YV12", FrameColorYV12, AV_PIX_FMT_YUV420P},  {352, 240, "YUY2", FrameColorYUY2, AV_PIX_FMT_YUYV422},
    {352, 240, "RGB32", FrameColorRGB32, AV_PIX_FMT_BGRA},   {350, 238, "RGB24", FrameColorRGB24, AV_PIX_FMT_BGR24},
    {1280, 720, "YV12", FrameColorYV12, AV_PIX_FMT_YUV420P}, {1280, 720, "RGB32", FrameColorRGB32, AV_PIX_FMT_BGRA},
};

// Both kinds of host take a run, fetch all that it completes, and return the number of pictures or frames.
class VideoHost {
public:
    explicit VideoHost(const VideoCase& video = kVideoCases[0]) {
        const VideoInitDesc desc = {video.width, video.height};
        Require(m_decoder->Init(&desc) == S_OK, "Init failed");
        m_frame.color = video.color;
    }

    // One call; whether it gave a picture.
    bool Decode(const BYTE* data, size_t size) {
        return m_decoder->Decode(data, static_cast<int>(size), &m_frame) == S_OK;
    }

    size_t Feed(const BYTE* data, size_t size) {
        size_t pictures = 0;
        while (Decode(data, std::exchange(size, 0))) {
            ++pictures;
        }
        return pictures;
    }

private:
    ComPtr<IMpegVideoDecoder> m_decoder = NEW_DECODER(CreateVideoDecoder);
    FrameDesc m_frame = {};
};

class AudioHost {
public:
    AudioHost() {
        const AudioInitDesc desc = {48000, 2};
        Require(m_decoder->Init(&desc) == S_OK, "Init failed");
    }

    size_t Feed(const BYTE* data, size_t size) {
        for (size_t frames = 0;; ++frames) {
            int bytes = sizeof m_pcm;
            if (m_decoder->Decode(std::exchange(data, nullptr), static_cast<int>(size), m_pcm, &bytes) != S_OK)
                return frames;
        }
    }

private:
    ComPtr<IMpegAudioDecoder> m_decoder = NEW_DECODER(CreateAudioDecoder);
    BYTE m_pcm[kLargestPcmFrame];
};

// Times the host against bare calls, one piece a call. Both play the stream over and over, and so in each pass after
// the first give as many frames as there are pieces.
template <class Host, class Use>
void Race(const std::string& what, const std::vector<Bytes>& pieces, Host host, const char* bareDecoder, Use use) {
    BareDecoder bare(bareDecoder);
    size_t ours = 0;
    size_t theirs = 0;
    const Comparison times = Compare(
        [&] {
            ours = 0;
            for (const Bytes& piece : pieces) {
                ours += host.Feed(piece.data(), piece.size());
            }
        },
        [&] { theirs = bare.Play(pieces, use); });
    Require(ours == pieces.size() && theirs == pieces.size(), "frames are missing");
    PrintTimes(what, times, kOverhead);
}

void BenchVideo(const VideoCase& video) {
    const std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
        sws_getContext(video.width, video.height, AV_PIX_FMT_YUV420P, video.width, video.height, video.pixelFormat,
                       SWS_POINT, nullptr, nullptr, nullptr),
        sws_freeContext);
    const std::unique_ptr<AVFrame, void (*)(AVFrame*)> output(av_frame_alloc(),
                                                              [](AVFrame* frame) { av_frame_free(&frame); });
    output->width = video.width;
    output->height = video.height;
    output->format = video.pixelFormat;
    Require(scaler && av_frame_get_buffer(output.get(), 0) == 0, "libswscale cannot be set up");

    const std::vector<Bytes> pictures = SplitIntoPictures(video.Stream());
    Race(Format("video, %zu pictures of %d x %d to %s", pictures.size(), video.width, video.height, video.colorName),
         pictures, VideoHost(video), "mpeg1video", [&](const AVFrame& picture) {
             sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, output->data, output->linesize);
         });
}

// The bare side leaves its samples as floats, so our conversion to 16 bits counts as overhead.
void BenchAudio(const char* what, const char* file, size_t frameBytes) {
    Race(what, SplitIntoRuns(ReadWholeFile(file), frameBytes), AudioHost(), "mp3float", [](const AVFrame&) {});
}

// A stream sixteen times as long, against sixteen passes over the short one.
template <class Host>
void BenchLinearity(const char* what, const Bytes& stream, size_t runLength) {
    constexpr size_t kRepeats = 16;
    const Bytes repeated = Repeat(stream, kRepeats);
    const auto play = [runLength](const Bytes& bytes, size_t passes) {
        Host host;
        size_t frames = 0;
        for (size_t pass = 0; pass < passes; ++pass) {
            for (size_t at = 0, size = 0; at < bytes.size(); at += size) {
                size = std::min(runLength, bytes.size() - at);
                frames += host.Feed(&bytes[at], size);
            }
        }
        return frames;
    };
    size_t longFrames = 0;
    size_t shortFrames = 0;
    const Comparison times =
        Compare([&] { longFrames = play(repeated, 1); }, [&] { shortFrames = play(stream, kRepeats); });
    Require(shortFrames > 0 && longFrames == shortFrames, "frames are missing");
    PrintTimes(what, times, kLinear);
}

// The most that we can make one call do. Headers that change the size fill the MiB. A B picture has libavcodec set
// itself up and fails at an empty slice; after another set-up a P and a B picture are decoded and concealed. The slices
// of all three cross the largest picture as often as the decoder lets them.
void BenchFlood() {
    const auto picture = [](char type, int crossings) {
        return Join({PictureHeader(type), Repeat(SkippingSlice(type, 0, 1 + 33 * 1985), crossings)});
    };
    const Bytes headers = Join({SequenceHeader(4000, 4000), SequenceHeader(4095, 4095)});
    const Bytes pictures = Join({SequenceHeader(4095, 4095, 2),
                                 GroupHeader(true),
                                 picture('B', 9),
                                 {0, 0, 1, 1},
                                 SequenceHeader(4095, 4095),
                                 picture('P', 10),
                                 picture('B', 10),
                                 kSequenceEnd});
    const Bytes flood = Join({Repeat(headers, ((1 << 20) - pictures.size()) / headers.size()), pictures});

    constexpr VideoCase kOrdinary = {1920, 1080, "RGB32", FrameColorRGB32, AV_PIX_FMT_BGRA};
    const Bytes clip = kOrdinary.Stream();
    VideoHost host(kOrdinary);
    size_t frames = 0;
    const Comparison times =
        Compare([&] { Require(VideoHost(kOrdinary).Decode(flood.data(), flood.size()), "the flood gave no picture"); },
                [&] { frames = host.Feed(clip.data(), clip.size()); });
    Require(frames > 0, "frames are missing");
    PrintTimes("headers and overlapping slices of 4095 x 4095",
               {times.firstMs, times.secondMs / frames, times.ratio * frames}, kFlood);
}

template <class Host>
void BenchGrowth(const char* what, const std::vector<Bytes>& pieces) {
    const AllocationMeter meter;
    Host host;
    PrintGrowth(what, meter, [&](size_t frame) {
        const Bytes& piece = pieces[frame % pieces.size()];
        host.Feed(piece.data(), piece.size());
    });
}

}  // namespace

void BenchMpeg() {
    av_log_set_level(AV_LOG_QUIET);
    PrintSection("MPEG: time over that of bare libavcodec and libswscale");
    for (const VideoCase& video : kVideoCases) {
        BenchVideo(video);
    }
    BenchAudio("audio, 6 s of layer II at 192 kbit/s", "bench/tune.mp2", 576);
    BenchAudio("audio, 6 s of layer III at 128 kbit/s", "bench/tune.mp3", 384);

    PrintSection("MPEG: time for one long stream, over 16 of a 16th its length");
    const Bytes clip = kVideoCases[0].Stream();
    const Bytes tune = ReadWholeFile("bench/tune.mp2");
    BenchLinearity<VideoHost>("video, the whole file in one run", clip, SIZE_MAX);
    BenchLinearity<VideoHost>("video, a byte at a time", clip, 1);
    BenchLinearity<AudioHost>("audio, in runs of 32 KiB (the object holds 36 KiB)", tune, 32768);
    BenchLinearity<AudioHost>("audio, a byte at a time", tune, 1);

    PrintSection("MPEG: time for the worst flood, over a 1920 x 1080 picture's");
    BenchFlood();

    PrintSection("MPEG: peak memory");
    BenchGrowth<VideoHost>("10,000 pictures, over the first 1,000", SplitIntoPictures(clip));
    BenchGrowth<AudioHost>("10,000 audio frames, over the first 1,000", SplitIntoRuns(tune, 576));
}
