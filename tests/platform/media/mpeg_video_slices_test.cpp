#include "platform/media/mpeg_video_slices.h"

#include <gtest/gtest.h>

#include "tests/support/mpeg_video.h"

namespace {

// One wrong length in a table of codes throws the survey off for the rest of the slice.
TEST(MpegSlices, CoverEachOfAnEncodersPicturesOnceUnlessItIsCutOrTooLarge) {
    constexpr MacroblockGrid kGrid = {22, 15};
    for (const char* name : {"352x240_ip.m1v", "352x240_ipb.m1v", "350x238_ipb.m1v", "352x240_finest.m1v"}) {
        for (const Bytes& piece : SplitIntoPictures(ReadMedia(name))) {
            const Bytes picture = Slice(piece, FindStartCodes(piece, 0x00).at(0));
            const SliceSurvey survey = SurveySlices(picture, kGrid);
            EXPECT_EQ(survey.macroblocks, kGrid.Count()) << name;
            EXPECT_EQ(survey.soundSlices, kGrid.rows) << name;
            EXPECT_LT(SurveySlices(Slice(picture, 0, picture.size() - 2), kGrid).macroblocks, kGrid.Count()) << name;
            EXPECT_EQ(SurveySlices(picture, {22, 14}).soundSlices, 14) << name;
        }
    }
}

}  // namespace
