// The segments that describe an image without being needed to decode it: JFIF, JFXX, AVI1, Exif, Adobe and comments.
#include <string_view>

#include "jpeg/decoder.h"

namespace {

using namespace std::string_view_literals;

// Reads the body of a segment and keeps count of what remains of it.
class SegmentReader {
public:
    explicit SegmentReader(CJpegBitStreamInput& input) : m_input(input) {}

    JpegStatus Begin() { return m_input.ReadSegmentLength(&m_remaining); }
    int Remaining() const { return m_remaining; }

    // Whether a header of at least `size` bytes with this identifier comes next; if so, the identifier is passed.
    // The size is tested first, so that the look-ahead stays within the segment.
    JpegStatus FindHeader(std::string_view identifier, int size, bool* found) {
        *found = m_remaining >= size;
        for (int offset = 0; *found && offset < std::ssize(identifier); ++offset) {
            int byte;
            JPEG_TRY(m_input.PeekByte(offset, &byte));
            *found = byte == identifier[offset];
        }
        return *found ? Skip(static_cast<int>(identifier.size())) : JpegOk;
    }

    JpegStatus Skip(int count) {
        m_remaining -= count;
        return m_input.Seek(count);
    }
    JpegStatus Byte(int* value) {
        m_remaining -= 1;
        return m_input.ReadByte(value);
    }
    JpegStatus Word(int* value) {
        m_remaining -= 2;
        return m_input.ReadWord(value);
    }
    JpegStatus Dword(int* value) {
        m_remaining -= 4;
        return m_input.ReadDword(value);
    }

private:
    CJpegBitStreamInput& m_input;
    int m_remaining = 0;
};

}  // namespace

// One segment may hold several of the three headers, in this order.
JpegStatus CJpegDecoder::ParseAPP0() {
    SegmentReader segment(m_bitStream);
    JPEG_TRY(segment.Begin());
    bool found;

    JPEG_TRY(segment.FindHeader("JFIF\0"sv, 14, &found));
    if (found) {
        m_hasJfif = 1;
        JPEG_TRY(segment.Byte(&m_jfifVersionMajor));
        JPEG_TRY(segment.Byte(&m_jfifVersionMinor));
        JPEG_TRY(segment.Byte(&m_jfifUnits));
        JPEG_TRY(segment.Word(&m_jfifXDensity));
        JPEG_TRY(segment.Word(&m_jfifYDensity));
        JPEG_TRY(segment.Byte(&m_jfifThumbWidth));
        JPEG_TRY(segment.Byte(&m_jfifThumbHeight));
    }

    JPEG_TRY(segment.FindHeader("JFXX\0"sv, 6, &found));
    if (found) {
        m_hasJfxx = 1;
        JPEG_TRY(segment.Byte(&m_jfxxExtensionCode));
    }

    JPEG_TRY(segment.FindHeader("AVI1"sv, 14, &found));
    if (found) {
        m_hasAvi1 = 1;
        JPEG_TRY(segment.Byte(&m_avi1Polarity));
        if (segment.Remaining() == 9) {
            JPEG_TRY(segment.Byte(&m_avi1Reserved));
            JPEG_TRY(segment.Dword(&m_avi1FieldSize));
            JPEG_TRY(segment.Dword(&m_avi1FieldSizeLessPadding));
        }
    }
    return SkipRestOfSegment(segment.Remaining());
}

JpegStatus CJpegDecoder::ParseAPP1() {
    constexpr int kIdentifierSize = 6;  // Its last byte is padding of any value.
    SegmentReader segment(m_bitStream);
    JPEG_TRY(segment.Begin());
    bool found;
    JPEG_TRY(segment.FindHeader("Exif\0"sv, kIdentifierSize + 1, &found));
    if (!found) return SkipRestOfSegment(segment.Remaining());

    JPEG_TRY(segment.Skip(1));
    m_hasExif = 1;
    m_exifSegmentSize = kIdentifierSize + segment.Remaining();
    if (!m_exifData.Allocate(segment.Remaining())) return JpegErrOutOfMemory;
    JPEG_TRY(m_bitStream.ReadBytes(m_exifData, segment.Remaining()));
    return EndSegment();
}

JpegStatus CJpegDecoder::ParseAPP14() {
    SegmentReader segment(m_bitStream);
    JPEG_TRY(segment.Begin());
    bool found;
    JPEG_TRY(segment.FindHeader("Adobe"sv, 12, &found));
    if (found) {
        m_hasAdobe = 1;
        JPEG_TRY(segment.Word(&m_adobeVersion));
        JPEG_TRY(segment.Word(&m_adobeFlags0));
        JPEG_TRY(segment.Word(&m_adobeFlags1));
        JPEG_TRY(segment.Byte(&m_adobeTransform));
    }
    return SkipRestOfSegment(segment.Remaining());
}

JpegStatus CJpegDecoder::ParseCOM() {
    int size;
    JPEG_TRY(m_bitStream.ReadSegmentLength(&size));
    if (size < 0) return SkipRestOfSegment(size);

    m_hasComment = 1;
    m_commentSize = size;
    if (!m_comment.Allocate(size + 1)) return JpegErrOutOfMemory;
    JPEG_TRY(m_bitStream.ReadBytes(m_comment, size));
    m_comment[size] = 0;
    return EndSegment();
}
