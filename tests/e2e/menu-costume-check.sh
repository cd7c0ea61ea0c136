#!/usr/bin/env bash
# menu-costume-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/menu-costume.json in a window
# under Xvfb from boot, in a fresh data directory holding 800 "PlayerCoins" (her price), and checks its
# pictures: the girl in orange overalls
# (character 5, the girl's costume 2) on the menu's turntable, then the same girl as the child in the house, her
# orange top over her blue skirt where the camera shows her, left of the centre. Orange is in no other costume
# and nowhere else in either picture. Skipped (77) without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
bin=$1
stats=$2
script=$3
window_workdir
mkdir -p "$work/data"
seed_prefs "$work/data/prefs.db" PlayerCoins=800
play_in_window "$bin" "$script"
ok=0
for f in menu-girl-preview.png menu-girl-house.png; do "$stats" "$f" 20 64 || ok=1; done
check "her orange top on the turntable" menu-girl-preview.png count 0.28 0.42 0.38 0.56 170 245 95 160 10 60 1500
check "her blue skirt on the turntable" menu-girl-preview.png count 0.28 0.52 0.38 0.62 55 100 85 130 150 210 800
check "her orange top in the house" menu-girl-house.png count 0.28 0.52 0.44 0.72 95 135 55 85 5 35 5000
check "her blue skirt in the house" menu-girl-house.png count 0.28 0.66 0.44 0.84 28 40 46 58 88 104 4000
exit $ok
