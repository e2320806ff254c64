#!/usr/bin/env bash
# Fuzzes the readers of macro, group, timer and settings files, the hand-over
# line and Quillmark's decoding with libFuzzer, each target for a bounded time,
# and reports for each the inputs run, the coverage gained and the crashes.
#
#   bench/fuzz.sh [-t SECONDS_PER_TARGET] [-b BUILD_DIR] [TARGET...]
#
# Configures BUILD_DIR (default build-fuzz in the project) with clang and
# TORLUND_BUILD_FUZZERS=ON, builds the targets (all of fuzz/fuzz_*.cpp, or
# those named) and runs them one after the other, SECONDS_PER_TARGET each
# (default 60). A target starts from its seeds in fuzz/corpus/<target>/ and
# from what earlier runs found, kept in BUILD_DIR/corpus/<target>/. A target
# stops at its first crash or broken property; the input is written to
# BUILD_DIR/crashes/<target>/ and its log to BUILD_DIR/logs/<target>.log.
# Replay one with: BUILD_DIR/fuzz/<target> BUILD_DIR/crashes/<target>/crash-...
#
# Not part of the tests: the exit status is 1 when any target crashed.
set -euo pipefail

seconds=60
build=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -t) seconds="$2"; shift 2 ;;
        -b) build="$2"; shift 2 ;;
        -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
        -*) echo "unknown argument: $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -gt 0 ]] || { echo "-t wants a whole number of seconds" >&2; exit 2; }

project="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[[ -n "$build" ]] || build="$project/build-fuzz"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in "$project"/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

for tool in clang clang++ cmake; do
    command -v "$tool" >/dev/null || { echo "$tool not found" >&2; exit 2; }
done

# Only the libraries the targets link are built; the tests and benchmarks
# stay out of this tree.
CC=clang CXX=clang++ cmake -S "$project" -B "$build" -DTORLUND_BUILD_FUZZERS=ON \
    -DTORLUND_BUILD_TESTS=OFF -DTORLUND_BUILD_BENCHMARKS=OFF >"$build/configure.log" 2>&1 \
    || { cat "$build/configure.log" >&2; exit 2; }
cmake --build "$build" -j2 --target "${targets[@]}" >"$build/build.log" 2>&1 \
    || { tail -40 "$build/build.log" >&2; exit 2; }

# The dictionary of the words each target's input is made of.
dictionary_of() {
    case "$1" in
        fuzz_timerfiles) echo timerfiles ;;
        fuzz_editorentry) echo editorentry ;;
        fuzz_settingsfile) echo settingsfile ;;
        fuzz_handover) echo handover ;;
        fuzz_channel) echo channel ;;
        fuzz_hubcommand) echo hubcommand ;;
        *) echo macrolines ;;
    esac
}

# Edges and features once the corpus is loaded ("INITED") and at the end.
coverage() {
    grep -E "$2" "$1" | grep -oE 'cov: [0-9]+ ft: [0-9]+' | tail -1 | awk '{ print $2, $4 }'
}

stat_of() {
    grep -E "^stat::$2:" "$1" | awk '{ print $2 }' | tail -1
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

mkdir -p "$build/logs"
rows=()
findings=()
failed=0
for target in "${targets[@]}"; do
    seeds="$project/fuzz/corpus/$target"
    corpus="$build/corpus/$target"
    crashes="$build/crashes/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$crashes"
    [[ -d "$seeds" ]] || { echo "$target: no seed folder $seeds" >&2; exit 2; }
    before=$(find "$crashes" -type f | wc -l)

    echo "fuzzing $target for $seconds s" >&2
    status=0
    # libFuzzer keeps to -max_total_time; the time-out only guards against a
    # run that hangs while it starts or ends.
    timeout $((seconds + 120)) "$build/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
        -dict="$project/fuzz/dict/$(dictionary_of "$target").dict" -artifact_prefix="$crashes/" \
        "$corpus" "$seeds" >"$log" 2>&1 || status=$?

    after=$(find "$crashes" -type f | wc -l)
    found=$((after - before))
    if [[ $status -ne 0 && $found -eq 0 ]]; then
        echo "$target ended with status $status and saved no input; see $log" >&2
        found="?"
    fi
    if [[ "$found" != 0 ]]; then
        failed=1
        why="$(grep -m1 -E 'property failed|ERROR: |runtime error' "$log" || true)"
        findings+=("$target: ${why:-see $log}")
    fi
    read -r cov_start ft_start <<<"$(coverage "$log" 'INITED')"
    read -r cov_end ft_end <<<"$(coverage "$log" 'cov: ')"
    rows+=("$(printf '%-18s %10s %8s %14s %16s %10s %8s' "$target" \
        "$(stat_of "$log" number_of_executed_units)" "$(stat_of "$log" average_exec_per_sec)" \
        "${cov_start:-?} -> ${cov_end:-?}" "${ft_start:-?} -> ${ft_end:-?}" \
        "$(stat_of "$log" new_units_added)" "$found")")
done

printf '\n%-18s %10s %8s %14s %16s %10s %8s\n' target runs exec/s "edges" "features" "new units" crashes
printf '%s\n' "${rows[@]}"
echo
[[ ${#findings[@]} -eq 0 ]] || printf '%s\n' "${findings[@]}" ""
echo "edges and features: at the start (seeds and earlier finds loaded) -> at the end"
echo "logs: $build/logs   crash inputs: $build/crashes   corpus: $build/corpus"
exit $failed
