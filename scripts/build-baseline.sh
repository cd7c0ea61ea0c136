#!/usr/bin/env bash
# Builds the game binary of an earlier commit (default: the last one before the frame-cost work) into
# build/baseline-<commit>/, reusing ccache, and prints the binary's path. The house-frame benchmark runs it
# beside the current build: `SNEAK_BASELINE_BINARY=$(scripts/build-baseline.sh) make bench`.
set -euo pipefail
rev=${1:-13e0fb8}
root=$(git rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse --short "$rev")
dir="$root/build/baseline-$commit"
if [ ! -x "$dir/build/release/app/sneakout" ]; then
  mkdir -p "$dir"
  git -C "$root" archive "$commit" | tar -x -C "$dir"
  (cd "$dir" && cmake --preset release >/dev/null && cmake --build --preset release -j "${JOBS:-6}" --target sneakout >&2)
fi
echo "$dir/build/release/app/sneakout"
