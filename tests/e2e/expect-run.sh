#!/usr/bin/env bash
# expect-run.sh RC REGEX [--xvfb] -- COMMAND...: runs COMMAND, passes when it exits with RC and its output
# matches REGEX (an empty REGEX matches anything). With --xvfb the command runs under `xvfb-run -a`, and the
# test is skipped (exit 77) when xvfb-run is not installed.
set -uo pipefail
want_rc=$1
regex=$2
shift 2
wrap=()
if [ "${1:-}" = "--xvfb" ]; then
  shift
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is not installed: skipped"
    exit 77
  fi
  wrap=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
[ "${1:-}" = "--" ] && shift
out=$("${wrap[@]}" "$@" 2>&1)
rc=$?
echo "$out" | tail -n 40
if [ "$rc" -ne "$want_rc" ]; then
  echo "expect-run: exit code $rc, expected $want_rc"
  exit 1
fi
if [ -n "$regex" ] && ! grep -Eq "$regex" <<<"$out"; then
  echo "expect-run: output does not match /$regex/"
  exit 1
fi
exit 0
