/*
 * Allocates repeatedly through one block, checking alignment to 32 bytes after each success and a
 * null pointer after each refusal.
 */
#include "platform/primitives/memory.h"

#include <gtest/gtest.h>

TEST(Memory, AlignsBlocksAndRefusesSizesOutsideAnInt) {
    AlignedBlock<uint8_t> block;
    for (const int size : {1, 33, 100000}) {
        ASSERT_TRUE(block.Allocate(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block.Get()) % 32, 0u);
    }
    // Cut to 32 bits, the last size would pass as 16.
    for (const int64_t size : {int64_t{0}, int64_t{-1}, int64_t{1} << 31, (int64_t{1} << 32) + 16}) {
        EXPECT_FALSE(block.Allocate(size));
        EXPECT_EQ(block.Get(), nullptr);
    }
}
