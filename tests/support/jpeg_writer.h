// Writes the JPEG streams that libjpeg-turbo cannot: lossless, 12-bit, and deliberately odd ones.
#pragma once

#include <array>
#include <functional>

#include "tests/support/files.h"

enum JpegMarker : uint8_t {
    kSof0 = 0xC0,
    kSof1 = 0xC1,
    kSof2 = 0xC2,
    kSof3 = 0xC3,
    kDht = 0xC4,
    kRst0 = 0xD0,
    kSoi = 0xD8,
    kEoi = 0xD9,
    kSos = 0xDA,
    kDqt = 0xDB,
    kDri = 0xDD,
    kApp0 = 0xE0,
    kApp1 = 0xE1,
    kApp14 = 0xEE,
    kCom = 0xFE,
};

struct Factors {
    int h = 1;
    int v = 1;
};

struct FramePlan {
    int marker = kSof0;
    int precision = 8;
    int width = 35;
    int height = 19;
    std::vector<Factors> components = {{}, {}, {}};  // They all use table 0 of every kind.
};

using Coefficients = std::array<int16_t, 64>;  // in natural order

// The test picture: a sample of a component, in that component's own grid, which has no edge.
int TestSample(int component, int x, int y, int precision);

// Each operation appends to the stream, which starts with SOI.
class JpegWriter {
public:
    using BlockSource = std::function<Coefficients(int component, int column, int row)>;

    explicit JpegWriter(const FramePlan& plan);

    JpegWriter& Raw(const Bytes& bytes);
    JpegWriter& Jfif();
    JpegWriter& Adobe(int transform);
    // All steps alike.
    JpegWriter& QuantTable(int step, bool wide = false);
    // Tables with a code for every symbol, of lengths from 2 to 16 bits.
    JpegWriter& HuffmanTables();
    JpegWriter& FrameHeader();
    // The three above, with steps of 1.
    JpegWriter& Headers() { return QuantTable(1).HuffmanTables().FrameHeader(); }
    JpegWriter& RestartInterval(int mcus);

    // Scans of the given components, or of all if none is given. They code the test picture, unless told otherwise.
    JpegWriter& SequentialScan(std::vector<int> components = {}, const BlockSource& blocks = nullptr);
    JpegWriter& LosslessScan(std::vector<int> components = {}, int predictor = 1, int pointTransform = 0);
    // A progressive scan that leaves a component's coefficients 0, in as few bits as that can be said. `approximation`
    // is Ah and Al. The component must have the frame's largest factors, and fewer than 32768 blocks.
    JpegWriter& EmptyProgressiveScan(int component, int start, int end, int approximation);

    // The stream, with EOI.
    Bytes End();

private:
    struct Code {
        int bits = 0;
        int length = 0;
    };

    void ScanHeader(std::vector<int>& components, int start, int end, int approximation);
    bool RestartIfDue(int mcu);
    Coefficients TransformTestPicture(int component, int column, int row) const;
    void PutBlock(const Coefficients& block, int& lastDc);
    void PutValue(int tableClass, int run, int value);
    void PutBits(int bits, int count);
    void PadToByte();

    FramePlan m_plan;
    Bytes m_bytes;
    std::array<Code, 256> m_codes[2];
    int m_step = 1;
    int m_restartInterval = 0;
    int m_byte = 0;
    int m_bitCount = 0;
};

// A marker, a length and a body.
Bytes Segment(int marker, const Bytes& body);

// The offsets of a marker's first bytes. Segments are not stepped over, so this is for streams of known content.
std::vector<size_t> FindMarkers(const Bytes& stream, int marker);

// The stream without its segments of one kind.
Bytes WithoutSegments(const Bytes& stream, int marker);

// The stream with more bytes right after its SOI.
Bytes WithPrefix(const Bytes& stream, const Bytes& prefix);
