#!/usr/bin/env bash
# Works with the fuzz targets that the Makefile has built: the named ones, or all.
#   fuzz.sh run SECONDS [TARGETS...]   fuzzes them side by side; corpora, logs and findings stay in build/fuzz/
#   fuzz.sh coverage [TARGETS...]      reports the lines of the product that their seeds and corpora reach
#   fuzz.sh valgrind [TARGETS...]      replays seeds and corpora under valgrind, which sees uninitialised output
# shellcheck disable=SC2317  # The commands are called by name.
set -euo pipefail
root=$(realpath "$(dirname "$0")/..")
corpora=$root/build/fuzz/corpus

# Sets `inputs` to the directories that hold a target's inputs; libFuzzer adds to the first.
find_inputs() {
    mkdir -p "$corpora/$1"
    inputs=("$corpora/$1" "seeds/$1")
    [ ! -d "$root/fuzz/regressions/$1" ] || inputs+=("$root/fuzz/regressions/$1")
}

run() {
    mkdir -p findings
    "./$1_fuzzer" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 -artifact_prefix="findings/$1-" \
        "${inputs[@]}" >"$1.log" 2>&1 || { tail -n 60 "$1.log"; return 1; }
    echo "$1: $(grep -E '^#[0-9]+\s+DONE' "$1.log")"
}

coverage() {
    LLVM_PROFILE_FILE=$1.profraw "./$1_fuzzer" "${inputs[@]}" 2>"$1.log" || { tail -n 60 "$1.log"; return 1; }
    llvm-profdata-14 merge --output "$1.profdata" "$1.profraw"
    local options=("./$1_fuzzer" "--instr-profile=$1.profdata" '--ignore-filename-regex=/(build|fuzz|tests)/')
    llvm-cov-14 show "${options[@]}" >"$1.lines"
    llvm-cov-14 report "${options[@]}" | awk -v target="$1" '
        BEGIN { print target ": lines reached (each line is in build/coverage/" target ".lines)" }
        NF == 13 && $1 != "TOTAL" && $8 > $9 { printf "  %-50s %4d of %4d\n", $1, $8 - $9, $8 }'
}

valgrind() {
    command valgrind --quiet --error-exitcode=1 --exit-on-first-error=yes --leak-check=full \
        "./$1_fuzzer" "${inputs[@]}" >"$1.log" 2>&1 || { tail -n 60 "$1.log"; return 1; }
    echo "$1: $(tail -n 1 "$1.log") without an error"
}

action=${1:-}
case "$action" in
    run) preset=fuzz seconds=$2; shift ;;
    coverage) preset=coverage ;;
    valgrind) preset=native ;;
    *) echo "usage: $0 run SECONDS|coverage|valgrind [TARGETS...]" >&2; exit 2 ;;
esac
shift
cd "$root/build/$preset"
[ $# -gt 0 ] || { programs=(*_fuzzer) && set -- "${programs[@]%_fuzzer}"; }

for target in "$@"; do
    find_inputs "$target"
    "$action" "$target" &
    jobs+=($!)
done
status=0
for job in "${jobs[@]}"; do
    wait "$job" || status=1
done
exit $status
