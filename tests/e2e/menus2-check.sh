#!/usr/bin/env bash
# menus2-check.sh GAME PLAYTHROUGH [--pref KEY=INT]...: plays a secondary-menu playthrough from boot, headless,
# in a fresh data directory whose preference store starts with the given integers (a fixture such as
# "clearLevelsMode02=2"), and passes when the playthrough succeeds.
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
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
  seed_prefs "$data/prefs.db" "${prefs[@]}"
fi

out=$("$game" --headless --fixed-dt 0.0166667 --data-dir "$data" --play "$script" 2>&1)
rc=$?
echo "$out" | tail -n 30
if [ "$rc" -ne 0 ] || ! grep -q "Playthrough succeeded" <<<"$out"; then
  echo "menus2-check: the playthrough did not succeed (exit $rc)"
  exit 1
fi
echo "menus2-check: ok"
