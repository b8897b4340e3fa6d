#!/usr/bin/env bash
# Checks formatting, the direction of includes, the scripts, and the product's code with clang-tidy.
#   lint.sh [--fix]     --fix reformats instead of complaining
set -euo pipefail
cd "$(dirname "$0")/.."

sources() { find "$@" \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -not -path './build/*' | sort; }

if [ "${1:-}" = --fix ]; then
    sources . | xargs clang-format-14 -i
    exit
fi
sources . | xargs clang-format-14 --dry-run --Werror
shellcheck scripts/*.sh .ci/run

# What each folder may include besides itself.
declare -A layers=(
    [filters]='decoders|resources|platform/(com|dshow|primitives)'
    [decoders]='jpeg|platform/(com|media|primitives)'
    [jpeg]='platform/primitives'
    [platform/dshow]='platform/com'
    [platform/media]='libavcodec|libavutil|libswscale'
    [platform/primitives]='platform/primitives'
    [platform/com]='platform/com'
)
for folder in "${!layers[@]}"; do
    if grep -rsnE '^#include ("|<lib(av|sw))' "$folder" | grep -vE "#include .($folder|${layers[$folder]})/"; then
        echo "$folder/ may not include the above" >&2
        exit 1
    fi
done

# The Windows build compiles every product file, so its compile commands serve for all of them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")/include/c++
sources decoders filters jpeg platform | grep '\.cpp$' | xargs -P "$(nproc)" -n 4 clang-tidy-14 --quiet -p build/windows \
    --extra-arg=--target=x86_64-w64-mingw32 --extra-arg="-isystem$runtime" \
    --extra-arg="-isystem$runtime/x86_64-w64-mingw32" --extra-arg=-w --extra-arg=-fno-caret-diagnostics
echo "Lint passed"
