#!/usr/bin/env bash
# Start-up time and peak memory of TRB against the smallest Qt Widgets
# program (bench_minimal_window), with the goal that TRB needs at most 1.5
# times of either.
#
#   bench/startup.sh [-n RUNS] [-b BUILD_DIR] [--offscreen | --external]
#
# Each program runs RUNS times (default 10), the two in turns, after one
# unmeasured warm-up, under Xvfb (xvfb-run) or, with --offscreen or without
# Xvfb, on Qt's offscreen platform. TRB gets its own temporary program
# folder, settings, XDG folders and runtime folder, so the user's files and a
# TRB the user is running are never touched.
#
# How "shown" is seen: with TORLUND_EXIT_WHEN_SHOWN=1 a program that calls
# StartupProbe (src/platform/gui/startupprobe.h) prints the time since it was
# launched and its peak memory once its window is painted, and ends. A TRB
# that does not call it yet is measured from outside instead: the script
# polls the X server for the main window by its title (TRB_TITLE, default
# the main window's caption "   Torlund"), reads the peak memory from /proc
# and stops the program. Both programs are then measured that way, so the
# two columns stay comparable; --external asks for that way in any case.
set -euo pipefail

runs=10
build=""
platform=xvfb
external=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        -b) build="$2"; shift 2 ;;
        --offscreen) platform=offscreen; shift ;;
        --external) external=1; shift ;;
        -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ -n "$build" ]] || build="$here/../build"
build="$(cd "$build" && pwd)"
minimal="$build/bench/bench_minimal_window"
trb="$build/bin/trb"
for program in "$minimal" "$trb"; do
    [[ -x "$program" ]] || { echo "missing $program: build targets trb and bench_minimal_window first" >&2; exit 2; }
done

if [[ "$platform" == xvfb ]] && ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run not found: using the offscreen platform" >&2
    platform=offscreen
fi
# One X server for the whole run, so its start is in no measurement.
if [[ "$platform" == xvfb && -z "${TORLUND_BENCH_IN_XVFB:-}" ]]; then
    args=(-n "$runs" -b "$build")
    [[ -z "$external" ]] || args+=(--external)
    TORLUND_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${args[@]}"
fi
if [[ "$platform" == xvfb ]]; then export QT_QPA_PLATFORM=xcb; else export QT_QPA_PLATFORM=offscreen; fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/torlund-startup.XXXXXX")"
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT
export TRB_HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
trb_title="${TRB_TITLE:-   Torlund}"
limit_s=20

# run_probe PROGRAM: one run with the in-program probe. Prints
# "first_ms main_ms peak_kib", or nothing when the program did not report.
run_probe() {
    local out="$scratch/out"
    # timeout waits without polling, so nothing else runs while the program
    # starts; it costs both programs the same extra exec.
    TORLUND_EXIT_WHEN_SHOWN=1 TORLUND_START_NS=$(date +%s%N) \
        timeout -k 2 "$limit_s" "$1" >"$out" 2>/dev/null || true
    awk '/^torlund-startup: window=first/ { for (i = 1; i <= NF; i++) if ($i ~ /^ms=/) first = substr($i, 4) }
         /^torlund-startup: window=main/  { for (i = 1; i <= NF; i++) { if ($i ~ /^ms=/) main = substr($i, 4);
                                                                        if ($i ~ /^peak_kib=/) peak = substr($i, 10) } }
         END { if (main != "") print (first == "" ? "-" : first), main, peak }' "$out"
}

# run_x11 PROGRAM TITLE: one run seen from outside. Prints "- main_ms peak_kib".
run_x11() {
    local start pid now peak=""
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        # Qt makes the X window when the widget is shown and may append the
        # application name to its title, so a top-level window whose name
        # begins with the title counts. (Not a pipe into grep -q: under
        # pipefail its early exit would count as a failure of xwininfo.)
        if [[ "$(xwininfo -root -children 2>/dev/null || true)" == *"\"$2"* ]]; then
            now=$(date +%s%N)
            peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
            break
        fi
        if (( ($(date +%s%N) - start) / 1000000000 >= limit_s )); then break; fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [[ -n "$peak" ]] || return 0
    local ms
    ms=$(awk -v d=$((now - start)) 'BEGIN { printf "%.1f", d / 1e6 }')
    # The first window is not seen from outside.
    echo "- $ms $peak"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
                                               if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm-up: fills the disk cache and lets TRB seed its program folder. It
# also tells whether TRB reports through the probe.
mode=probe
run_probe "$minimal" >/dev/null
if [[ -n "$external" || -z "$(run_probe "$trb")" ]]; then
    if [[ "$platform" != xvfb ]]; then
        echo "TRB does not call StartupProbe::windowShown yet, and without X its window cannot be seen from outside." >&2
        echo "Run without --offscreen, or have the main window call StartupProbe::windowShown(this)." >&2
        exit 1
    fi
    mode=x11
    run_x11 "$minimal" minimal >/dev/null
    run_x11 "$trb" "$trb_title" >/dev/null
fi

measure_once() { # PROGRAM TITLE OUTPUT_FILE
    local line
    if [[ "$mode" == probe ]]; then line=$(run_probe "$1"); else line=$(run_x11 "$1" "$2"); fi
    if [[ -n "$line" ]]; then echo "$line" >>"$3"; fi
}
# The two programs take turns, so a machine that gets busier or quieter
# during the run weighs on both columns alike.
: >"$scratch/minimal.txt"
: >"$scratch/trb.txt"
for ((i = 0; i < runs; i++)); do
    measure_once "$minimal" minimal "$scratch/minimal.txt"
    measure_once "$trb" "$trb_title" "$scratch/trb.txt"
done

column_median() { awk -v c="$2" '$c != "" && $c != "-" { print $c }' "$1" | median; }
m_first=$(column_median "$scratch/minimal.txt" 1); t_first=$(column_median "$scratch/trb.txt" 1)
m_main=$(column_median "$scratch/minimal.txt" 2);  t_main=$(column_median "$scratch/trb.txt" 2)
m_peak=$(column_median "$scratch/minimal.txt" 3);  t_peak=$(column_median "$scratch/trb.txt" 3)
m_runs=$(wc -l <"$scratch/minimal.txt"); t_runs=$(wc -l <"$scratch/trb.txt")

if [[ "$mode" == probe ]]; then how="the programs' own probe"; else how="polling the X server for the window"; fi
echo "Start-up, median of $m_runs (minimal) and $t_runs (TRB) runs; $QT_QPA_PLATFORM platform; seen by $how"
awk -v mf="$m_first" -v tf="$t_first" -v mm="$m_main" -v tm="$t_main" -v mp="$m_peak" -v tp="$t_peak" '
function row(name, m, t, judged,    ratio, verdict) {
    if (m == "-" || t == "-" || m + 0 <= 0) { printf "%-34s %10s %10s %7s\n", name, m, t, "-"; return }
    ratio = t / m
    verdict = judged ? (ratio <= 1.5 ? "meets goal (<= 1.5)" : "misses goal (<= 1.5)") : ""
    printf "%-34s %10s %10s %7.2f  %s\n", name, m, t, ratio, verdict
}
BEGIN {
    printf "%-34s %10s %10s %7s\n", "", "minimal", "TRB", "ratio"
    row("first window shown (ms)", mf, tf, 1)
    if (tm != "-" && tf != "-" && tm - tf > 100) {
        # A splash came first: it keeps the main window back for 400 ms by
        # design, counted from when it is built, which is before it shows.
        row("main window shown (ms)", mm, tm, 0)
        row("main window less tmr1\x27s 400 ms", mm, tm - 400, 1)
    } else {
        row("main window shown (ms)", mm, tm, 1)
    }
    row("peak memory (KiB)", mp, tp, 1)
}'
