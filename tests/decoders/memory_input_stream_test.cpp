/*
 * Walks one stream of ten bytes through seeks and reads, each step starting where the read before
 * it stopped, then checks a read without a count and the state after Close. Byte n holds the value
 * n, so what a read returns proves where it began.
 */
#include "decoders/memory_input_stream.h"

#include <gtest/gtest.h>

TEST(MemoryInputStream, ReadsOnlyInsideItsData) {
    const BYTE data[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CMemoryInputStream stream(data, 10);
    // A seek outside the data reports the end of the stream yet still moves the position, and a
    // sum beyond INT32_MAX stops there. The unknown origin 3 leaves the position at 6, where the
    // read of 4 from position 2 ended.
    const struct {
        int offset, origin;
        JpegStatus status;
        int position, got;  // by a read of 4 after the seek
    } steps[] = {
        {1, JpegSeekStart, JpegOk, 1, 4},
        {3, JpegSeekCurrent, JpegOk, 8, 2},
        {0, JpegSeekEnd, JpegOk, 10, 0},
        {1, JpegSeekEnd, JpegErrEndOfStream, 11, 0},
        {-9, JpegSeekCurrent, JpegOk, 2, 4},
        {100, 3, JpegOk, 6, 4},
        {INT32_MAX, JpegSeekCurrent, JpegErrEndOfStream, INT32_MAX, 0},
        {-1, JpegSeekStart, JpegErrEndOfStream, -1, 0},
    };
    BYTE buffer[4];
    int position, got;
    for (const auto& step : steps) {
        EXPECT_EQ(stream.Seek(step.offset, step.origin), step.status);
        EXPECT_EQ(stream.Tell(&position), JpegOk);
        EXPECT_EQ(position, step.position);
        EXPECT_EQ(stream.Read(buffer, 4, &got), step.got > 0 ? JpegOk : JpegErrEndOfStream);
        ASSERT_EQ(got, step.got);
        EXPECT_TRUE(got == 0 || buffer[got - 1] == position + got - 1);
    }
    EXPECT_EQ(stream.Read(buffer, 4, nullptr), JpegErrBadParam);

    EXPECT_EQ(stream.Close(), JpegOk);
    got = 1;
    EXPECT_EQ(stream.Read(buffer, 4, &got), JpegErrEndOfStream);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(stream.Seek(0, JpegSeekStart), JpegErrEndOfStream);
}
