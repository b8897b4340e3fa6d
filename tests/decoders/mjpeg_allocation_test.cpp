// Fails each allocation in turn, for a frame of each coding process. LeakSanitizer reports what is left behind.
#include <gtest/gtest.h>

#include "tests/support/allocation_faults.h"
#include "tests/support/decoder_module.h"
#include "tests/support/jpeg_writer.h"

namespace {

constexpr HRESULT kOutOfMemory = -6;

class Host {
public:
    // Init runs here, before a test arms its fault, so that only the allocations made by Decode
    // are counted and failed.
    Host() {
        const VideoInitDesc size = {37, 21};
        m_decoder->Init(&size);
    }
    HRESULT Decode(const Bytes& stream) {
        return m_decoder->Decode(stream.data(), static_cast<int>(stream.size()), &m_frame);
    }
    Bytes Pixels() const { return {m_frame.plane[0], m_frame.plane[0] + m_frame.pitch[0] * m_frame.height[0]}; }

private:
    ComPtr<IMjpegVideoDecoder> m_decoder = NEW_DECODER(CreateVideoDecoder_mjpeg);
    FrameDesc m_frame = {};
};

TEST(MjpegAllocation, ObjectReportsEachFailureAndThenDecodes) {
    {
        // The inner block ends the fault before the streams below are read and built, which
        // allocates too.
        const AllocationFault fault(0);
        EXPECT_EQ(CreateVideoDecoder_mjpeg(DECODER_INTERFACE_VERSION), nullptr);
    }
    const Bytes copied = Join({Segment(kCom, {'a'}), Segment(kApp1, {'E', 'x', 'i', 'f', 0, 0, 1})});
    const Bytes streams[] = {
        WithPrefix(ReadMedia("small_420.jpg"), copied),
        WithoutSegments(ReadMedia("small_422.jpg"), kDht),
        ReadMedia("small_separate_scans.jpg"),
        ReadMedia("small_progressive.jpg"),
        JpegWriter({kSof1, 12, 37, 21}).Adobe(0).Headers().SequentialScan().End(),
        JpegWriter({kSof3, 8, 37, 21}).Adobe(0).Headers().LosslessScan().End(),
    };
    for (const Bytes& stream : streams) {
        Host undisturbed;
        ASSERT_EQ(undisturbed.Decode(stream), S_OK);
        // Each round fails one later allocation on a fresh object. The first number that Decode
        // does not reach ends the loop, and that decode must succeed.
        for (int number = 0;; ++number) {
            SCOPED_TRACE(testing::Message() << "stream " << &stream - streams << ", allocation " << number);
            Host host;
            {
                const AllocationFault fault(number);
                const HRESULT result = host.Decode(stream);
                ASSERT_EQ(result, fault.Happened() ? kOutOfMemory : S_OK);
                if (!fault.Happened()) {
                    // Allocations are numbered from 0, so this asks for at least 16 in a decode.
                    // It shows that the faults really reach the decoder and that the loop did not
                    // end at once.
                    EXPECT_GT(number, 15);
                    break;
                }
            }
            // The object that has just failed gets the same stream again, now without a fault, and
            // must give the same bytes as one that never failed.
            ASSERT_EQ(host.Decode(stream), S_OK);
            EXPECT_EQ(host.Pixels(), undisturbed.Pixels());
        }
    }
}

}  // namespace
