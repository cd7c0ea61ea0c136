#!/usr/bin/env bash
# menu-check.sh GAME PLAYTHROUGH [options]: plays a main-menu playthrough from boot, headless, in a fresh data
# directory, and checks what the player's run left behind.
#   --coins N          start with N "PlayerCoins" in the preference store
#   --settings JSON    a settings.json for the data directory (the local ad network's fill, say)
#   --event NAME       analytics.jsonl must hold this event (repeatable)
#   --log TEXT         the game's output must hold this text (repeatable)
set -uo pipefail
source "$(dirname "$0")/check-lib.sh"
game=$1
script=$2
shift 2
coins=""
settings=""
events=()
logs=()
while [ $# -gt 0 ]; do
  case $1 in
    --coins) coins=$2; shift 2 ;;
    --settings) settings=$2; shift 2 ;;
    --event) events+=("$2"); shift 2 ;;
    --log) logs+=("$2"); shift 2 ;;
    *) echo "menu-check: unknown option $1"; exit 2 ;;
  esac
done

data=$(mktemp -d "${TMPDIR:-/tmp}/sneakout-menu.XXXXXX")
trap 'rm -rf "$data"' EXIT
if [ -n "$coins" ]; then
  seed_prefs "$data/prefs.db" "PlayerCoins=$coins"
fi
[ -n "$settings" ] && printf '%s\n' "$settings" >"$data/settings.json"

out=$("$game" --headless --fixed-dt 0.0166667 --data-dir "$data" --play "$script" 2>&1)
rc=$?
echo "$out" | tail -n 30
if [ "$rc" -ne 0 ] || ! grep -q "Playthrough succeeded" <<<"$out"; then
  echo "menu-check: the playthrough did not succeed (exit $rc)"
  exit 1
fi
status=0
for text in "${logs[@]}"; do
  if ! grep -qF -- "$text" <<<"$out"; then
    echo "menu-check: the game never said \"$text\""
    status=1
  fi
done
for name in "${events[@]}"; do
  if ! grep -qF "\"event\":\"$name\"" "$data/analytics.jsonl" 2>/dev/null &&
     ! grep -qF "\"event\": \"$name\"" "$data/analytics.jsonl" 2>/dev/null; then
    echo "menu-check: analytics.jsonl has no \"$name\"; it holds:"
    cat "$data/analytics.jsonl" 2>/dev/null | head -n 40
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "menu-check: ok"
exit $status
