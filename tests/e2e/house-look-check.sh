#!/usr/bin/env bash
# house-look-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/house-look.json in a window under
# Xvfb and checks what its pictures show: the Father's yellow cone on the floor behind the sofa, the cone gone
# red once he has seen the child, and the notepad's picture (its cream page) in the first slot. Skipped (77)
# without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
bin=$1
stats=$2
script=$3
window_workdir
play_in_window "$bin" "$script"
ok=0
for f in house-look-cone.png house-look-alert.png; do "$stats" "$f" 20 64 || ok=1; done
check "the yellow cone" house-look-cone.png count 0.5 0.4 1 0.9 115 175 85 140 35 70 5000
check "the red cone" house-look-alert.png count 0.3 0.6 0.8 1.0 105 200 30 62 15 45 5000
check "the notepad's picture" house-look-cone.png count 0.32 0.86 0.38 0.97 240 255 235 255 190 225 200
exit $ok
