// Scalar twins of what the vector instructions do. Internal to the primitives.
#pragma once

#include <cstdint>

namespace {  // Compiled anew for each processor level: see kernels.h.

constexpr uint8_t SaturateByte(int value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > UINT8_MAX ? UINT8_MAX : value);
}

constexpr int16_t SaturateInt16(int value) {
    return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

// Two 16-bit values as they lie in one 32-bit element.
constexpr int Int16Pair(int first, int second) {
    return static_cast<int>(static_cast<uint32_t>(second) << 16 | static_cast<uint16_t>(first));
}

}  // namespace
