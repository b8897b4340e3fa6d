#include "tests/support/mpeg_writer.h"

#include <bitset>
#include <string>

namespace {

// A start code and the bits behind it, filled up with zeros. The bits are text, in which spaces mean nothing.
Bytes Coded(int code, std::string bits) {
    std::erase(bits, ' ');
    bits.resize((bits.size() + 7) / 8 * 8, '0');
    Bytes bytes = {0, 0, 1, static_cast<uint8_t>(code)};
    for (size_t at = 0; at < bits.size(); at += 8) {
        bytes.push_back(static_cast<uint8_t>(std::bitset<8>(bits, at, 8).to_ulong()));
    }
    return bytes;
}

}  // namespace

Bytes SequenceHeader(int width, int height, int aspectRatio) {
    const std::string shape = std::bitset<28>(width << 16 | height << 4 | aspectRatio).to_string();
    return Coded(0xB3, shape + "0011 111111111111111111 1 1111111111 0 0 0");  // 25 Hz, any bit rate, default matrices
}

Bytes GroupHeader(bool closed) {
    return Coded(0xB8, std::string("0 00000 000000 1 000000 000000") + (closed ? "1 0" : "0 0"));
}

Bytes PictureHeader(char type) {
    const std::string delay(16, '1');
    return Coded(0x00, "0000000000" + (type == 'I'   ? "001" + delay + "0"
                                       : type == 'P' ? "010" + delay + "0001 0"
                                                     : "011" + delay + "0001 0001 0"));
}

Bytes SkippingSlice(char type, int row, int macroblocks) {
    const char* macroblock = type == 'I' ? "1 10010 10010 10010 10010 0010 0010" : type == 'P' ? "001 1 1" : "10 11 11";
    std::string bits = std::string("00001 0 1") + macroblock;
    for (int reached = 1 + 33; reached <= macroblocks; reached += 33) {
        bits += reached < macroblocks ? "00000001000" : std::string("00000011000") + macroblock;
    }
    return Coded(row + 1, bits);
}

Bytes Repeat(const Bytes& bytes, size_t count) {
    return Join(std::vector(count, bytes));
}
