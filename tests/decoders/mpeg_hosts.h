// Drive the two MPEG objects as a host does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/support/decoder_module.h"
#include "tests/support/mpeg_audio.h"
#include "tests/support/mpeg_video.h"
#include "tests/support/mpeg_writer.h"

inline Bytes RandomBytes(size_t count, unsigned seed = 1) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& value : bytes) {
        value = static_cast<uint8_t>(random());
    }
    return bytes;
}

struct VideoHost {
    VideoHost() = default;
    explicit VideoHost(const Clip& clip) { EXPECT_EQ(Init(clip.width, clip.height), S_OK); }

    HRESULT Init(int width, int height) {
        const VideoInitDesc desc = {width, height};
        return decoder->Init(&desc);
    }

    // One call, which must leave the descriptor alone unless it gives a picture.
    HRESULT Decode(const Bytes& run, int color = FrameColorYV12) {
        frame.color = color;
        frame.flip = 1;
        const FrameDesc before = frame;
        const HRESULT result = decoder->Decode(run.data(), static_cast<int>(run.size()), &frame);
        EXPECT_EQ(std::memcmp(&frame, &before, result == S_OK ? offsetof(FrameDesc, plane) : sizeof frame), 0);
        return result;
    }

    // One call for each run, then calls without input for the pictures that are waiting.
    std::vector<YuvPicture> Play(const std::vector<Bytes>& runs) {
        std::vector<YuvPicture> pictures;
        for (const Bytes& run : runs) {
            if (Decode(run) == S_OK) pictures.push_back(CopyYv12(frame));
        }
        while (Decode({}) == S_OK) {
            pictures.push_back(CopyYv12(frame));
        }
        return pictures;
    }

    ComPtr<IMpegVideoDecoder> decoder = NEW_DECODER(CreateVideoDecoder);
    FrameDesc frame = {};
};

inline FrameDesc DescribeAsYv12(const YuvPicture& picture) {
    const auto plane = [](const Bytes& bytes) { return const_cast<BYTE*>(bytes.data()); };
    const int half = (picture.width + 1) / 2;
    return {FrameColorYV12,
            0,
            {plane(picture.y), plane(picture.cr), plane(picture.cb)},
            {picture.width, half, half},
            {},
            {}};
}

// Whether the last `count` pictures are the reference's last.
inline testing::AssertionResult EndsLike(const std::vector<YuvPicture>& pictures,
                                         const std::vector<YuvPicture>& reference, size_t count) {
    if (pictures.size() < count) return testing::AssertionFailure() << "only " << pictures.size() << " pictures";
    for (size_t back = count; back > 0; --back) {
        const std::string mismatch = PictureMismatch(DescribeAsYv12(pictures.end()[-back]), reference.end()[-back]);
        if (!mismatch.empty()) return testing::AssertionFailure() << back << " from the end: " << mismatch;
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Matches(const std::vector<YuvPicture>& pictures,
                                        const std::vector<YuvPicture>& reference) {
    if (pictures.size() == reference.size()) return EndsLike(pictures, reference, reference.size());
    return testing::AssertionFailure() << pictures.size() << " pictures for " << reference.size();
}

struct AudioHost {
    static constexpr int kLargestFrame = 4608;

    // With values that belong to none of the streams.
    HRESULT Init() {
        const AudioInitDesc desc = {11, 7};
        return decoder->Init(&desc);
    }

    // One call with exactly `room` bytes for the PCM, which is added to `pcm`.
    HRESULT Decode(const BYTE* data, int size, int room = kLargestFrame) {
        Bytes out(std::max(room, 0));
        outBytes = room;
        const HRESULT result = decoder->Decode(data, size, out.data(), &outBytes);
        if (result == S_OK) pcm.insert(pcm.end(), out.begin(), out.begin() + outBytes);
        return result;
    }
    HRESULT Decode(const Bytes& run, int room = kLargestFrame) {
        return Decode(run.data(), static_cast<int>(run.size()), room);
    }
    HRESULT Drain(int room = kLargestFrame) { return Decode(nullptr, -1, room); }

    // Each run is followed by calls without input until one gives nothing.
    const Bytes& Play(const std::vector<Bytes>& runs) {
        for (const Bytes& run : runs) {
            HRESULT result = Decode(run);
            while (result == S_OK) {
                result = Drain();
            }
            EXPECT_EQ(result, S_FALSE);
            EXPECT_EQ(outBytes, 0);
        }
        return pcm;
    }

    ComPtr<IMpegAudioDecoder> decoder = NEW_DECODER(CreateAudioDecoder);
    Bytes pcm;
    int outBytes = 0;
};
