#pragma once

#include "platform/media/ffmpeg.h"
#include "platform/media/video_data.h"

// Writes planar 4:2:0 pictures in any VideoDataFormat. RGB follows ITU-R BT.601, from video range.
class ColorSpaceConversion {
public:
    // `source` has the size of `output`, and planes that are padded to whole macroblocks.
    MediaStatus Convert(const AVFrame& source, VideoData& output);

private:
    MediaStatus Prepare(PictureSize size, VideoDataFormat format);
    void Pack(const AVFrame& source, const VideoPlane& plane);

    PictureSize m_size;
    VideoDataFormat m_format = VideoDataFormatNone;

    // libswscale's vector code is right only for whole groups of 16 columns: it leaves out the end of other rows, or
    // writes past it. So the whole groups go straight to the output, and the last, partial one by way of a strip.
    FfmpegPtr<SwsContext> m_body;
    FfmpegPtr<SwsContext> m_edge;
    FfmpegPtr<uint8_t> m_strip;
};
