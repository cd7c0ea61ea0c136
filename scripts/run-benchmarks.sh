#!/usr/bin/env bash
# Runs every benchmark executable of a build, one after the other.
set -euo pipefail
build=$1
status=0
# The house frame is measured beside a build of the engine before the frame-cost work (see build-baseline.sh).
if [ -z "${SNEAK_BASELINE_BINARY:-}" ]; then
  SNEAK_BASELINE_BINARY=$(bash "$(dirname "$0")/build-baseline.sh") || SNEAK_BASELINE_BINARY=""
  export SNEAK_BASELINE_BINARY
fi
# The window's frames likewise, beside a build of the last commit before the window's frame work.
if [ -z "${SNEAK_WINDOW_BASELINE_BINARY:-}" ]; then
  SNEAK_WINDOW_BASELINE_BINARY=$(bash "$(dirname "$0")/build-baseline.sh" 4d875c9) || SNEAK_WINDOW_BASELINE_BINARY=""
  export SNEAK_WINDOW_BASELINE_BINARY
fi
for b in $(find "$build/bench" -type f -executable -name 'bench_*' | sort); do
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
exit $status
