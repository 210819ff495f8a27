#!/usr/bin/env bash
# Installs the Debian packages the game (and, with --tests, the test suite) needs,
# only those missing. Uses sudo when not run as root.
set -euo pipefail

packages=(build-essential cmake pkg-config libsfml-dev libbox2d-dev librapidxml-dev
          fonts-dejavu-core libfreetype-dev)
if [ "${1:-}" = "--tests" ]; then
    packages+=(libgtest-dev xvfb xauth xdotool imagemagick libx11-dev libgl1-mesa-dri
               clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
