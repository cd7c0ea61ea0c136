#!/usr/bin/env bash
# screenshot-check.sh SNEAKOUT PNG_STATS OUT.png: the demo scene in a window under Xvfb; its screenshot must
# show a scene (many colours, spread out), not a blank frame. Skipped (77) without xvfb-run.
set -uo pipefail
bin=$1
stats=$2
png=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
rm -f "$png"
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene Demo --fixed-dt 0.0166667 --frames 20 --screenshot "$png" \
  || { echo "sneakout failed"; exit 1; }
"$stats" "$png" 20 64
