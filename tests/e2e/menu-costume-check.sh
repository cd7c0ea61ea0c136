#!/usr/bin/env bash
# menu-costume-check.sh SNEAKOUT PNG_STATS PLAYTHROUGH: plays content/playthroughs/menu-costume.json in a window
# under Xvfb from boot, in a fresh data directory holding 800 "PlayerCoins" (her price), and checks its
# pictures: the girl in orange overalls
# (character 5, the girl's costume 2) on the menu's turntable, then the same girl as the child in the house, her
# orange top over her blue skirt where the camera shows her, left of the centre. Orange is in no other costume
# and nowhere else in either picture. Skipped (77) without xvfb-run.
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
mkdir -p "$work/data"
python3 - "$work/data/prefs.db" <<'PY'
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
           "WITHOUT ROWID")
db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES ('PlayerCoins', 0, 800)")
db.commit()
PY
xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --fixed-dt 0.0166667 --data-dir "$work/data" --play "$script" \
  || { echo "the playthrough failed"; exit 1; }
ok=0
check() {  # check WHAT FILE X0 Y0 X1 Y1 RMIN RMAX GMIN GMAX BMIN BMAX MIN
  local what=$1
  shift
  echo -n "$what: "
  "$stats" "$@" || { echo "  not seen: $what"; ok=1; }
}
for f in menu-girl-preview.png menu-girl-house.png; do "$stats" "$f" 20 64 || ok=1; done
check "her orange top on the turntable" menu-girl-preview.png count 0.28 0.42 0.38 0.56 170 245 95 160 10 60 1500
check "her blue skirt on the turntable" menu-girl-preview.png count 0.28 0.52 0.38 0.62 55 100 85 130 150 210 800
check "her orange top in the house" menu-girl-house.png count 0.28 0.52 0.44 0.72 95 135 55 85 5 35 5000
check "her blue skirt in the house" menu-girl-house.png count 0.28 0.66 0.44 0.84 28 40 46 58 88 104 4000
exit $ok
