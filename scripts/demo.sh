#!/usr/bin/env bash
# Makes a short clip and a tune, decodes them through the DLL with the example host, and plays them with the example
# graph. Run it through with-wine.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=build/demo
mkdir -p $demo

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

echo "For a file of your own: scripts/with-wine.sh wine build/windows/decode.exe video|audio INPUT OUTPUT"
