"""What the classic courses' street looks like: asphalt with a dashed centre line, grass verges, concrete kerbs and
town houses with rows of windows, all in one model (content/models/classic/Street.gltf) drawn in place of the
environment's boxes, and a haze that fades the far end of the road into the sky. The mall's floor gets its tiles.

As in the house, only what is drawn changes: every box keeps its collider and its place; it is just no longer
shown."""

import os
import shutil

from house import visuals as hv
from house.scene import comp
from models import geom, textures
from models.gltf import Gltf

# Metres per texture repeat of each surface.
TILE = {"Asphalt": 4.0, "Grass": 3.0, "Concrete": 3.0, "FacadeBlue": 3.0, "FacadeBrick": 3.0, "Paint": 1.0,
        "Tiles": 1.2}
SKY_HORIZON = [0.78, 0.87, 0.96, 1]


def facade(wall, frame):
    """One storey and bay of a town house (3 m x 3 m): the wall, a window with its frame and a sill."""
    s = 128

    def px(x, y):
        grain = 0.93 + 0.08 * textures.value_noise(x, y, 8, 111, s) + 0.03 * textures.hash01(x, y, 112)
        # The window: 40% of the bay's width, from 30% to 75% of its height (y = 0 is the top of the storey).
        if 38 <= x < 90 and 30 <= y < 88:
            if x < 42 or x >= 86 or y < 34 or y >= 84 or 62 <= x < 66:
                return frame
            sky = 0.55 + 0.45 * (1 - (y - 34) / 50)
            return textures.mix((0.2, 0.3, 0.42), (0.55, 0.7, 0.85), sky * 0.8)
        if 34 <= x < 94 and 88 <= y < 94:
            return textures.shade(frame, 0.9)
        return textures.shade(wall, grain)
    return textures.png(s, s, px)


TEXTURES = {
    "Asphalt": textures.asphalt, "Grass": textures.grass, "Concrete": textures.concrete,
    "FacadeBlue": lambda: facade((0.55, 0.6, 0.72), (0.92, 0.92, 0.9)),
    "FacadeBrick": lambda: facade((0.7, 0.45, 0.36), (0.95, 0.93, 0.88)),
    "Tiles": lambda: textures.tiles((0.86, 0.84, 0.8), (0.78, 0.76, 0.72)),
}


def _box(mesh, slot, o):
    t = o["transform"]
    c, size = t["position"], t["scale"]
    hv._tiled_box(mesh, slot, c, size, faces_by=lambda n, p: slot)
    hv.hide(o)


def _write(mesh, name, folder):
    hv._mirror_x(mesh)
    g = Gltf(name)
    mats = {}
    for slot in mesh.used_slots():
        if slot == "Paint":
            mats[slot] = g.material("Paint", (0.95, 0.95, 0.9, 1), 0.7)
        elif slot == "Roof":
            mats[slot] = g.material("Roof", (0.35, 0.35, 0.38, 1), 0.9)
        else:
            mats[slot] = g.material(slot, (1, 1, 1, 1), 0.85, texture=(slot + ".png", TEXTURES[slot]()))
    g.node(name, mesh=g.mesh(mesh, name + "Mesh", mats), root=True)
    g.doc["extras"] = {"materialSlots": mesh.used_slots()}
    g.write(folder)


def _know_tiles():
    """The house's face builder reads its own table of tile sizes: the street's surfaces join it (those the house
    has already, asphalt, grass and concrete, keep the house's sizes)."""
    for k, v in TILE.items():
        hv.TILE.setdefault(k, v)


def dress_street(r, env, content):
    """Dresses the environment resource `r` (its root `env`) with the street's model."""
    _know_tiles()
    folder = os.path.join(content, "models", "classic")
    if os.path.isdir(folder):
        shutil.rmtree(folder)  # nothing of an older street lingers
    mesh = geom.Mesh(sorted(TILE) + ["Roof"])
    for o in env.get("children", []):
        name = o["name"]
        if name == "Road":
            _box(mesh, "Asphalt", o)
            top = o["transform"]["position"][1] + o["transform"]["scale"][1] / 2
            length = o["transform"]["scale"][2]
            z0 = o["transform"]["position"][2] - length / 2
            # The dashed centre line: 3 m of paint every 8 m, starting clear of the start line.
            z = 6.0
            while z + 3 < z0 + length:
                geom.box(mesh, "Paint", (0, top + 0.004, z + 1.5), (0.18, 0.004, 3.0), faces="Y")
                z += 8.0
        elif name.startswith("Grass"):
            _box(mesh, "Grass", o)
        elif name.startswith("Kerb") or name == "BackWall":
            _box(mesh, "Concrete", o)
        elif name.startswith("Building"):
            t = o["transform"]
            slot = "FacadeBlue" if name.endswith("W") else "FacadeBrick"
            # The buildings stand on the ground, so the facade's storeys (UVs from world height) start there.
            hv._tiled_box(mesh, slot, t["position"], t["scale"], faces_by=lambda n, p, s=slot: "Roof" if n[1] else s)
            hv.hide(o)
    _write(mesh, "Street", folder)
    r.obj("Street", env, comps=[comp("MeshRenderer", model="classic/Street")])


def dress_scene(s):
    """The haze down the road, in a course's scene."""
    s.obj("Haze", comps=[comp("Fog", color=SKY_HORIZON, mode="Linear", startDistance=70, endDistance=260)])


def dress_mall(s, hall, content):
    """The mall's floor tiles, as a model of its own beside the street's."""
    _know_tiles()
    folder = os.path.join(content, "models", "classic")
    mesh = geom.Mesh(["Tiles"])
    for o in hall.get("children", []):
        if o["name"] == "Floor":
            _box(mesh, "Tiles", o)
    _write(mesh, "MallFloor", folder)
    s.obj("MallFloor", hall, comps=[comp("MeshRenderer", model="classic/MallFloor")])
