#!/usr/bin/env bash
# Runs every benchmark executable of a build, one after the other.
set -euo pipefail
build=$1
status=0
for b in $(find "$build/bench" -type f -executable -name 'bench_*' | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
exit $status
