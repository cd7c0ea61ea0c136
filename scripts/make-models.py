#!/usr/bin/env python3
"""Writes every model and texture of the game: the figures with their skeletons, skins, clips and material sets,
the props, doors and windows (glTF 2.0, a .gltf with its .bin and PNG textures, in content/models/) and the room
textures (PNG, in content/textures/). Deterministic: a rerun gives byte-identical files. Run it again after
changing scripts/models/ (python3 scripts/make-models.py) rather than editing the output; it checks every model
it wrote with scripts/models/validate.py.

The models, their clips and material sets are listed in content/README.md ("Models")."""

import argparse
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from models import figures, props, textures, validate  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
    ap.add_argument("--list", action="store_true", help="print each model's slots, sets and clips")
    args = ap.parse_args()
    models = os.path.join(args.content, "models")
    tex = os.path.join(args.content, "textures")
    # Start clean so that a model that is no longer made does not linger; models/house/ belongs to the house
    # generator (scripts/make-house.py writes the rooms' shell there).
    for folder in (models, tex):
        os.makedirs(folder, exist_ok=True)
        for entry in sorted(os.listdir(folder)):
            path = os.path.join(folder, entry)
            if os.path.isdir(path):
                if folder == models and entry == "house":
                    continue
                shutil.rmtree(path)
            else:
                os.remove(path)
    written = figures.make_all(models) + props.make_all(models)
    for name, make in sorted(textures.ROOM_TEXTURES.items()):
        with open(os.path.join(tex, name + ".png"), "wb") as f:
            f.write(make())
    names, errors = validate.check_folder(models)
    for e in errors:
        print(e, file=sys.stderr)
    if args.list:
        for w in written:
            print(w["name"], w.get("vertices"), "slots:", ",".join(w["slots"]),
                  "| sets:", ",".join(w.get("sets", [])), "| clips:", ",".join(w.get("clips", [])),
                  "| morphs:", ",".join(w.get("morphs", [])))
    print(f"make-models: {len(names)} models, {len(textures.ROOM_TEXTURES)} textures, {len(errors)} faults")
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
