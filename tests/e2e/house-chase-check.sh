#!/usr/bin/env bash
# house-chase-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/house-chase.json in a window under
# Xvfb (at 800x480, the smallest layout) and checks its picture of the moment the Father, on his way to the
# pizza, sees the child from down the hall: a frame that is not blank, and the red "!" over his head in the upper
# middle of the screen while he is still some metres off. Skipped (77) without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
bin=$1
stats=$2
script=$3
window_workdir
play_in_window "$bin" "$script" --width 800 --height 480
ok=0
"$stats" house-chase-alert.png 20 64 || ok=1
check "the red \"!\" over the Father" house-chase-alert.png count 0.5 0.08 0.7 0.36 200 255 0 80 0 80 40
exit $ok
