#pragma once

#include "platform/media/ffmpeg.h"

// Brings planar 4:2:0 pictures to another size.
class VideoResizing {
public:
    // On success Result() holds the picture, with its planes padded to whole macroblocks like a decoded one.
    MediaStatus Resize(const AVFrame& source, PictureSize size);
    const AVFrame& Result() const { return *m_result; }

private:
    MediaStatus Prepare(PictureSize from, PictureSize to);

    PictureSize m_from;
    PictureSize m_to;
    FfmpegPtr<SwsContext> m_scaler;
    FfmpegPtr<AVFrame> m_result;
};
