#!/usr/bin/env bash
# house-giveup-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/house-giveup.json in a window under
# Xvfb (the chase, the escape through the pet door, the give-up, the Father back at the TV, the second chase that
# catches) and checks its pictures: the pet door as a player first meets it (its orange frame, the side yard's sky
# through it), the Father standing at it seen from the side yard (his red cone on the floor in the doorway) and the
# Father seated at the TV again after the give-up (his blue shirt by the sofa). Skipped (77) without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
bin=$1
stats=$2
script=$3
window_workdir
play_in_window "$bin" "$script"
ok=0
for f in house-giveup-petdoor.png house-giveup-watching.png house-giveup-sat.png; do "$stats" "$f" 20 64 || ok=1; done
check "the pet door's orange frame" house-giveup-petdoor.png count 0.42 0.3 0.49 0.8 170 255 80 150 0 70 400
check "the side yard's sky through the pet door" house-giveup-petdoor.png count 0.28 0.3 0.45 0.5 150 255 170 240 220 255 3000
check "the Father's red cone through the pet door" house-giveup-watching.png count 0.45 0.55 0.6 0.63 105 220 30 80 15 70 800
check "the Father seated at the TV" house-giveup-sat.png count 0.3 0.3 0.95 0.6 0 120 100 200 170 255 300
exit $ok
