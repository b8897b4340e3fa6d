#include "platform/media/mpeg_video_core.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// A miss is a picture that libavcodec is given and makes nothing of. For a few bytes it may have set itself up anew and
// filled three frames, so a call affords only a few.
constexpr int kMissesOnTrust = 2;  // after these, only pictures that are sure to give one are tried
constexpr int kMaxMisses = 4;      // after these none, should that certainty prove wrong

// The macroblocks that the slices of one picture may make libavcodec visit: ten times those of the largest picture.
constexpr int64_t kMaxVisits = int64_t{10} * 256 * 256;

// A whole I or P picture is no miss. A B picture is one whenever its references are missing.
bool IsSureToGiveAPicture(const MpegUnit& picture, MacroblockGrid grid) {
    if (CodingType(picture.bytes) == kBidirectional) return false;
    const SliceSurvey survey = SurveySlices(picture.bytes, grid);
    return survey.soundSlices == picture.slices && survey.macroblocks == grid.Count();
}

// libavcodec lets slices overlap, and 11 bits skip 33 macroblocks, so each of hundreds can cross the whole picture. A
// broken one can also be read on to the end of the bytes, of which 64 cost about as much as a macroblock.
bool HasRunawaySlices(const MpegUnit& picture, MacroblockGrid grid) {
    const int64_t worstSlice = std::max<int64_t>(grid.Count(), std::ssize(picture.bytes) / 64);
    // As many as the bound has room for beside one whole picture are taken for the worst: at ordinary sizes, all.
    const int unread = static_cast<int>(kMaxVisits / worstSlice) - 1;
    const SliceSurvey survey = SurveySlices(picture.bytes, grid, picture.slices - unread);
    return survey.macroblocks + (picture.slices - survey.soundSlices) * worstSlice > kMaxVisits;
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

MacroblockGrid GridOf(std::span<const uint8_t> sequenceHeader) {
    const int width = sequenceHeader[4] << 4 | sequenceHeader[5] >> 4;
    const int height = (sequenceHeader[5] & 0x0F) << 8 | sequenceHeader[6];
    return {(width + 15) / 16, (height + 15) / 16};
}

// A sequence header outlasts every intra picture, so a start code that damage has made must not pass for one.
bool IsIntactSequenceHeader(std::span<const uint8_t> bytes) {
    size_t length = 12;
    if (bytes.size() < length) return false;
    const bool markerBit = bytes[10] & 0x20;

    // The flag of each quantiser matrix is in the last byte so far: first the intra, then the non-intra matrix.
    for (const int flag : {2, 1}) {
        if (!(bytes[length - 1] & flag)) continue;
        if (bytes.size() < length + 64) return false;
        // At a weight of 0 libavcodec would drop the header without a word, and go on at another size than ours.
        // The weights follow their flag without a gap, so dividing by it aligns them.
        for (const size_t end = length + 64; length < end; ++length) {
            if (((bytes[length - 1] << 8 | bytes[length]) / flag & 0xFF) == 0) return false;
        }
    }
    // Only stuffing or a start code may follow.
    for (size_t at = length; at < bytes.size() && at < length + 3; ++at) {
        if (bytes[at] > (at == length + 2 ? 1 : 0)) return false;
    }
    return GridOf(bytes).Count() > 0 && markerBit;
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
    for (int misses = 0;;) {
        const bool holdsReference = m_heldReference->buf[0] != nullptr;
        if (holdsReference && EndsRunOfBPictures(m_splitter.Upcoming())) return Present(*m_heldReference, output);

        const std::optional<MpegUnit> unit = m_splitter.TakeUnit();
        if (!unit) return withoutPicture;

        const MediaStatus status = DecodeUnit(*unit, misses);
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
MediaStatus MPEG2VideoDecoderCore::DecodeUnit(const MpegUnit& unit, int& misses) {
    if (unit.Kind() == MpegUnitKind::kSequenceHeader) return DecodeSequenceHeader(unit);
    if (unit.isMpeg2 || m_sequence == Sequence::kMpeg2) return MediaErrBadStream;
    if (m_sequence == Sequence::kNone || unit.Kind() == MpegUnitKind::kSequenceEnd) return MediaErrNeedInput;
    return unit.Kind() == MpegUnitKind::kPicture ? DecodePicture(unit, misses) : m_decoder.Decode(unit.bytes);
}

MediaStatus MPEG2VideoDecoderCore::DecodePicture(const MpegUnit& unit, int& misses) {
    const int type = CodingType(unit.bytes);
    if (type < kIntra || type > kBidirectional) return MediaErrBadStream;  // libavcodec has no D pictures.

    // A valid stream loses nothing here. Its only misses are the B pictures that an open group starts with; the rest
    // of those are misses too, and whatever follows them releases the group's I picture and so ends the call.
    if (misses == kMaxMisses || (misses >= kMissesOnTrust && !IsSureToGiveAPicture(unit, m_grid))) {
        return MediaErrNeedInput;
    }
    if (HasRunawaySlices(unit, m_grid)) return MediaErrBadStream;

    const MediaStatus status = m_decoder.Decode(unit.bytes);
    misses += status != MediaOk;
    return status;
}

MediaStatus MPEG2VideoDecoderCore::DecodeSequenceHeader(const MpegUnit& unit) {
    if (!IsIntactSequenceHeader(unit.bytes)) return MediaErrBadStream;
    m_grid = GridOf(unit.bytes);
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
