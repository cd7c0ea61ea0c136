#!/usr/bin/env bash
# levels-analytics-check.sh GAME PLAYTHROUGH: boots the game headless with a fresh data directory, plays the
# level mode's first playthrough and reads analytics.jsonl: each level's events carry the level being played,
# in the order the player met them.
set -uo pipefail
game=$1
script=$2

data=$(mktemp -d "${TMPDIR:-/tmp}/sneakout-levels.XXXXXX")
trap 'rm -rf "$data"' EXIT
out=$("$game" --headless --fixed-dt 0.0166667 --data-dir "$data" --play "$script" 2>&1)
rc=$?
echo "$out" | tail -n 20
if [ "$rc" -ne 0 ] || ! grep -q "Playthrough succeeded" <<<"$out"; then
  echo "levels-analytics-check: the playthrough did not succeed (exit $rc)"
  exit 1
fi
got=$(grep -o '"Pibo_Level_[^"]*"' "$data/analytics.jsonl" | tr -d '"' | tr '\n' ' ')
want="Pibo_Level_0_Start Pibo_Level_0_Complete Pibo_Level_1_Next Pibo_Level_1_Start Pibo_Level_1_Complete \
Pibo_Level_2_Next Pibo_Level_2_Start Pibo_Level_2_Paused Pibo_Level_2_Resume Pibo_Level_2_Failed Pibo_Level_2_Home "
if [ "$got" != "$want" ]; then
  echo "levels-analytics-check: level events were: $got"
  echo "levels-analytics-check: expected:         $want"
  exit 1
fi
echo "levels-analytics-check: the level events are right"
