#!/usr/bin/env bash
# Hunts tests that pass or fail by the machine's speed: runs the plain preset's tests and
# then the sanitize preset's tests, round after round, each round in a random order
# (ctest --schedule-random) beside stress-ng keeping every core busy at the tests' own
# priority, and prints each test's failures.
#   bench/flake_hunt.sh [PLAIN_ROUNDS [SANITIZE_ROUNDS]]     (defaults 10 and 5)
# Builds both presets first. A round's failures are kept with their output in the folder
# it names (FLAKE_KEEP=DIR chooses it). Exits 1 when any test failed in any round.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
plain_rounds=${1:-10}
sanitize_rounds=${2:-5}
keep=${FLAKE_KEEP:-$(mktemp -d "${TMPDIR:-/tmp}/worm-flake-hunt.XXXXXX")}
mkdir -p "$keep"
cores=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$((2 * cores))}
command -v stress-ng >/dev/null || {
    echo "stress-ng is missing (apt-get install stress-ng)" >&2
    exit 2
}
cd "$root"

LOAD_PID=
stop_load() {
    [ -n "$LOAD_PID" ] || return 0
    kill -TERM -- "-$LOAD_PID" 2>/dev/null || true
    wait "$LOAD_PID" 2>/dev/null || true
    LOAD_PID=
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

declare -A failures=()
declare -A rounds=()
total=0

# round PRESET N: one round of PRESET's tests beside the load; tallies its failures.
round() {
    local preset=$1 n=$2 log="$keep/$1-round-$2.log" code=0 failed line
    # A load on every core, at the priority the tests run at, in a group of its own.
    setsid stress-ng --cpu "$cores" --cpu-method all --quiet >/dev/null 2>&1 </dev/null &
    LOAD_PID=$!
    local start=$SECONDS
    ctest --preset "$preset" --schedule-random --output-on-failure >"$log" 2>&1 || code=$?
    stop_load
    failed="build/$preset/Testing/Temporary/LastTestsFailed.log"
    local names=()
    if [ "$code" -ne 0 ] && [ -s "$failed" ]; then
        while IFS= read -r line; do names+=("${line#*:}"); done <"$failed"
    elif [ "$code" -ne 0 ]; then
        names=("(ctest itself, exit code $code)")
    fi
    for line in "${names[@]}"; do
        failures["$preset ${line}"]=$((${failures["$preset ${line}"]:-0} + 1))
        total=$((total + 1))
    done
    echo "$preset round $n: $((SECONDS - start)) s, ${#names[@]} failed${names[*]:+: ${names[*]}}"
    [ "$code" -eq 0 ] || echo "  its output: $log"
}

for preset in plain sanitize; do
    wanted=$plain_rounds
    [ "$preset" = plain ] || wanted=$sanitize_rounds
    [ "$wanted" -gt 0 ] || continue
    echo "building the $preset preset"
    cmake --preset "$preset" >"$keep/$preset-configure.log" 2>&1
    cmake --build --preset "$preset" >"$keep/$preset-build.log" 2>&1
    rounds[$preset]=$wanted
    for n in $(seq "$wanted"); do round "$preset" "$n"; done
done

echo "== $(git rev-parse --short HEAD), $(date -u '+%Y-%m-%d %H:%M UTC'), $cores cores," \
    "$CTEST_PARALLEL_LEVEL tests at a time, beside stress-ng on $cores cores"
for preset in "${!rounds[@]}"; do echo "$preset: ${rounds[$preset]} rounds"; done
if [ "$total" -eq 0 ]; then
    echo "no test failed"
    exit 0
fi
for key in "${!failures[@]}"; do
    echo "${key#* } (${key%% *}): failed ${failures[$key]} times"
done | sort
exit 1
