#!/usr/bin/env bash
# Draws every asset a second time and compares each file, byte for byte, with the one the
# build put in the asset folder.
#   repeatable.sh <assetgen> <asset folder> <font folder>
set -eu
generator=$1
assets=$2
fonts=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$generator" "$out" "$fonts" >/dev/null
count=0
for file in "$out"/*; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$assets/$name"; then
        echo "FAIL: $name differs from the one in $assets"
        exit 1
    fi
    count=$((count + 1))
done
[ "$count" -ge 18 ] || { echo "FAIL: only $count files were drawn"; exit 1; }
echo "assets: $count files repeat byte for byte"
