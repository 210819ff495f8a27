#!/usr/bin/env bash
# Runs the end-to-end tests [runs] times (default 5) against the test build while one
# busy process per core competes for the CPU, and prints how many runs passed. A tool
# for checking that the end-to-end tests hold on a loaded machine; not part of CI.
# Build the test configuration first (scripts/test.sh). BRIMHOLD_BUILD overrides the
# build folder (default build/test).
set -u
runs=${1:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BRIMHOLD_BUILD:-$root/build/test}
[ -f "$build/CTestTestfile.cmake" ] || { echo "no test build in $build: run scripts/test.sh" >&2; exit 2; }

busy=()
stop_busy() {
    [ "${#busy[@]}" -gt 0 ] && kill "${busy[@]}" 2>/dev/null
    busy=()
}
trap stop_busy EXIT
trap 'stop_busy; exit 130' INT TERM

for _ in $(seq "$(nproc)"); do
    yes >/dev/null &
    busy+=($!)
done
echo "$(nproc) busy processes: ${busy[*]}"

export LIBGL_ALWAYS_SOFTWARE=1
passed=0
for run in $(seq "$runs"); do
    if ctest --test-dir "$build" -R '^e2e_' --output-on-failure; then
        passed=$((passed + 1))
        echo "run $run: passed"
    else
        echo "run $run: FAILED"
    fi
done
stop_busy
echo "$passed of $runs runs passed"
[ "$passed" -eq "$runs" ]
