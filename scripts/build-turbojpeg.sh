#!/usr/bin/env bash
# Cross-builds Debian's libjpeg-turbo, static and with its vector code, for the benchmark to measure against.
#   build-turbojpeg.sh PREFIX
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
prefix=$(realpath -m "$1")
source=$root/build/sources/libjpeg-turbo

"$root/scripts/fetch-source.sh" libjpeg-turbo "$source"
mkdir -p "$prefix"
{ cmake -S "$source" -B "$prefix/objects" -G Ninja --toolchain "$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DREQUIRE_SIMD=ON \
    "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR:STRING=lib &&
    cmake --build "$prefix/objects" --target install; } >"$prefix/build.log" 2>&1 ||
    { tail -n 40 "$prefix/build.log" >&2; exit 1; }
rm -rf "$prefix/objects"
