#!/usr/bin/env bash
# boot-ads-check.sh GAME PLAYTHROUGH: boots the game headless with a fresh data directory whose remote config
# turns the pause-button ad on (banners too, so the HUD asks for them as it would on a phone), plays
# PLAYTHROUGH, then reads the data directory's analytics.jsonl: the game start, the pause, and the revenue
# record of the interstitial the pause brought up, with its six parameters in the order the dashboards expect.
set -uo pipefail
game=$1
script=$2

data=$(mktemp -d "${TMPDIR:-/tmp}/sneakout-boot-ads.XXXXXX")
trap 'rm -rf "$data"' EXIT
cat >"$data/remote_config.json" <<'JSON'
{
  "Max_PauseButton_AD": true,
  "Max_Small_Banner_AD": true,
  "Max_Big_Banner_AD": true
}
JSON

out=$("$game" --headless --fixed-dt 0.0166667 --data-dir "$data" --play "$script" 2>&1)
rc=$?
echo "$out" | tail -n 40
if [ "$rc" -ne 0 ]; then
  echo "boot-ads-check: the game exited with $rc, expected 0"
  exit 1
fi
if ! grep -q "Playthrough succeeded" <<<"$out"; then
  echo "boot-ads-check: the playthrough did not report success"
  exit 1
fi

analytics="$data/analytics.jsonl"
if [ ! -s "$analytics" ]; then
  echo "boot-ads-check: $analytics is missing or empty"
  exit 1
fi

python3 - "$analytics" <<'PY'
import json
import sys

path = sys.argv[1]
events = []
with open(path, encoding="utf-8") as f:
    for number, line in enumerate(f, 1):
        line = line.strip()
        if not line:
            continue
        try:
            events.append(json.loads(line))
        except json.JSONDecodeError as error:
            sys.exit(f"boot-ads-check: line {number} of analytics.jsonl is not JSON: {error}")

names = [e.get("event") for e in events]
problems = []


def first(name, after=-1):
    for i, n in enumerate(names):
        if i > after and n == name:
            return i
    return None


start = first("Zem_Pibo_Game_Start")
paused = first("Zem_Pibo_Game_Paused")
if start is None:
    problems.append('no "Zem_Pibo_Game_Start" event')
if paused is None:
    problems.append('no "Zem_Pibo_Game_Paused" event')

expected = ["ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"]
impressions = [(i, e) for i, e in enumerate(events) if e.get("event") == "ad_impression"]
if not impressions:
    problems.append('no "ad_impression" event')
for i, e in impressions:
    keys = list(e.get("params", {}).keys())
    if keys != expected:
        problems.append(f"ad_impression on line {i + 1} has parameters {keys}, expected {expected}")
# The pause's interstitial must have paid after the pause was reported.
inter = [i for i, e in impressions if e.get("params", {}).get("ad_format") == "INTER"]
if not inter:
    problems.append('no "ad_impression" of an interstitial (ad_format "INTER")')
elif paused is not None and not any(i > paused for i in inter):
    problems.append("the interstitial's ad_impression came before Zem_Pibo_Game_Paused")

if problems:
    print("boot-ads-check: analytics.jsonl holds these events:", ", ".join(str(n) for n in names))
    for p in problems:
        print("boot-ads-check:", p)
    sys.exit(1)
print(f"boot-ads-check: {len(events)} events, start, pause and {len(inter)} interstitial impression(s) in order")
PY
