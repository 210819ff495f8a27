#!/usr/bin/env bash
# Builds the map reader's fuzz target with clang's libFuzzer (address and undefined-behaviour
# sanitizers) and fuzzes parseMap for the given number of seconds (default 60).
# Seeds: the test fixtures and every earlier finding (tests/fuzz/corpus). The growing corpus
# is kept in build/fuzz/corpus; inputs that crash land in build/fuzz/findings: once fixed,
# copy them to tests/fuzz/corpus so the test suite replays them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build/fuzz"
mkdir -p "$out/corpus" "$out/findings"

clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/engine/src/tmx" "$root"/engine/src/tmx/*.cpp "$root/tests/fuzz/tmxfuzztarget.cpp" \
    -lsfml-system -o "$out/tmx_fuzz"

cd "$out"
exec ./tmx_fuzz -max_total_time="$seconds" -dict="$root/tests/fuzz/tmx.dict" \
    -artifact_prefix="$out/findings/" -print_final_stats=1 \
    "$out/corpus" "$root/tests/tmx/data" "$root/tests/fuzz/corpus"
