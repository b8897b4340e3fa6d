#!/usr/bin/env bash
# Installs the Debian packages of one group that are missing. Does nothing, and needs no rights, when none is.
#   install-packages.sh build|demo|test|lint|fuzz
set -euo pipefail

build=(cmake ninja-build make g++ g++-mingw-w64-x86-64-posix nasm xz-utils patch dpkg-dev)
# Without its preloader Wine now and then cannot start a program: Linux has put the heap at an address that it needs.
demo=(wine wine64 wine64-preloader xvfb xauth mjpegtools twolame libjxl-testdata libjpeg-turbo-progs)
test=(googletest mpeg2dec lame mpg123 libturbojpeg0-dev)

case "${1:-}" in
    build) wanted=("${build[@]}") ;;
    demo) wanted=("${build[@]}" "${demo[@]}") ;;
    test) wanted=("${build[@]}" "${demo[@]}" "${test[@]}") ;;
    lint) wanted=(clang-format-14 clang-tidy-14 shellcheck) ;;
    fuzz) wanted=("${build[@]}" "${demo[@]}" "${test[@]}" clang-14 libclang-rt-14-dev llvm-14 valgrind) ;;
    *) echo "usage: $0 build|demo|test|lint|fuzz" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing ${missing[*]}"
# One unreachable third-party source must not stop us: the install fails by itself if a package cannot be had.
"${as_root[@]}" apt-get update -qq || true
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}"
