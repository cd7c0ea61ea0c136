#!/usr/bin/env bash
# house-screenshots.sh SNEAKOUT PNG_STATS PYTHON SOURCE_DIR OUT_DIR: plays content/playthroughs/house-looks.json
# in a window under Xvfb and checks its two pictures: the house at the start (the child from behind, over the
# shoulder) and the Father on the sofa seen from the living-room door. Each must show a scene (not blank, not
# one flat colour), with the figure's clothes where the camera puts the figure: the boy's red cap and shirt
# left of the centre, the Father's blue shirt in the middle. Skipped (77) without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/../e2e/check-lib.sh"
bin=$1
stats=$2
python=$3
src=$4
window_outdir "$5"
play_in_window "$bin" "$src/content/playthroughs/house-looks.json"
status=0
for png in house-start.png house-father.png; do
  [ -f "$png" ] || { echo "$png was not taken"; exit 1; }
  "$stats" "$png" 20 500 || status=1
done
# The boy in his red cap and shirt where the house is dressed with its models, else the child's white capsule.
child=white
grep -q '"model": "Boy"' "$src/content/scenes/House.json" && child=red
"$python" "$src/tests/models/silhouette.py" house-start.png 0.27 0.4 0.45 0.85 $child 0.12 || status=1
"$python" "$src/tests/models/silhouette.py" house-father.png 0.4 0.25 0.56 0.5 blue 0.08 || status=1
exit $status
