#!/usr/bin/env bash
# Encodes a tune of plucked notes, a different voice in each channel, as an MPEG audio elementary stream.
#   make-tune.sh RATE CHANNELS SECONDS OUTPUT.mp2|OUTPUT.mp3 [ENCODER_OPTIONS...]
set -euo pipefail

rate=$1 channels=$2 seconds=$3 output=$4
shift 4

play() {
    perl -e '
        my ($rate, $channels, $seconds) = @ARGV;
        my ($block, $bytes) = (2 * $channels, 2 * $channels * $rate * $seconds);
        print pack "a4 V a8 V v v V V v v a4 V",
            "RIFF", 36 + $bytes, "WAVEfmt ", 16, 1, $channels, $rate, $rate * $block, $block, 16, "data", $bytes;
        my @semitones = (0, 4, 7, 12, 9, 5, 7, 2);
        for my $sample (0 .. $rate * $seconds - 1) {
            my $note = int(4 * $sample / $rate);
            my $time = $sample / $rate - $note / 4;
            for my $channel (0 .. $channels - 1) {
                my $phase = 6.2831853 * $time * 440 * 2 ** ($semitones[($note + 2 * $channel) % 8] / 12 - $channel);
                print pack "s<", 16000 * exp(-5 * $time) * (sin($phase) + sin(3 * $phase) / 3 + sin(7 * $phase) / 7);
            }
        }' "$rate" "$channels" "$seconds"
}

wave=$output.wav
trap 'rm -f "$wave"' EXIT
play >"$wave"
case "$output" in
    *.mp2) twolame --quiet "$@" "$wave" "$output" ;;
    *.mp3) lame --quiet -t --resample "$rate" "$@" "$wave" "$output" ;;
    *) echo "$output: the name must end in .mp2 or .mp3" >&2; exit 2 ;;
esac
