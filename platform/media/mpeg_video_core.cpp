#include "platform/media/mpeg_video_core.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

enum PictureCodingType { kIntra = 1, kPredicted = 2, kBidirectional = 3 };
constexpr size_t kCodingTypeByte = 5;

int CodingType(std::span<const uint8_t> picture) {
    return picture.size() > kCodingTypeByte ? picture[kCodingTypeByte] >> 3 & 7 : 0;
}

// Whether the start of a unit shows that no more B pictures precede the latest reference picture in display order.
// Looking this far ahead gives each reference picture one call sooner than libavcodec's own reordering would.
bool EndsRunOfBPictures(std::span<const uint8_t> upcoming) {
    if (upcoming.empty()) return false;
    switch (MpegUnit{upcoming}.Kind()) {
        case MpegUnitKind::kPicture: return upcoming.size() > kCodingTypeByte && CodingType(upcoming) != kBidirectional;
        case MpegUnitKind::kSequenceHeader: return false;  // Some encoders repeat it before any picture.
        default: return true;
    }
}

// A sequence header outlasts every intra picture, so a start code that damage has made must not pass for one.
bool IsIntactSequenceHeader(std::span<const uint8_t> bytes) {
    size_t length = 12;
    if (bytes.size() < length) return false;
    const int width = bytes[4] << 4 | bytes[5] >> 4;
    const int height = (bytes[5] & 0x0F) << 8 | bytes[6];
    const bool markerBit = bytes[10] & 0x20;

    // The flag of each quantiser matrix is in the last byte so far: first the intra, then the non-intra matrix.
    for (const int flag : {2, 1}) {
        if (bytes[length - 1] & flag) length += 64;
        if (bytes.size() < length) return false;
    }
    // Only stuffing or a start code may follow.
    for (size_t at = length; at < bytes.size() && at < length + 3; ++at) {
        if (bytes[at] > (at == length + 2 ? 1 : 0)) return false;
    }
    return width > 0 && height > 0 && markerBit;
}

}  // namespace

MediaStatus MPEG2VideoDecoderCore::Configure(const VideoDecoderParams& params) {
    Shutdown();
    if (params.streamType != VideoStreamMpeg1 || params.threadCount != 1 || params.playbackRate != 1.0 ||
        !IsValidPictureSize({params.width, params.height})) {
        return MediaErrBadParam;
    }
    m_params = params;
    m_heldReference.reset(av_frame_alloc());
    return m_heldReference ? m_decoder.Open(FfmpegDecoder::kMpeg1Video) : MediaErrOutOfMemory;
}

MediaStatus MPEG2VideoDecoderCore::QueryStreamInfo(VideoDecoderParams& info) const {
    if (!m_decoder.IsOpen()) return MediaErrNotConfigured;
    info = m_params;
    return MediaOk;
}

MediaStatus MPEG2VideoDecoderCore::DecodeNext(MediaData& input, VideoData& output) {
    if (!m_decoder.IsOpen()) return MediaErrNotConfigured;
    MEDIA_TRY(m_splitter.Append({input.PendingData(), static_cast<size_t>(input.PendingBytes())}));
    input.Consume(input.PendingBytes());
    if (output.PlaneCount() == 0) return MediaErrNoBuffer;

    MediaStatus withoutPicture = MediaErrNeedInput;
    for (;;) {
        const bool holdsReference = m_heldReference->buf[0] != nullptr;
        if (holdsReference && EndsRunOfBPictures(m_splitter.Upcoming())) return Present(*m_heldReference, output);

        const std::optional<MpegUnit> unit = m_splitter.TakeUnit();
        if (!unit) return withoutPicture;

        const MediaStatus status = DecodeUnit(*unit);
        if (status == MediaOk) {
            AVFrame& picture = m_decoder.Frame();
            if (picture.pict_type == AV_PICTURE_TYPE_B) return Present(picture, output);
            av_frame_unref(m_heldReference.get());
            av_frame_move_ref(m_heldReference.get(), &picture);
        } else if (status == MediaErrOutOfMemory) {
            return status;
        } else if (status != MediaErrNeedInput || unit->Kind() == MpegUnitKind::kSequenceHeader) {
            withoutPicture = status;  // A good sequence header makes a fresh start: it clears an earlier failure.
        }
    }
}

// MediaOk when the unit has given a picture, MediaErrNeedInput when it is in order and gives none.
MediaStatus MPEG2VideoDecoderCore::DecodeUnit(const MpegUnit& unit) {
    if (unit.Kind() == MpegUnitKind::kSequenceHeader) return DecodeSequenceHeader(unit);
    if (unit.isMpeg2 || m_sequence == Sequence::kMpeg2) return MediaErrBadStream;
    if (m_sequence == Sequence::kNone || unit.Kind() == MpegUnitKind::kSequenceEnd) return MediaErrNeedInput;
    if (unit.Kind() == MpegUnitKind::kPicture) {
        const int type = CodingType(unit.bytes);
        if (type < kIntra || type > kBidirectional) return MediaErrBadStream;  // libavcodec has no D pictures.
    }
    return m_decoder.Decode(unit.bytes);
}

MediaStatus MPEG2VideoDecoderCore::DecodeSequenceHeader(const MpegUnit& unit) {
    if (!IsIntactSequenceHeader(unit.bytes)) return MediaErrBadStream;
    m_sequence = unit.isMpeg2 ? Sequence::kMpeg2 : Sequence::kMpeg1;
    return unit.isMpeg2 ? MediaErrBadStream : m_decoder.Decode(unit.bytes);
}

// Lets go of the picture even when it cannot be written, so that it does not stand in the way of later ones.
MediaStatus MPEG2VideoDecoderCore::Present(AVFrame& picture, VideoData& output) {
    const bool resize = PictureSize{picture.width, picture.height} != output.Size();
    MediaStatus status = resize ? m_resizing.Resize(picture, output.Size()) : MediaOk;
    if (status == MediaOk) status = m_conversion.Convert(resize ? m_resizing.Result() : picture, output);
    av_frame_unref(&picture);
    return status;
}
