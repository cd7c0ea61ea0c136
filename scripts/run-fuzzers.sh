#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for SECONDS each, from a small seed corpus; fails when one finds
# anything (a crash, a sanitizer report, a leak or a time-out). Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail

build=${1:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
seconds=${2:?usage: run-fuzzers.sh BUILD_DIR SECONDS}
here=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
fuzzers=("$build"/tests/fuzz/fuzz_*)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzz_* targets in $build/tests/fuzz (build with: cmake --preset fuzz -B $build)" >&2
  exit 1
fi

status=0
for fuzzer in "${fuzzers[@]}"; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  seeds="$here/tests/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$artifacts"
  echo "run-fuzzers: $name for ${seconds}s"
  # Inputs up to 64 KiB reach the nesting limit in every form (a hierarchy of children, a field value) and the
  # object-width paths; the seeds start some of them there.
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" ${seeds:+"$seeds"} > "$build/$name.log" 2>&1; then
    echo "run-fuzzers: $name FOUND A PROBLEM; see $build/$name.log and $artifacts" >&2
    tail -40 "$build/$name.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|cov:" "$build/$name.log" | tail -2 || true
  fi
  rm -rf "$work"
done
exit $status
