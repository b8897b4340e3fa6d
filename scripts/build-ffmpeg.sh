#!/usr/bin/env bash
# Builds the small static LGPL part of FFmpeg that the product uses, unless PREFIX already holds that very build.
#   build-ffmpeg.sh windows|native|fuzz SOURCE_TREE PREFIX
set -euo pipefail

source=$(realpath "$2")
prefix=$(realpath -m "$3")

options=(
    --disable-everything --disable-autodetect --disable-programs --disable-doc --disable-network
    --disable-avdevice --disable-avfilter --disable-avformat --disable-swresample --disable-postproc
    --disable-pthreads --disable-w32threads --disable-os2threads
    '--enable-decoder=mpeg1video,mp3float'
)
case "$1" in
    windows)
        options+=(--target-os=mingw32 --arch=x86_64 --cross-prefix=x86_64-w64-mingw32-
            --cc=x86_64-w64-mingw32-gcc-posix --disable-debug) ;;
    native) options+=(--enable-pic --enable-debug=1) ;;
    fuzz)
        # Coverage of the decoders guides the fuzzer. Tracing every comparison as well would only slow the pixel loops.
        options+=(--enable-pic --enable-debug=1 --cc=clang-14 --extra-ldflags=-fsanitize=address
            '--extra-cflags=-fsanitize=address,fuzzer-no-link -fno-sanitize-coverage=trace-cmp') ;;
    *) echo "usage: $0 windows|native|fuzz SOURCE_TREE PREFIX" >&2; exit 2 ;;
esac

recipe="$source $(cksum <"$0")"
[ "$(cat "$prefix/recipe" 2>/dev/null)" != "$recipe" ] || exit 0

build() {
    "$source/configure" --prefix="$prefix" "${options[@]}" || return
    # Nothing that we call reads a clock, sleeps or draws random numbers. On Windows these would tie the DLL to
    # bcrypt.dll, and to MinGW's thread library, which installs an exception handler in the host's process.
    sed -i -E 's/^(#define HAVE_(BCRYPT|CLOCK_GETTIME|NANOSLEEP)) 1/\1 0/' config.h
    MAKEFLAGS='' make -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" install-libs install-headers
}

echo "Building FFmpeg for the $1 target"
rm -rf "$prefix"
mkdir -p "$prefix/objects"
cd "$prefix/objects"
build >../build.log 2>&1 || { tail -n 40 ../build.log >&2; exit 1; }
cd ..
rm -rf objects
echo "$recipe" >recipe
