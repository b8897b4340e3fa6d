#!/usr/bin/env bash
# Makes Motion-JPEG frames, a short clip and a tune, decodes them through the DLL with the example host, and plays the
# last two with the example graph. Run it through with-wine.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=build/demo
mkdir -p $demo

echo "Encoding a pan down a photograph as $demo/frames.mjpeg"
for top in {200..440..10}; do
    djpeg -scale 1/2 -crop "480x270+320+$top" /usr/share/libjxl-testdata/jxl/flower/flower.png.im_q85_444.jpg |
        cjpeg -quality 85 -sample 2x1
    printf 'stale\xFF\xD9bytes'  # As a webcam leaves them behind an image.
done >$demo/frames.mjpeg
wine build/windows/decode.exe mjpeg $demo/frames.mjpeg $demo/frames.bmp
echo "The last picture is $demo/frames.bmp"

echo "Encoding a pan across a photograph as $demo/clip.m1v"
scripts/make-clip.sh 352 240 50 $demo/clip.m1v --b-per-refframe 2
wine build/windows/decode.exe video $demo/clip.m1v $demo/clip.bmp
echo "The last picture is $demo/clip.bmp"

echo "Encoding a tune as $demo/tune.mp2"
scripts/make-tune.sh 44100 2 2 $demo/tune.mp2
wine build/windows/decode.exe audio $demo/tune.mp2 $demo/tune.wav
echo "The sound is $demo/tune.wav"

echo "Registering the filters in the private Wine prefix and playing both files in a DirectShow graph"
wine regsvr32 /s build/windows/velqfilters.dll
wine build/windows/play_graph.exe $demo/clip.m1v $demo/tune.mp2
wine regsvr32 /s /u build/windows/velqfilters.dll

echo "For a file of your own: scripts/with-wine.sh wine build/windows/decode.exe mjpeg|video|audio INPUT OUTPUT"
