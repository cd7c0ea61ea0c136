#!/usr/bin/env bash
# modes-screenshots.sh SNEAKOUT PNG_STATS PYTHON SOURCE_DIR OUT_DIR: plays the level mode's first level
# (content/playthroughs/levels-first.json) and the first classic course (classic-mode1.json) in a window under
# Xvfb and checks a picture of each: a scene (not blank, not one flat colour), the boy's red cap and shirt left of
# the centre over a wooden floor in the level mode's room, and the orange car low in the middle of the street.
# Skipped (77) without xvfb-run.
set -uo pipefail
source "$(dirname "$0")/../e2e/check-lib.sh"
bin=$1
stats=$2
python=$3
src=$4
window_outdir "$5"
for play in levels-first classic-mode1; do
  play_in_window "$bin" "$src/content/playthroughs/$play.json"
  rm -rf "$work/data"  # each playthrough starts from a fresh store
done
status=0
for png in levels-first-0-start.png classic-held.png; do
  [ -f "$png" ] || { echo "$png was not taken"; exit 1; }
  "$stats" "$png" 20 500 || status=1
done
"$python" "$src/tests/models/silhouette.py" levels-first-0-start.png 0.2 0.4 0.36 0.85 red 0.12 || status=1
"$python" "$src/tests/models/silhouette.py" levels-first-0-start.png 0.55 0.6 0.95 0.95 wood 0.5 || status=1
"$python" "$src/tests/models/silhouette.py" classic-held.png 0.44 0.68 0.56 0.88 orange 0.1 || status=1
exit $status
