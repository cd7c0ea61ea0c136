#!/usr/bin/env bash
# house-look-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/house-look.json in a window under
# Xvfb and checks what its pictures show: the Father's yellow cone on the floor behind the sofa, the cone gone
# red once he has seen the child, and the notepad's picture (its cream page) in the first slot. Skipped (77)
# without xvfb-run.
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
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --fixed-dt 0.0166667 --data-dir "$work/data" --play "$script" \
  || { echo "the playthrough failed"; exit 1; }
ok=0
check() {  # check WHAT FILE X0 Y0 X1 Y1 RMIN RMAX GMIN GMAX BMIN BMAX MIN
  local what=$1
  shift
  echo -n "$what: "
  "$stats" "$@" || { echo "  not seen: $what"; ok=1; }
}
for f in house-look-cone.png house-look-alert.png; do "$stats" "$f" 20 64 || ok=1; done
check "the yellow cone" house-look-cone.png count 0.5 0.4 1 0.9 115 175 85 140 35 70 5000
check "the red cone" house-look-alert.png count 0.3 0.6 0.8 1.0 105 200 30 62 15 45 5000
check "the notepad's picture" house-look-cone.png count 0.32 0.86 0.38 0.97 240 255 235 255 190 225 200
exit $ok
