"""What the level mode's room looks like: a wooden floor, papered walls with windows, a ceiling and its lamp, the
yard's grass and fence, lintels over the doorways, and models in place of the furniture's boxes.

As in the house, only what is drawn changes: every box keeps its collider and its static mesh (the navmesh bakes
from those) and is just no longer shown. The room's shell is written as content/models/levels/LevelRoom.gltf, its
ceiling as LevelCeiling.gltf (it casts no shadow, so the sun still lights the room), and the study's inner wall,
which only some levels have, as StudyWall.gltf under the level that has it."""

import os
import shutil

from house import visuals as hv
from house.building import DOOR_H, WALL_H, WALL_T
from house.scene import comp
from models import geom

# The room (x0, x1, z0, z1) and its yard to the north; the textures of each.
ROOM = (-6.0, 6.0, -5.0, 5.0)
YARD = (-6.0, 6.0, 5.0, 9.0)
FLOOR, WALLPAPER, OUTSIDE = "Wood", "WallpaperHall", "OuterWall"
# Windows (wall axis, wall at, centre along it, centre height, width, height), where the furniture leaves the
# walls free: one on each side, two on the long north wall the child faces at the start.
WINDOWS = [("z", 5.0, -2.6, 1.7, 1.5, 1.1), ("z", 5.0, 1.4, 1.7, 1.2, 1.1), ("z", -5.0, 4.4, 1.7, 1.4, 1.1),
           ("x", -6.0, -1.5, 1.7, 1.5, 1.1), ("x", 6.0, 2.2, 1.7, 1.4, 1.1)]
# The study's inner wall (the object the first of its boxes is, and where the door gap between them is).
STUDY_WALL = "StudyWallWest"
STUDY_GAP = (2.4, 3.2)
STUDY_Z = 1.0

# The furniture's boxes by name: (model, yaw, world offset from the box's centre).
PROPS = {
    "Bed": ("Bed", 0, (0, 0, 0)), "Desk": ("Desk", 0, (0, 0, 0)),
    # The computer's box is the screen's grip; the laptop stands on the desk under it.
    "Computer": ("Laptop", 180, (0, -0.22, 0)),
    "Counter": ("KitchenCounter", 0, (0, 0, 0)), "Shelf": ("RecorderShelf", 0, (0, 0, 0)),
    "ScrewDriver": ("Screwdriver", 90, (0, 0, 0)), "StudyDoorLeaf": ("Door80", 0, (0, 0, 0)),
}


def _inside(x, z):
    x0, x1, z0, z1 = ROOM
    return x0 < x < x1 and z0 < z < z1


def _wall_face(normal, centre):
    return WALLPAPER if _inside(centre[0] + normal[0] * 0.3, centre[2] + normal[2] * 0.3) else OUTSIDE


def _lintel(mesh, axis, at, centre, width):
    """The wall above a doorway (the walls leave a full-height gap; doors are DOOR_H tall)."""
    h = WALL_H - DOOR_H
    c = (centre, DOOR_H + h / 2, at) if axis == "z" else (at, DOOR_H + h / 2, centre)
    size = (width, h, WALL_T) if axis == "z" else (WALL_T, h, width)
    hv._tiled_box(mesh, OUTSIDE, c, size, faces_by=_wall_face)


def shell(s, by_name, folder, door_x, door_width):
    geometry = by_name["Geometry"][0]
    mesh = geom.Mesh(sorted(hv.TILE) + ["Frame", "Glass", "Sill"])
    for o in geometry.get("children", []):
        t = o.get("transform", {})
        if not any(c["type"] == "MeshFilter" for c in o["components"]):
            continue
        c, size, name = t.get("position", (0, 0, 0)), t.get("scale", (1, 1, 1)), o["name"]
        if name == "RoomFloor":
            hv._tiled_box(mesh, FLOOR, c, size, faces_by=lambda n, p: FLOOR)
        elif name == "YardFloor":
            hv._tiled_box(mesh, "Grass", c, size, faces_by=lambda n, p: "Grass")
        elif name.startswith("YardFence"):
            hv._tiled_box(mesh, "FenceBoards", c, size, faces_by=lambda n, p: "FenceBoards")
        elif name.startswith("Wall"):
            hv._tiled_box(mesh, OUTSIDE, c, size, faces_by=_wall_face)
        else:
            continue
        hv.hide(o)
    _lintel(mesh, "z", ROOM[3], door_x, door_width)
    for axis, at, along, y, w, h in WINDOWS:
        hv._window(mesh, axis, at, along, y, w, h)
    ceiling = geom.Mesh(["Plaster", "Roof"])
    x0, x1, z0, z1 = ROOM
    geom.box(ceiling, "Plaster", ((x0 + x1) / 2, WALL_H + 0.05, (z0 + z1) / 2), (x1 - x0, 0.1, z1 - z0),
             tile=hv.TILE["Plaster"], faces="y")
    geom.box(ceiling, "Roof", ((x0 + x1) / 2, WALL_H + 0.1, (z0 + z1) / 2), (x1 - x0 + 0.4, 0.1, z1 - z0 + 0.4),
             tile=hv.TILE["Roof"], faces="YxXzZ")
    hv._write_shell(mesh, "LevelRoom", folder)
    hv._write_shell(ceiling, "LevelCeiling", folder)
    s.obj("LevelRoom", geometry, comps=[hv.renderer("levels/LevelRoom")])
    s.obj("LevelCeiling", geometry, comps=[comp("MeshRenderer", model="levels/LevelCeiling", castShadows=False)])
    # The lamp hangs in the sunlight's way: it throws no shadow, which would read as a hole in the floor.
    s.obj("Lamp", geometry, pos=(0, WALL_H - 0.3, 0),
          comps=[comp("MeshRenderer", model="CeilingLamp", castShadows=False)])


def study_wall(s, by_name, folder):
    """The study's inner wall, both pieces and the lintel over its door, as one model under the first piece."""
    walls = by_name.get(STUDY_WALL, [])
    if not walls:
        return
    origin = walls[0]["transform"]["position"]
    mesh = geom.Mesh(sorted(hv.TILE))

    def local(c):
        return (c[0] - origin[0], c[1] - origin[1], c[2] - origin[2])

    x0, x1 = ROOM[0], ROOM[1]
    for a, b in ((x0, STUDY_GAP[0]), (STUDY_GAP[1], x1)):
        hv._tiled_box(mesh, WALLPAPER, local(((a + b) / 2, WALL_H / 2, STUDY_Z)), (b - a, WALL_H, WALL_T),
                      faces_by=lambda n, p: WALLPAPER)
    h = WALL_H - DOOR_H
    hv._tiled_box(mesh, WALLPAPER, local((sum(STUDY_GAP) / 2, DOOR_H + h / 2, STUDY_Z)),
                  (STUDY_GAP[1] - STUDY_GAP[0], h, WALL_T), faces_by=lambda n, p: WALLPAPER)
    hv._write_shell(mesh, "StudyWall", folder)
    for o in by_name.get(STUDY_WALL, []) + by_name.get("StudyWallEast", []):
        hv.hide(o)
    for o in walls:
        hv.attach(s, o, "levels/StudyWall", name="Model")


def props(s, by_name):
    for name, (model, yaw, offset) in PROPS.items():
        for o in by_name.get(name, []):
            hv.attach(s, o, model, yaw, offset)
            hv.hide(o)


def dress(s, content, door_x, door_width):
    """Dresses the level mode's scene `s` (a SceneFile) before it is written."""
    folder = os.path.join(content, "models", "levels")
    if os.path.isdir(folder):
        shutil.rmtree(folder)  # nothing of an older room lingers
    _, by_name = hv.index(s)
    shell(s, by_name, folder, door_x, door_width)
    study_wall(s, by_name, folder)
    props(s, by_name)
    for sun in by_name.get("Sun", []):
        for c in sun["components"]:
            if c["type"] == "Light":
                c["fields"].update(shadows="Soft", shadowStrength=0.7, shadowDistance=25)
    s.obj("SkyDome", pos=(0, -2, 0), comps=[hv.renderer("SkyDome", materials=["SkyDome"])])
