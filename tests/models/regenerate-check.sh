#!/usr/bin/env bash
# regenerate-check.sh PYTHON SOURCE_DIR OUT_DIR: runs the model generator into OUT_DIR and compares what it
# wrote with the committed content/models and content/textures, byte for byte (content/models/house, levels and
# classic are the scene generators').
set -euo pipefail
python=$1
src=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
"$python" "$src/scripts/make-models.py" --content "$out"
diff -r -x house -x levels -x classic "$src/content/models" "$out/models"
diff -r "$src/content/textures" "$out/textures"
echo "the generator gives the committed models and textures"
