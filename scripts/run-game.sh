#!/usr/bin/env bash
# run-game.sh BIN [ARGS...]: plays the game.
#  - With a display (DISPLAY or WAYLAND_DISPLAY set): opens the window, passing ARGS on.
#  - Without one: plays the headless playthrough of the house mode (content/playthroughs/house-finish.json, or
#    the demo's when there is none; SNEAK_PLAYTHROUGH names another) at a fixed frame time, printing each step,
#    and exits 0 when it succeeds. It starts where the game starts, at "First" (the splash with the ad manager
#    and the remote config, then the loader and the menu), so the run also writes analytics.jsonl to the data
#    directory. The demo's playthrough starts in its own scene.
set -euo pipefail
bin=$1
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
script="${SNEAK_PLAYTHROUGH:-$root/content/playthroughs/house-finish.json}"
[ -f "$script" ] || script="$root/content/playthroughs/Demo.json"
echo "run-game: no display here; playing $(basename "$script") headless"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
start=()
[ "$(basename "$script")" = Demo.json ] || start=(--scene First)
exec "$bin" --headless --fixed-dt 0.0166667 "${start[@]}" --play "$script" "$@"
