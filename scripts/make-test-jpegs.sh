#!/usr/bin/env bash
# Makes the JPEG frames of the tests from the sample photograph: NAME.jpg, with libjpeg-turbo's picture in NAME.ppm.
#   make-test-jpegs.sh DIRECTORY
set -euo pipefail

mkdir -p "$1"
cd "$1"
photograph=/usr/share/libjxl-testdata/jxl/flower/flower.png.im_q85_444.jpg
# Sizes that fill no MCU. The smaller frames are where fuzzing starts from.
djpeg -scale 1/2 -crop 331x203+400+250 $photograph >source.pnm
djpeg -scale 1/8 -crop 37x21+120+80 $photograph >small_source.pnm

frame() {
    cjpeg "${@:2}" source.pnm >"$1.jpg"
    djpeg -rgb "$1.jpg" >"$1.ppm"
    cjpeg "${@:2}" small_source.pnm >"small_$1.jpg"
}
scans() { frame "$1" -quality 85 -scans <(echo "$2") "${@:3}"; }

frame 444 -quality 95 -sample 1x1
frame 422 -quality 85 -sample 2x1
frame 420 -quality 85 -sample 2x2
frame 440 -quality 85 -sample 1x2
frame 411 -quality 85 -sample 4x1
frame 420_finest -quality 100 -optimize
frame 420_wide_tables -quality 5 2>/dev/null
frame 422_restart_rows -quality 75 -sample 2x1 -restart 1
frame 420_restart_7 -quality 85 -restart 7B
frame rgb -quality 90 -rgb
frame gray -quality 90 -grayscale
frame progressive -quality 85 -progressive
frame progressive_finest -quality 100 -sample 1x1 -progressive
frame progressive_restart -quality 85 -progressive -restart 5B
frame progressive_wide_tables -quality 5 -progressive 2>/dev/null
scans separate_scans '2; 0; 1;' -restart 3B
scans progressive_split_dc '0: 0 0 0 1; 1 2: 0 0 0 2; 1 2: 0 0 2 1; 0: 0 0 1 0; 2: 0 0 1 0; 1: 0 0 1 0;
    0: 1 63 0 0; 1: 1 63 0 0; 2: 1 63 0 0;' -restart 4B
scans progressive_high_first '0 1 2: 0 0 0 0; 0: 9 63 0 0; 1: 9 63 0 0; 2: 9 63 0 0;
    2: 1 8 0 0; 1: 1 8 0 0; 0: 1 8 0 3; 0: 1 8 3 2; 0: 1 8 2 1; 0: 1 8 1 0;'
scans progressive_coarse_dc '0: 0 0 0 1; 0: 1 63 0 0; 1 2: 0 0 0 0; 1: 1 63 0 0; 2: 1 63 0 0;'
