#!/usr/bin/env bash
# house-chase-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/house-chase.json in a window under
# Xvfb (at 800x480, the smallest layout) and checks its picture of the moment the Father, on his way to the
# pizza, sees the child from down the hall: a frame that is not blank, and the red "!" over his head in the upper
# middle of the screen while he is still some metres off. Skipped (77) without xvfb-run.
set -uo pipefail
bin=$1
stats=$2
script=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --fixed-dt 0.0166667 --width 800 --height 480 \
  --data-dir "$work/data" --play "$script" || { echo "the playthrough failed"; exit 1; }
ok=0
"$stats" house-chase-alert.png 20 64 || ok=1
echo -n "the red \"!\" over the Father: "
"$stats" house-chase-alert.png count 0.5 0.08 0.7 0.36 200 255 0 80 0 80 40 || { echo "  not seen"; ok=1; }
exit $ok
