#!/usr/bin/env bash
# screenshot-check.sh SNEAKOUT PNG_STATS OUT.png: the demo scene in a window under Xvfb; its screenshot must
# show a scene (many colours, spread out), not a blank frame; the frame log (SNEAK_FRAME_LOG) has its header and a
# full line for each of the 20 frames, the scene's indices counted. Skipped (77) without xvfb-run.
set -uo pipefail
bin=$1
stats=$2
png=$3
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
log="${png%.png}-frames.tsv"
rm -f "$png" "$log"
SNEAK_FRAME_LOG="$log" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --scene Demo --fixed-dt 0.0166667 --frames 20 \
  --screenshot "$png" || { echo "sneakout failed"; exit 1; }
"$stats" "$png" 20 64 || exit 1
awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "lit_indices") col = i; ok = $1 == "frame" && col; fields = NF; next }
             { if (NF != fields || $1 != NR - 1) ok = 0; lit = $col }
             END { if (!ok || NR != 21 || lit <= 0) { print "bad frame log: " NR " lines"; exit 1 } }' "$log"
