#!/usr/bin/env bash
# Makes the MPEG streams of the tests, each with what an independent decoder makes of it:
# NAME.m1v with libmpeg2's pictures in NAME.m1v.pgm, NAME.mp[123] with mpg123's samples in NAME.mp[123].pcm.
#   make-test-media.sh DIRECTORY
set -euo pipefail

scripts=$(dirname "$(realpath "$0")")
mkdir -p "$1"
cd "$1"

clip() {
    "$scripts/make-clip.sh" "$2" "$3" "$4" "$1" "${@:5}"
    mpeg2dec -c -o pgmpipe "$1" >"$1.pgm" 2>/dev/null
}
clip 352x240_ip.m1v 352 240 20 --b-per-refframe 0
clip 352x240_ipb.m1v 352 240 20 --b-per-refframe 2 --force-b-b-p --sequence-header-every-gop
clip 350x238_ip.m1v 350 238 20 --b-per-refframe 0 --custom-quant-matrices tmpgenc
clip 350x238_ipb.m1v 350 238 20 --b-per-refframe 2 --force-b-b-p --closed-gop
clip 48x32_ip.m1v 48 32 12 --b-per-refframe 0 --custom-quant-matrices tmpgenc
clip 48x32_ipb.m1v 48 32 12 --b-per-refframe 2 --force-b-b-p --sequence-header-every-gop
clip 352x240_finest.m1v 352 240 20 --b-per-refframe 2 --quantisation 1 --keep-hf --motion-search-radius 32
"$scripts/make-clip.sh" 48 32 4 48x32_mpeg2.m2v --format 3

# Through a pipe, because at a change of format mpg123 would start a file over.
reference() { mpg123 --quiet --no-gapless --encoding s16 --stdout "$1" | cat >"$1.pcm"; }
tune() {
    "$scripts/make-tune.sh" "$2" "$3" "$4" "$1" "${@:5}"
    reference "$1"
}
tune 48000_stereo.mp2 48000 2 1 --bitrate 192 --mode s
tune 48000_stereo_384k.mp2 48000 2 2 --bitrate 384 --mode s
tune 44100_stereo.mp2 44100 2 1 --bitrate 128 --mode j --padding --protect
tune 32000_mono.mp2 32000 1 1 --bitrate 64 --mode m
tune 24000_stereo.mp2 24000 2 1 --bitrate 96 --mode s
tune 44100_stereo.mp3 44100 2 1 -b 128
tune 48000_stereo_vbr.mp3 48000 2 1 -V 2
tune 32000_mono_clipping.mp3 32000 1 1 -b 64 -p --scale 2
tune 22050_stereo.mp3 22050 2 1 -b 64
tune 8000_mono.mp3 8000 1 1 -b 16

# A change to mono and back that the bit reservoir runs across. One of these frames of 576 bytes gets the mono mode and
# empty side information, which makes it silent; it keeps its last bytes, which the next frame reaches back for.
"$scripts/make-tune.sh" 48000 2 1 48000_switching.mp3 -b 192
perl -0777 -i -pe '
    substr($_, 20 * 576 + 3, 18) = pack "C x17", 0xC0;
    vec($_, 21 * 576 + 4, 8) > 0 or die "the next frame does not use the reservoir"' 48000_switching.mp3
reference 48000_switching.mp3

# No encoder at hand writes layer I, so these frames are put together here: 44100 Hz, stereo, 384 kbit/s, every other
# one padded, with noise of 10 bits in the lowest eight subbands.
perl -e '
    srand 1;
    for my $frame (0 .. 59) {
        my $bits = sprintf "%032b", 0xFFFFC000 | ($frame & 1) << 9;
        $bits .= "1001" x 16 . "0000" x 48;
        $bits .= sprintf "%06b", 9 + rand 6 for 1 .. 16;
        $bits .= sprintf "%010b", rand 1023 for 1 .. 12 * 16;
        print pack "B" . 32 * (104 + ($frame & 1)), $bits;
    }' >44100_stereo.mp1
reference 44100_stereo.mp1
