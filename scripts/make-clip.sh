#!/usr/bin/env bash
# Encodes a pan across the sample photograph as an MPEG video elementary stream; MPEG-1 unless the options say otherwise.
#   make-clip.sh WIDTH HEIGHT PICTURES OUTPUT [MPEG2ENC_OPTIONS...]
set -euo pipefail

width=$1 height=$2 pictures=$3 output=$4
shift 4
photograph=/usr/share/libjxl-testdata/jxl/flower/flower.png.im_q85_444.jpg
# The photograph is 2268 x 1512. At a quarter of that size, crops can start at any even column.
if [ "$width" -le 400 ]; then scale=1/4 step=2 left=80 top=50; else scale=1/1 step=8 left=0 top=200; fi

for ((picture = 0; picture < pictures; ++picture)); do
    djpeg -scale $scale -crop "${width}x$height+$((left + step * picture))+$((top + picture))" $photograph
done | ppmtoy4m -v 0 -F 25:1 -A 1:1 -I p -S 420jpeg |
    mpeg2enc -v 0 --format 0 --aspect 1 --multi-thread 0 --no-constraints --video-buffer 1000 --video-bitrate 20000 \
        --quantisation 5 --min-gop-size 9 --max-gop-size 9 --output "$output" "$@"
