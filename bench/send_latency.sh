#!/usr/bin/env bash
# Wall time of one `trb --send A 1 on` from a script, with a TRB running for
# the user (the command goes through its channel: goal at most 0.15 s,
# median) and without one (the command opens the port itself and keeps it in
# standby for the device's transmission time), on the simulated FireCracker.
#
#   bench/send_latency.sh [-n RUNS] [-b BUILD_DIR]
#
# The running TRB is trb-service in a scratch
# program folder, settings and runtime folder of its own: the user's files
# and a TRB the user runs are never touched.
set -euo pipefail

runs=20
build=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        -b) build="$2"; shift 2 ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ -n "$build" ]] || build="$here/../build"
trb="$(cd "$build" && pwd)/bin/trb"
service="$(dirname "$trb")/trb-service"
for program in "$trb" "$service"; do
    [[ -x "$program" ]] || { echo "missing $program: build first" >&2; exit 2; }
done

scratch="$(mktemp -d "${TMPDIR:-/tmp}/torlund-send.XXXXXX")"
service_pid=""
cleanup() {
    [[ -z "$service_pid" ]] || { kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; }
    rm -rf "$scratch"
}
trap cleanup EXIT
export TRB_HOME="$scratch/home" TRB_INITIAL_PORT=sim
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
socket="$XDG_RUNTIME_DIR/torlund-trb-$(id -u)"

# one_send: milliseconds of one command, or nothing when it failed.
one_send() {
    local start end
    start=$(date +%s%N)
    "$trb" --send A 1 on >/dev/null 2>&1 || return 0
    end=$(date +%s%N)
    awk -v d=$((end - start)) 'BEGIN { printf "%.1f\n", d / 1e6 }'
}
start_service() {
    "$service" >/dev/null 2>&1 &
    service_pid=$!
    for _ in $(seq 100); do [[ -S "$socket" ]] && return 0; sleep 0.05; done
    echo "trb-service did not start" >&2
    exit 1
}
stop_service() {
    kill "$service_pid"
    wait "$service_pid" 2>/dev/null || true
    service_pid=""
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit }
                                               if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm-up: seeds the program folder and fills the disk cache.
start_service; one_send >/dev/null; stop_service; one_send >/dev/null

: >"$scratch/through.txt"
: >"$scratch/alone.txt"
start_service
for ((i = 0; i < runs; i++)); do one_send >>"$scratch/through.txt"; done
stop_service
for ((i = 0; i < runs; i++)); do one_send >>"$scratch/alone.txt"; done

through=$(median <"$scratch/through.txt")
alone=$(median <"$scratch/alone.txt")
echo "trb --send A 1 on, median of $(wc -l <"$scratch/through.txt") and $(wc -l <"$scratch/alone.txt") runs (ms)"
awk -v t="$through" -v a="$alone" 'BEGIN {
    printf "%-44s %8s\n", "through the running TRB (goal <= 150 ms)", t
    printf "%-44s %8s\n", "opening the port itself", a
    if (a > 0 && t != "-") printf "%-44s %8.2f\n", "ratio", t / a
}'
