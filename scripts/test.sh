#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, under a virtual display when there
# is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBRIMHOLD_TESTS=ON \
      -DBRIMHOLD_SANITIZE=ON -DBRIMHOLD_GAME_IN_ENGINE_BIN=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
        ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
fi
exec ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
