#!/usr/bin/env bash
# modes-screenshots.sh SNEAKOUT PNG_STATS PYTHON SOURCE_DIR OUT_DIR: plays the level mode's first level
# (content/playthroughs/levels-first.json) and the first classic course (classic-mode1.json) in a window under
# Xvfb and checks a picture of each: a scene (not blank, not one flat colour), the boy's red cap and shirt left of
# the centre over a wooden floor in the level mode's room, and the orange car low in the middle of the street.
# Skipped (77) without xvfb-run.
set -uo pipefail
bin=$1
stats=$2
python=$3
src=$4
out=$5
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
cd "$out" || exit 1
for play in levels-first classic-mode1; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --fixed-dt 0.0166667 --data-dir "$out/data-$play" \
    --play "$src/content/playthroughs/$play.json" > "$play.log" 2>&1 || { cat "$play.log"; echo "$play failed"; exit 1; }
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
