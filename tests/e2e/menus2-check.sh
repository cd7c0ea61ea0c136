#!/usr/bin/env bash
# menus2-check.sh GAME PLAYTHROUGH [--pref KEY=INT]...: plays a secondary-menu playthrough from boot, headless,
# in a fresh data directory whose preference store starts with the given integers (a fixture such as
# "clearLevelsMode02=2"), and passes when the playthrough succeeds.
set -uo pipefail
game=$1
script=$2
shift 2
prefs=()
while [ $# -gt 0 ]; do
  case $1 in
    --pref) prefs+=("$2"); shift 2 ;;
    *) echo "menus2-check: unknown option $1"; exit 2 ;;
  esac
done

data=$(mktemp -d "${TMPDIR:-/tmp}/sneakout-menus2.XXXXXX")
trap 'rm -rf "$data"' EXIT
if [ ${#prefs[@]} -gt 0 ]; then
  python3 - "$data/prefs.db" "${prefs[@]}" <<'PY'
import sqlite3
import sys

db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
           "WITHOUT ROWID")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, 0, ?)", (key, int(value)))
db.commit()
PY
fi

out=$("$game" --headless --fixed-dt 0.0166667 --data-dir "$data" --play "$script" 2>&1)
rc=$?
echo "$out" | tail -n 30
if [ "$rc" -ne 0 ] || ! grep -q "Playthrough succeeded" <<<"$out"; then
  echo "menus2-check: the playthrough did not succeed (exit $rc)"
  exit 1
fi
echo "menus2-check: ok"
