#!/usr/bin/env bash
# run-game.sh BIN [ARGS...]: plays the game.
#  - With a display (DISPLAY or WAYLAND_DISPLAY set): opens the window, passing ARGS on.
#  - Without one: plays the headless playthrough of the house mode (content/playthroughs/house-finish.json, or
#    the demo's when there is none; SNEAK_PLAYTHROUGH names another) at a fixed frame time, printing each step,
#    and exits 0 when it succeeds.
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
exec "$bin" --headless --fixed-dt 0.0166667 --play "$script" "$@"
