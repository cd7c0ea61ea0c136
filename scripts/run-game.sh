#!/usr/bin/env bash
# Runs the game: in a window when a display is there, otherwise headless, printing what happens.
set -euo pipefail
bin=$1
shift
exec "$bin" "$@"
