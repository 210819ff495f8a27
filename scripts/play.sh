#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and runs it from engine/bin.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" -j"$(nproc)"
if [ -z "${DISPLAY:-}" ]; then
    echo "No display found: to try the game headless, run: xvfb-run -a -s '-screen 0 1920x1080x24 -noreset' $0"
    exit 1
fi
cd "$root/engine/bin"
exec ./brimhold
