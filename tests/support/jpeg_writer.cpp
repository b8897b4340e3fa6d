/*
 * Builds JPEG streams marker by marker, with its own transform and entropy coder. Tables and
 * headers come first: QuantTable() and HuffmanTables() also keep the step and the codes that later
 * scans use. A scan turns samples or coefficients into values, PutValue() codes them and PutBits()
 * gathers the bits into bytes. Each scan ends by padding to a whole byte, so that the next segment
 * or End() can append directly.
 */
#include "tests/support/jpeg_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <numeric>
#include <utility>

namespace {

uint8_t High(size_t value) {
    return static_cast<uint8_t>(value >> 8);
}

uint8_t Low(size_t value) {
    return static_cast<uint8_t>(value);
}

int CeilDiv(int dividend, int divisor) {
    return (dividend + divisor - 1) / divisor;
}

// Natural indices along the diagonals, worked out here so that the decoder's table is not taken on trust.
std::array<int, 64> Zigzag() {
    std::array<int, 64> order;
    std::iota(order.begin(), order.end(), 0);
    // Sorts by diagonal first, then by row on odd diagonals and by column on even ones. The order
    // thus begins 0, 1, 8, 16, 9, 2.
    const auto key = [](int i) { return std::pair(i / 8 + i % 8, (i / 8 + i % 8) % 2 ? i / 8 : i % 8); };
    std::sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

// The one-dimensional transform of T.81 A.3.3 over eight values `stride` apart.
void ForwardDct(double* values, int stride) {
    // Sums go to a separate array, since each output needs all eight inputs. With these factors,
    // two passes turn a flat block of value v into a DC coefficient of 8v.
    double out[8] = {};
    for (int u = 0; u < 8; ++u) {
        for (int x = 0; x < 8; ++x) {
            out[u] += values[x * stride] * std::cos((2 * x + 1) * u * std::numbers::pi / 16);
        }
    }
    for (int u = 0; u < 8; ++u) {
        values[u * stride] = out[u] * (u == 0 ? std::sqrt(0.125) : 0.5);
    }
}

}  // namespace

int TestSample(int component, int x, int y, int precision) {
    // Waves, with noise that reaches from the lowest bit to a sixteenth of the range.
    const uint32_t noise = (x * 0x9E3779B1u + y * 0x85EBCA77u + component * 0xC2B2AE3Du) * 0x27D4EB2Fu >> 20;
    const double wave = std::sin(x * (0.3 + 0.1 * component)) * std::cos(y * 0.25 + component);
    // The sum stays between 0 and 64095, so it fits 16 bits and the shift brings it into the range
    // of the precision: at most 250 for 8 bits.
    return static_cast<int>(30000 + 30000 * wave + noise) >> (16 - precision);
}

Bytes Segment(int marker, const Bytes& body) {
    // The length counts its own two bytes but not the marker, so a body may have at most 65533
    // bytes.
    return Join({{0xFF, Low(marker), High(body.size() + 2), Low(body.size() + 2)}, body});
}

std::vector<size_t> FindMarkers(const Bytes& stream, int marker) {
    std::vector<size_t> offsets;
    for (size_t i = 0; i + 1 < stream.size(); ++i) {
        if (stream[i] == 0xFF && stream[i + 1] == marker) offsets.push_back(i);
    }
    return offsets;
}

Bytes WithoutSegments(const Bytes& stream, int marker) {
    const std::vector<size_t> offsets = FindMarkers(stream, marker);
    if (offsets.empty()) return stream;
    // The length field starts after the two marker bytes, hence the 2: a marker at 20 with length
    // 16 ends at 38. Searching resumes there, so matches inside the removed body don't count.
    const size_t end = offsets[0] + 2 + (stream[offsets[0] + 2] << 8 | stream[offsets[0] + 3]);
    return Join({Slice(stream, 0, offsets[0]), WithoutSegments(Slice(stream, end), marker)});
}

Bytes WithPrefix(const Bytes& stream, const Bytes& prefix) {
    return Join({Slice(stream, 0, 2), prefix, Slice(stream, 2)});
}

JpegWriter::JpegWriter(const FramePlan& plan) : m_plan(plan), m_bytes{0xFF, kSoi} {}

JpegWriter& JpegWriter::Raw(const Bytes& bytes) {
    m_bytes = Join({m_bytes, bytes});
    return *this;
}

JpegWriter& JpegWriter::Jfif() {
    return Raw(Segment(kApp0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
}

JpegWriter& JpegWriter::Adobe(int transform) {
    return Raw(Segment(kApp14, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, Low(transform)}));
}

JpegWriter& JpegWriter::QuantTable(int step, bool wide) {
    // TransformTestPicture() divides by this step, so the table must be written before a scan that
    // codes the test picture.
    m_step = step;
    Bytes body = {Low(wide << 4)};
    for (int i = 0; i < 64; ++i) {
        if (wide) body.push_back(High(step));
        body.push_back(Low(step));
    }
    return Raw(Segment(kDqt, body));
}

JpegWriter& JpegWriter::HuffmanTables() {
    const uint8_t longDcCodes = m_plan.marker == kSof3 ? 5 : 4;  // Only lossless frames have category 16.
    // The DC counts add up to 16 symbols, or 17 for lossless frames, and the AC counts to all 256.
    const Bytes counts[] = {{0, 2, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, longDcCodes},
                            {0, 0, 2, 0, 0, 8, 0, 0, 0, 100, 1, 45, 0, 0, 0, 100}};
    for (int tableClass = 0; tableClass < 2; ++tableClass) {
        const int symbolCount = std::accumulate(counts[tableClass].begin(), counts[tableClass].end(), 0);
        Bytes symbols;
        // Codes count up within a length and gain a zero bit with each longer one. The DC table
        // starts with 00 and 01, and its first code of 5 bits is 10000.
        for (int length = 1, code = 0; length <= 16; ++length, code <<= 1) {
            for (int i = 0; i < counts[tableClass][length - 1]; ++i) {
                // 37 shares no factor with 16, 17 or 256, so each symbol occurs exactly once,
                // though out of order: 0, 5, 10, 15, 4 and so on for 16.
                symbols.push_back(Low(symbols.size() * 37 % symbolCount));
                m_codes[tableClass][symbols.back()] = {code++, length};
            }
        }
        Raw(Segment(kDht, Join({{Low(tableClass << 4)}, counts[tableClass], symbols})));
    }
    return *this;
}

JpegWriter& JpegWriter::FrameHeader() {
    Bytes body = {Low(m_plan.precision), High(m_plan.height), Low(m_plan.height),
                  High(m_plan.width),    Low(m_plan.width),   Low(m_plan.components.size())};
    for (size_t c = 0; c < m_plan.components.size(); ++c) {
        // Components are numbered from 1, and ScanHeader() must use the same numbers.
        body = Join({body, {Low(c + 1), Low(m_plan.components[c].h << 4 | m_plan.components[c].v), 0}});
    }
    return Raw(Segment(m_plan.marker, body));
}

JpegWriter& JpegWriter::RestartInterval(int mcus) {
    m_restartInterval = mcus;
    return Raw(Segment(kDri, {High(mcus), Low(mcus)}));
}

JpegWriter& JpegWriter::SequentialScan(std::vector<int> components, const BlockSource& blocks) {
    // This must come first, as it fills in an empty component list, whose size decides between one
    // block per MCU and interleaving.
    ScanHeader(components, 0, 63, 0);
    Factors largest;
    for (const Factors& factors : m_plan.components) {
        largest = {std::max(largest.h, factors.h), std::max(largest.v, factors.v)};
    }
    // Alone in its scan, a component has MCUs of one block.
    const bool alone = components.size() == 1;
    const Factors share = alone ? m_plan.components[components[0]] : Factors{};
    // Width 35 with factors 2 and 1 gives 3 MCUs across when interleaved. Alone, the larger
    // component has 5 blocks across and the smaller 3.
    const int columns = CeilDiv(m_plan.width * share.h, 8 * largest.h);
    const int rows = CeilDiv(m_plan.height * share.v, 8 * largest.v);

    std::array<int, 4> lastDc = {};
    for (int mcu = 0; mcu < columns * rows; ++mcu) {
        // DC prediction starts again from 0 after a restart marker.
        if (RestartIfDue(mcu)) lastDc = {};
        for (const int c : components) {
            const Factors f = alone ? Factors{} : m_plan.components[c];
            for (int i = 0; i < f.h * f.v; ++i) {
                // With factors of 2 x 2 and 3 MCUs across, MCU 4 covers columns 2 and 3 of rows 2
                // and 3. Blocks may lie past the frame's edge, where the test picture simply goes
                // on.
                const int column = mcu % columns * f.h + i % f.h;
                const int row = mcu / columns * f.v + i / f.h;
                PutBlock(blocks ? blocks(c, column, row) : TransformTestPicture(c, column, row), lastDc[c]);
            }
        }
    }
    PadToByte();
    return *this;
}

JpegWriter& JpegWriter::LosslessScan(std::vector<int> components, int predictor, int pointTransform) {
    ScanHeader(components, predictor, 0, pointTransform);
    int firstRow = 0;
    // Each MCU is one sample per component, so this suits frames whose factors are all 1, with
    // restart intervals of whole rows.
    for (int mcu = 0; mcu < m_plan.width * m_plan.height; ++mcu) {
        const int x = mcu % m_plan.width;
        const int y = mcu / m_plan.width;
        if (RestartIfDue(mcu)) firstRow = y;
        for (const int component : components) {
            const auto at = [&](int dx, int dy) {
                return TestSample(component, x + dx, y + dy, m_plan.precision) >> pointTransform;
            };
            const int a = at(-1, 0), b = at(0, -1), c = at(-1, -1);
            // The index is the predictor's number; entry 0 is half the range, such as 128 for 8
            // bits. All are computed even at the edges, where TestSample() still has values.
            const int predictions[] = {1 << (m_plan.precision - pointTransform - 1),
                                       a,
                                       b,
                                       c,
                                       a + b - c,
                                       a + ((b - c) >> 1),
                                       b + ((a - c) >> 1),
                                       (a + b) / 2};
            // The first row after the start or a restart predicts from the left, and the first
            // column from above. The very first sample has no neighbour and uses entry 0.
            const int chosen = y == firstRow ? (x == 0 ? 0 : 1) : (x == 0 ? 2 : predictor);
            // Differences are taken modulo 65536: -40000 becomes 25536. A difference of 32768
            // becomes -32768, which needs category 16.
            PutValue(0, 0, static_cast<int16_t>(at(0, 0) - predictions[chosen]));
        }
    }
    PadToByte();
    return *this;
}

JpegWriter& JpegWriter::EmptyProgressiveScan(int component, int start, int end, int approximation) {
    std::vector<int> components = {component};
    ScanHeader(components, start, end, approximation);
    const unsigned blocks = CeilDiv(m_plan.width, 8) * CeilDiv(m_plan.height, 8);
    if (start > 0) {
        // The symbol gives the run's highest bit and the extra bits give the rest. For 15 blocks,
        // runBits is 3 and the extra bits are 7, which makes 8 + 7.
        const int runBits = std::bit_width(blocks) - 1;  // One end-of-band run covers them all.
        PutValue(1, runBits, 0);
        PutBits(blocks, runBits);
    } else {
        for (unsigned block = 0; block < blocks; ++block) {
            // A nonzero high nibble marks a refinement scan, which takes one plain bit per block;
            // a first scan codes a difference of 0.
            approximation >> 4 ? PutBits(0, 1) : PutValue(0, 0, 0);
        }
    }
    PadToByte();
    return *this;
}

Bytes JpegWriter::End() {
    // The stored stream stays without EOI, so more can still be appended afterwards.
    return Join({m_bytes, {0xFF, kEoi}});
}

void JpegWriter::ScanHeader(std::vector<int>& components, int start, int end, int approximation) {
    if (components.empty()) {
        components.resize(m_plan.components.size());
        std::iota(components.begin(), components.end(), 0);
    }
    Bytes body = {Low(components.size())};
    for (const int c : components) {
        body = Join({body, {Low(c + 1), 0}});
    }
    Raw(Segment(kSos, Join({body, {Low(start), Low(end), Low(approximation)}})));
}

bool JpegWriter::RestartIfDue(int mcu) {
    if (m_restartInterval == 0 || mcu == 0 || mcu % m_restartInterval != 0) return false;
    PadToByte();
    // Marker numbers cycle through 8: with an interval of 4, MCU 4 gets RST0, MCU 8 RST1 and MCU
    // 36 RST0 again. Raw() adds no zero after the 0xFF, as a marker requires.
    Raw({0xFF, Low(kRst0 + (mcu / m_restartInterval - 1) % 8)});
    return true;
}

Coefficients JpegWriter::TransformTestPicture(int component, int column, int row) const {
    double values[64];
    for (int i = 0; i < 64; ++i) {
        // Samples are centred on zero before the transform, by subtracting 128 at 8 bits.
        values[i] = TestSample(component, 8 * column + i % 8, 8 * row + i / 8, m_plan.precision) -
                    (1 << (m_plan.precision - 1));
    }
    for (int i = 0; i < 16; ++i) {
        // The first eight rounds transform the rows and the last eight the columns.
        i < 8 ? ForwardDct(values + 8 * i, 1) : ForwardDct(values + i - 8, 8);
    }
    Coefficients block;
    std::transform(values, values + 64, block.begin(), [&](double value) { return std::lround(value / m_step); });
    return block;
}

void JpegWriter::PutBlock(const Coefficients& block, int& lastDc) {
    static const std::array<int, 64> zigzag = Zigzag();
    PutValue(0, 0, block[0] - std::exchange(lastDc, block[0]));
    int run = 0;
    for (int position = 1; position < 64; ++position) {
        if (block[zigzag[position]] == 0) {
            ++run;
            continue;
        }
        // Long runs are written only once a nonzero coefficient follows. A run of 35 becomes two
        // codes for 16 zeros and a remaining run of 3.
        for (; run > 15; run -= 16) {
            PutValue(1, 15, 0);
        }
        PutValue(1, std::exchange(run, 0), block[zigzag[position]]);
    }
    // Trailing zeros become one end-of-block code, which is left out when the last coefficient is
    // nonzero.
    if (run > 0) PutValue(1, 0, 0);
}

void JpegWriter::PutValue(int tableClass, int run, int value) {
    // The size is the bit count of the magnitude, and negative values are sent less one. So 5 is
    // size 3 with bits 101, and -5 is size 3 with bits 010.
    const int size = std::bit_width(static_cast<unsigned>(std::abs(value)));
    const Code code = m_codes[tableClass][run << 4 | size];
    PutBits(code.bits, code.length);
    // Size 16 carries no extra bits, since only one value has it.
    PutBits(value < 0 ? value - 1 : value, size % 16);
}

void JpegWriter::PutBits(int bits, int count) {
    while (count-- > 0) {
        // Takes the lowest `count` bits, highest first; higher bits of `bits` are ignored, so
        // negative values are fine. An unfinished byte waits in m_byte for the next call.
        m_byte = m_byte << 1 | (bits >> count & 1);
        if (++m_bitCount < 8) continue;
        m_bytes.push_back(Low(m_byte));
        // A zero follows each 0xFF in coded data, so that it can't be read as a marker.
        if (m_byte == 0xFF) m_bytes.push_back(0);
        m_byte = m_bitCount = 0;
    }
}

void JpegWriter::PadToByte() {
    // Fills up with ones, and adds nothing if no bits are pending: 3 pending bits get 5 ones.
    PutBits(-1, (8 - m_bitCount) % 8);
}
