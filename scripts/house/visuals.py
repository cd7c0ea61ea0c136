"""What the house looks like: the glTF models in place of the boxes, capsules and cylinders the level is built
from, the textured shell of the rooms (floors, wallpapers, ceilings, windows, the roof), door frames, and the
lights of each room.

Only what is drawn changes: every box keeps its collider and its static mesh (the navmesh bakes from those), the
box is just no longer shown; the models carry no colliders. `dress` runs on the finished scene, finds the objects
by name and adds a child "Model" under each (with the inverse of the box's scale, so the model keeps its own
size in metres). The shell is written as content/models/house/HouseShell.gltf.

The scene uses the model renderers only once the committed engine registers them (see scene.engine_registers);
until then the house keeps its boxes."""

import json
import os
import shutil
import subprocess
import sys

from .scene import comp, engine_registers, write_asset

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from models import geom, textures  # noqa: E402
from models.gltf import Gltf  # noqa: E402

WALL_H = 3.0
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def renderer(model, skinned=False, materials=None):
    """The component that draws a model from content/models (`model` is its name there, "house/..." for the
    shell): a figure with a skeleton is built whole (its bones become objects the animator moves), a prop draws
    its mesh."""
    if skinned:
        return comp("ModelInstance", model=model)
    fields = {"model": model}
    if materials:
        fields["materials"] = materials
    return comp("MeshRenderer", **fields)


# ---------------------------------------------------------------------------------------------------------------
# Finding and hiding


def walk(objects, path=""):
    for o in objects:
        p = path + "/" + o["name"] if path else o["name"]
        yield p, o
        yield from walk(o.get("children", []), p)


def index(s):
    by_path, by_name = {}, {}
    for p, o in walk(s.objects):
        by_path[p] = o
        by_name.setdefault(o["name"], []).append(o)
    return by_path, by_name


def hide(o):
    """Stops drawing the object's own box: an object with a MeshRenderer is drawn only through it, and this one
    draws the empty model "Nothing". The box stays what it was for everything else: its collider, its static
    mesh (the navmesh) and its place on screen for the playthroughs, which look for it where its model stands."""
    if any(c["type"] == "MeshFilter" for c in o["components"]) and \
            not any(c["type"] == "MeshRenderer" for c in o["components"]):
        o["components"].append(comp("MeshRenderer", model="Nothing"))


def scale_of(o):
    return tuple(o.get("transform", {}).get("scale", (1, 1, 1)))


def attach(s, o, model, yaw=0, offset=(0, 0, 0), skinned=False, name="Model", materials=None, rot=None):
    """A child drawing `model` at the box's centre (moved by `offset` metres in world axes), turned by `yaw`
    degrees (a multiple of 90, so the box's scale undoes cleanly), at the model's own size."""
    sx, sy, sz = scale_of(o)
    if yaw % 180 == 0:
        inv = (1 / sx, 1 / sy, 1 / sz)
    else:
        inv = (1 / sz, 1 / sy, 1 / sx)
    pos = (offset[0] / sx, offset[1] / sy, offset[2] / sz)
    return s.obj(name, o, pos=pos, rot=rot or ((0, yaw, 0) if yaw else None), scale=inv, layer=o.get("layer"),
                 comps=[renderer(model, skinned, materials)])


# ---------------------------------------------------------------------------------------------------------------
# The shell: floors, walls, ceilings, windows and the roof, textured by the room each face looks into.

ROOMS = [  # name, x0, x1, z0, z1, floor texture, wall texture
    ("kids", -10, -4, 2, 8, "CarpetBlue", "WallpaperKids"),
    ("living", -10, -4, -8, 2, "Wood", "WallpaperLiving"),
    ("hall", -4, 2, -8, 8, "Wood", "WallpaperHall"),
    ("kitchen", 2, 10, 2, 8, "Tiles", "KitchenWall"),
    ("garage", 2, 10, -8, 2, "Concrete", "Concrete"),
]
FLOORS = {"GardenFloor": "Grass", "SideYardFloor": "Grass", "LawnSouthFloor": "Grass", "LawnStreetFloor": "Grass",
          "LawnWestFloor": "Grass", "LawnNorthFloor": "Grass", "FrontYardFloor": "Paving", "StreetFloor": "Asphalt", "Porch": "Paving"}
TILE = {"CarpetBlue": 1.5, "Wood": 2.0, "Tiles": 1.2, "Concrete": 3.0, "Grass": 3.0, "Paving": 2.0, "Asphalt": 4.0,
        "WallpaperKids": 1.5, "WallpaperLiving": 1.5, "WallpaperHall": 2.0, "KitchenWall": 1.2, "OuterWall": 3.0,
        "FenceBoards": 1.6, "Plaster": 3.0, "Roof": 2.0}
# Windows: (wall, along, centre height, width, height); each shows on both faces of the wall.
WINDOWS = [("z", 8, -6.6, 1.7, 1.3, 1.0), ("z", 8, 4.0, 1.8, 1.4, 0.9), ("z", 8, 8.2, 1.8, 1.0, 0.9),
           ("x", -10, 4.6, 1.7, 1.3, 1.0), ("x", -10, -5.0, 1.4, 1.3, 1.1), ("z", -8, -7.0, 1.6, 1.5, 1.1),
           ("z", -8, -3.0, 1.7, 0.8, 0.9), ("x", 10, -5.6, 1.8, 1.2, 0.8), ("z", 8, -1.0, 1.8, 0.9, 0.9)]


def room_at(x, y, z):
    if 0 <= y <= WALL_H:
        for r in ROOMS:
            if r[1] < x < r[2] and r[3] < z < r[4]:
                return r
    return None


def shell(s, by_name, folder):
    """The textured shell of the whole house in one model, and the boxes it replaces hidden."""
    tex_names = sorted(set(list(TILE)))
    mesh = geom.Mesh(tex_names + ["Frame", "Glass", "Sill"])
    geometry = by_name["Geometry"][0]
    for o in geometry.get("children", []):
        t = o.get("transform", {})
        if "rotation" in t or not any(c["type"] == "MeshFilter" for c in o["components"]):
            continue
        c, size = t.get("position", (0, 0, 0)), t.get("scale", (1, 1, 1))
        name = o["name"]
        if name.endswith("Floor") or name in FLOORS:
            room = next((r for r in ROOMS if name.lower().startswith(_room_word(r[0]))), None)
            texture = room[5] if room else FLOORS.get(name, "Paving")
            _tiled_box(mesh, texture, c, size, faces_by=lambda n, p, tx=texture: tx)
        elif name.startswith(("Fence", "Kerb")):
            texture = "FenceBoards" if name.startswith("Fence") else "Concrete"
            _tiled_box(mesh, texture, c, size, faces_by=lambda n, p, tx=texture: tx)
        elif name.startswith("Wall"):
            _tiled_box(mesh, "OuterWall", c, size, faces_by=_wall_face)
        elif name == "GarageRollerDoor":
            continue  # drawn by its own model
        else:
            continue
        hide(o)
    # The porch slab is a prop box but part of the ground.
    for o in by_name.get("Porch", []):
        t = o["transform"]
        _tiled_box(mesh, "Paving", t["position"], t["scale"], faces_by=lambda n, p: "Paving")
        hide(o)
    for axis, at, along, y, w, hgt in WINDOWS:
        _window(mesh, axis, at, along, y, w, hgt)
    # Ceilings over every room, drawn from below, and the roof over the whole house: a model of their own that
    # casts no shadow, so the sun still lights the rooms (a lamp for every room costs the window too much).
    roof = geom.Mesh(["Plaster", "Roof"])
    for r in ROOMS:
        _, x0, x1, z0, z1 = r[:5]
        geom.box(roof, "Plaster", ((x0 + x1) / 2, WALL_H + 0.05, (z0 + z1) / 2), (x1 - x0, 0.1, z1 - z0),
                 tile=TILE["Plaster"], faces="y")
    geom.prism(roof, "Roof", [(-8.6, WALL_H + 0.1), (8.6, WALL_H + 0.1), (0, WALL_H + 2.6)], 20.8,
               center=(0, 0, 0), rot=(0, 90, 0))
    geom.box(roof, "Roof", (0, WALL_H + 0.1, 0), (20.8, 0.12, 17.2), faces="xXzZ")
    if os.path.isdir(folder):
        shutil.rmtree(folder)  # nothing of an older shell lingers
    _write_shell(roof, "HouseRoof", folder)
    _write_shell(mesh, "HouseShell", folder)
    s.obj("HouseShell", geometry, comps=[renderer("house/HouseShell")])
    s.obj("HouseRoof", geometry, comps=[comp("MeshRenderer", model="house/HouseRoof", castShadows=False)])


def _write_shell(mesh, name, folder):

    _mirror_x(mesh)
    g = Gltf(name)
    mats = {}
    for slot in mesh.used_slots():
        if slot == "Frame":
            mats[slot] = g.material("Frame", (0.95, 0.94, 0.9, 1), 0.6)
        elif slot == "Sill":
            mats[slot] = g.material("Sill", (0.85, 0.84, 0.8, 1), 0.6)
        elif slot == "Glass":
            mats[slot] = g.material("Glass", (0.55, 0.72, 0.88, 1), 0.05, emissive=(0.3, 0.38, 0.46))
        else:
            png = ROOF_PNG() if slot == "Roof" else textures.ROOM_TEXTURES[slot]()
            mats[slot] = g.material(slot, (1, 1, 1, 1), 0.85, texture=(slot + ".png", png))
    g.node(name, mesh=g.mesh(mesh, name + "Mesh", mats), root=True)
    g.doc["extras"] = {"materialSlots": mesh.used_slots()}
    g.write(folder)


def _mirror_x(mesh):
    """The shell is laid out in the house's coordinates; glTF's frame is the engine's mirrored in X (the loader
    mirrors it back), so the file gets x negated and every triangle wound the other way."""
    for d in mesh.data.values():
        d["pos"] = [(-p[0], p[1], p[2]) for p in d["pos"]]
        d["nrm"] = [(-n[0], n[1], n[2]) for n in d["nrm"]]
        idx = d["idx"]
        for i in range(0, len(idx), 3):
            idx[i + 1], idx[i + 2] = idx[i + 2], idx[i + 1]


def ROOF_PNG():
    """Roof tiles: rows of rounded terracotta tiles."""
    def px(x, y):
        row = y // 16
        off = 8 if row % 2 else 0
        u = ((x + off) % 16) / 16
        v = (y % 16) / 16
        edge = 0.75 + 0.25 * (1 - abs(u - 0.5) * 2) ** 0.5
        c = textures.shade((0.72, 0.3, 0.2), edge * (0.8 + 0.25 * v))
        return textures.shade(c, 0.9 + 0.15 * textures.hash01((x + off) // 16, row, 7))
    return textures.png(128, 128, px)


def _room_word(room):
    return {"kids": "kidsroom", "living": "livingroom", "hall": "hall", "kitchen": "kitchen",
            "garage": "garage"}[room]


def _wall_face(normal, centre):
    r = room_at(centre[0] + normal[0] * 0.3, centre[1], centre[2] + normal[2] * 0.3)
    return r[6] if r else "OuterWall"


def _tiled_box(mesh, default, c, size, faces_by):
    """A box whose six faces each take the texture `faces_by(normal, face centre)` gives, tiled in metres."""
    hx, hy, hz = (v / 2 for v in size)
    for key, n, off in (("X", (1, 0, 0), (hx, 0, 0)), ("x", (-1, 0, 0), (-hx, 0, 0)), ("Y", (0, 1, 0), (0, hy, 0)),
                        ("y", (0, -1, 0), (0, -hy, 0)), ("Z", (0, 0, 1), (0, 0, hz)), ("z", (0, 0, -1), (0, 0, -hz))):
        centre = (c[0] + off[0], c[1] + off[1], c[2] + off[2])
        tex = faces_by(n, centre) or default
        _world_face(mesh, tex, c, size, key)


def _world_face(mesh, tex, c, size, key):
    """One face with UVs from world coordinates, so textures line up across neighbouring boxes."""
    hx, hy, hz = (v / 2 for v in size)
    tile = TILE[tex]
    x0, x1, y0, y1, z0, z1 = c[0] - hx, c[0] + hx, c[1] - hy, c[1] + hy, c[2] - hz, c[2] + hz
    if key in "Xx":
        x = x1 if key == "X" else x0
        quad = [(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)]
        uv = [(-p[2] if key == "X" else p[2], -p[1]) for p in quad]
        n = (1 if key == "X" else -1, 0, 0)
    elif key in "Yy":
        y = y1 if key == "Y" else y0
        quad = [(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)]
        uv = [(p[0], p[2]) for p in quad]
        n = (0, 1 if key == "Y" else -1, 0)
    else:
        z = z1 if key == "Z" else z0
        quad = [(x0, y0, z), (x1, y0, z), (x1, y1, z), (x0, y1, z)]
        uv = [(p[0] if key == "Z" else -p[0], -p[1]) for p in quad]
        n = (0, 0, 1 if key == "Z" else -1)
    verts = [(p, n, (u / tile, v / tile)) for p, (u, v) in zip(quad, uv)]
    # Wind each quad so that it faces along its normal.
    e1 = [quad[1][i] - quad[0][i] for i in range(3)]
    e2 = [quad[2][i] - quad[0][i] for i in range(3)]
    cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
    tris = [(0, 1, 2), (0, 2, 3)] if sum(cr[i] * n[i] for i in range(3)) > 0 else [(0, 2, 1), (0, 3, 2)]
    mesh.add(tex, verts, tris)


def _window(mesh, axis, at, along, y, w, h):
    """A window on both faces of the wall at `at` (axis "z": the wall runs along X at z = at; "x": along Z at
    x = at): frame, cross bars, glass and a sill, standing just proud of the wall."""
    t = 0.07
    for side in (1, -1):
        d = 0.1 + 0.012  # half the wall's thickness, and a little
        if axis == "z":
            def place(dx, dy, size, depth_off, slot):
                geom.box(mesh, slot, (along + dx, y + dy, at + side * (d + depth_off)), size)
            sz = lambda a, b, c: (a, b, c)  # noqa: E731
        else:
            def place(dx, dy, size, depth_off, slot):
                geom.box(mesh, slot, (at + side * (d + depth_off), y + dy, along + dx), (size[2], size[1], size[0]))
            sz = lambda a, b, c: (a, b, c)  # noqa: E731
        place(0, 0, sz(w, h, 0.01), 0.0, "Glass")
        for k in (1, -1):
            place(k * (w / 2 + t / 2), 0, sz(t, h + 2 * t, 0.04), 0.015, "Frame")
            place(0, k * (h / 2 + t / 2), sz(w + 2 * t, t, 0.04), 0.015, "Frame")
        place(0, 0, sz(0.04, h, 0.03), 0.01, "Frame")
        place(0, 0, sz(w, 0.04, 0.03), 0.01, "Frame")
        place(0, -h / 2 - t - 0.02, sz(w + 2 * t + 0.12, 0.05, 0.12), 0.05, "Sill")


# ---------------------------------------------------------------------------------------------------------------
# Props and people

# name: (model, yaw, world offset)
PROPS = {
    "Bed": ("Bed", 0, (0, 0, 0)), "Desk": ("Desk", 0, (0, 0, 0)), "Laptop": ("Laptop", 0, (0, 0, 0)),
    "Padlock": ("Padlock", -90, (0, 0, 0)), "RecorderShelf": ("RecorderShelf", 90, (0, 0, 0)),
    "Recorder": ("Recorder", 90, (0, 0, 0)), "TV": ("TV", 90, (0, 0, 0)), "TVStand": ("TVStand", 90, (0, 0, 0)),
    "Sofa": ("Sofa", -90, (0, 0, 0)), "Plants": ("Plants", 0, (0, 0, 0)),
    "KitchenCounter": ("KitchenCounter", 180, (0, 0, 0)), "Sink": None,
    "Workbench": ("Workbench", -90, (0, 0, 0)), "Hedge": ("Hedge", 0, (0, 0, 0)),
    "DogKennel": ("Kennel", -90, (0, 0, 0)), "Doorbell": ("Doorbell", 0, (0, 0, 0)), "Phone": ("Phone", 90, (0, 0, 0)),
    "Pinboard": ("Pinboard", -90, (0, 0, 0)), "PinNote": ("Note", -90, (0, 0, 0)),
    "PasswordNote": ("Note", -90, (0, 0, 0)), "ControlPanel": ("ControlPanel", -90, (0, 0, 0)),
    "HallCupboardFlap": ("CupboardFlap", -90, (0, 0, 0)), "Wallet": ("Wallet", 0, (0, 0, 0)),
    "WaterCan": ("WateringCan", 0, (0, 0, 0)), "DogFoodBowl": ("Bowl", 0, (0, 0, 0)),
    # The pick-ups: their boxes are 0.3 x 0.12 x 0.3 grips; the models lie on the same surface.
    "NotepadKidsRoom": ("Notepad", 20, (0, 0, 0)), "Cassette": ("Cassette", 0, (0, 0, 0)),
    "Piler": ("Pliers", 0, (0, 0, 0)), "Screwdriver": ("Screwdriver", 0, (0, 0, 0)),
    "DogFood": ("DogFood", 0, (0, 0.07, 0)),
}
# A door leaf's model by the leaf's width; its handle is at the model's +X end.
DOOR_MODELS = {0.8: "Door80", 1.4: "Door140", 1.6: "Door160"}

PEOPLE = {  # the figure's model and the material set it wears
    "Father": ("Father", None), "Mother": ("Mother", None), "PizzaBoy": ("PizzaBoy", None),
    "FatherCarWash": ("Father", None), "FatherTrash": ("Father", None), "MotherCarWash": ("Mother", None),
    "MotherTrash": ("Mother", None), "FatherStandIn": ("Father", None),
}


def dress_props(s, by_name):
    for name, spec in PROPS.items():
        for o in by_name.get(name, []):
            if spec is None:
                hide(o)
                continue
            model, yaw, offset = spec
            if yaw % 90:
                # Not a quarter turn: the model goes beside the box, not under its scale.
                _beside(s, o, model, yaw, offset)
            else:
                attach(s, o, model, yaw, offset)
            hide(o)


def _beside(s, o, model, yaw, offset):
    sx, sy, sz = scale_of(o)
    attach_o = s.obj("Model", o, pos=(offset[0] / sx, offset[1] / sy, offset[2] / sz), scale=(1 / sx, 1 / sy, 1 / sz),
                     layer=o.get("layer"))
    s.obj("Turned", attach_o, rot=(0, yaw, 0), layer=o.get("layer"), comps=[renderer(model)])


def dress_doors(s, by_name):
    doors = by_name["Doors"][0]
    geometry = by_name["Geometry"][0]
    for o in doors.get("children", []):
        sim = next((c for c in o["components"] if c["type"] == "SimpleDoubleAnimationObj"), None)
        if sim is None or o["name"] == "HallCupboardFlap":
            continue
        sx, sy, sz = scale_of(o)
        along_z = sz > sx
        width = round(max(sx, sz), 2)
        model = "Gate160" if o["name"] == "GardenGate" else DOOR_MODELS[width]
        start, end = sim["fields"]["startPosition"], sim["fields"]["endPosition"]
        # The hinge is where the open leaf stands: the handle goes to the other end. The model's handle is at
        # its glTF +X, which is the object's -X once loaded (the loader mirrors X).
        if along_z:
            hinge_high = end[2] > start[2]
            yaw = -90 if hinge_high else 90  # the handle (local -X) to world -Z (hinge high) or +Z
        else:
            hinge_high = end[0] > start[0]
            yaw = 0 if hinge_high else 180
        attach(s, o, model, yaw)
        hide(o)
        # One frame round each doorway (the living room's double door shares one); the gate has none.
        if o["name"] in ("GardenGate", "LivingRoomDoorRight"):
            continue
        p, frame_width = list(start), width
        if o["name"] == "LivingRoomDoorLeft":
            p[2], frame_width = p[2] + width / 2, 2 * width
        frame_yaw = 90 if along_z else 0
        s.obj("Frame" + o["name"], geometry, pos=(p[0], 0, p[2]), rot=(0, frame_yaw, 0) if frame_yaw else None,
              comps=[renderer("DoorFrame%d" % round(frame_width * 100))])


def dress_car(s, by_name):
    for car in by_name.get("Car", []):
        for part in car.get("children", []):
            if part["name"] in ("CarBody", "CarTop"):
                hide(part)
        s.obj("Model", car, pos=(6.0, 0.0, -3.5), layer="Obstruction", comps=[renderer("Car")])
    for o in by_name.get("ChainLinks", []):
        for link in o.get("children", []):
            attach(s, link, "ChainLink", -90)
            hide(link)


def dress_people(s, by_path, by_name):
    for name, (model, _set) in PEOPLE.items():
        for o in by_name.get(name, []):
            body = next((c for c in o.get("children", []) if c["name"] == "Body"), None)
            if body is None:
                continue
            sx, sy, sz = scale_of(body)
            h = body.get("transform", {}).get("position", (0, 0, 0))[1]
            s.obj("Model", body, pos=(0, -h / sy, 0), scale=(1 / sx, 1 / sy, 1 / sz), layer=body.get("layer"),
                  comps=[renderer(model, skinned=True)])
            hide(body)
            # A figure with its head beside the body (the cutscene's stand-in) wears the model's head instead.
            for part in o.get("children", []):
                if part["name"] == "Head":
                    hide(part)
    # The child: the boy and the girl of the main menu's choice (their primitive figures make way for the
    # models; the selection shows one of them).
    for player in by_name.get("Player", []):
        for fig in ("Boy", "Girl"):
            root = next((c for c in player.get("children", []) if c["name"] == fig), None)
            body = next((c for c in (root or {}).get("children", []) if c["name"] == "Body"), None)
            if body is None or any(c["name"] == "Model" for c in body.get("children", [])):
                continue  # built with its model already (scripts/menu/figures.py)
            for part in body.get("children", []):
                hide(part)
            s.obj("Model", body, layer=player.get("layer"), comps=[renderer(fig, skinned=True)])
    for player in by_name.get("Player", []):
        for part in player.get("children", []):
            if part["name"] in ("Body", "Cap"):
                hide(part)
        body = next((c for c in player.get("children", []) if c["name"] == "Body"), None)
        if body:
            sx, sy, sz = scale_of(body)
            h = body.get("transform", {}).get("position", (0, 0, 0))[1]
            s.obj("Boy", body, pos=(0, -h / sy, 0), scale=(1 / sx, 1 / sy, 1 / sz), layer="Player",
                  comps=[renderer("Boy", skinned=True)])
    # The dogs stand on the ground by the kennel, looking towards the garden.
    for dogs in by_name.get("Dogs", []):
        body = next((c for c in dogs.get("children", []) if c["name"] == "Body"), None)
        if body is None:
            continue
        for dog, model, yaw in (("Dog1", "Dog1", -60), ("Dog2", "Dog2", -20)):
            d = next((c for c in body.get("children", []) if c["name"] == dog), None)
            if d is None:
                continue
            p = d["transform"]["position"]
            s.obj(dog + "Model", body, pos=(p[0], 0, p[2]), rot=(0, yaw, 0), layer="Dog",
                  comps=[renderer(model, skinned=True)])
            hide(d)


# ---------------------------------------------------------------------------------------------------------------
# Lights, fog and the sky

# A lamp under each room's ceiling (the ceilings and the roof keep the sun out); the hall is long and gets two.
ROOM_LAMPS = [("KidsRoomLamp", (-7.0, 2.7, 5.0), [1.0, 0.93, 0.8, 1]), ("LivingRoomLamp", (-7.0, 2.7, -3.0),
                                                                        [1.0, 0.9, 0.75, 1]),
              ("HallLampNorth", (-1.0, 2.7, 4.0), [1.0, 0.95, 0.85, 1]), ("HallLampSouth", (-1.0, 2.7, -4.0),
                                                                         [1.0, 0.95, 0.85, 1]),
              ("KitchenLamp", (6.0, 2.7, 5.0), [0.95, 0.97, 1.0, 1]), ("GarageLamp", (6.0, 2.7, -3.0),
                                                                      [0.9, 0.95, 1.0, 1])]
SKY_HORIZON = [0.78, 0.87, 0.96, 1]


def lights(s, by_name):
    """The sun casts the shadows, each room has its lamp, the garden and the street fade into a light haze, and
    a dome of sky stands round the whole level."""
    for sun in by_name.get("Sun", []):
        for c in sun["components"]:
            if c["type"] == "Light":
                c["fields"].update(shadows="Soft", shadowStrength=0.75, shadowDistance=35)
    # Each room's lamp glows under the ceiling. Their point lights are left out: with any point light on, the
    # window's software renderer takes two to three times as long a frame; the sun (through the roof, which
    # casts no shadow) and the ambient light light the rooms, the walls' shadows fall across them.
    lamps = s.obj("Lamps")
    for name, at, color in ROOM_LAMPS:
        lamp = s.obj(name, lamps, pos=at)
        s.obj("Shade", lamp, pos=(0, 0.22, 0), comps=[renderer("CeilingLamp")])
    s.obj("Haze", comps=[comp("Fog", color=SKY_HORIZON, mode="Linear", startDistance=22, endDistance=150)])
    s.obj("SkyDome", pos=(5, -2, -5), comps=[renderer("SkyDome", materials=["SkyDome"])])
    write_asset("SkyDome", "Material", {"baseColorTexture": "Sky", "unlit": True, "doubleSided": True})


# ---------------------------------------------------------------------------------------------------------------
# Animation: the people's controllers play their models' clips

# For each controller the figures use: the state -> the model's clip (a blend's children in threshold order).
STATE_CLIPS = {
    "Father": {"Watching TV Blend": ["WatchTV", "WatchTVLean"], "Idle": "Idle", "Walking": "Walk",
               "Running": "Run", "Yelling": "Yell", "Watering": "Watering"},
    "Mother": {"Washing": "Washing", "Idle": "Idle", "Walking": "Walk", "Running": "Run", "Yelling": "Yell"},
    "Walker": {"sit": "Sit", "Idle": "Idle", "walk": "Walk", "Point": "Point"},
}
# The avatar that finds a model's bones below the figure's "Body/Model" (where its ModelInstance is).
BODY_AVATAR = "BodyModel"


# The parents' handlers say walking or running for a whole leg of an errand and look again only once a second;
# the figure itself stands idle the moment it stops (the "Speed" its AnimatorLocomotion measures) and walks or
# runs again only once it moves, so no parent treads on the spot at the end of a walk or while he stands at the
# pet door watching the child.
STAND_WHEN_STILL = ("Father", "Mother")
MOVING_STATES = ("Walking", "Running")


def stand_when_still(ctl):
    ctl["parameters"].append({"name": "Speed", "type": "Float", "default": 0})
    moving = {"parameter": "Speed", "mode": "Greater", "threshold": 0.3}
    for layer in ctl["layers"]:
        for transition in layer.get("anyState", []) + [t for s in layer["states"] for t in s.get("transitions", [])]:
            if transition["to"] in MOVING_STATES:
                transition["conditions"].append(dict(moving))
        for state in layer["states"]:
            if state["name"] in MOVING_STATES:
                state["transitions"] = [{"to": "Idle", "duration": 0.15, "conditions": [
                    {"parameter": "Speed", "mode": "Less", "threshold": 0.2}]}] + state.get("transitions", [])


def model_controller(content, base, model):
    """Writes the controller "<model><base>" ("FatherWalker"): `base`'s parameters and transitions, its states
    playing the model's clips instead of moving the old body; returns its name."""
    with open(os.path.join(content, "animators", base + ".json"), encoding="utf-8") as f:
        ctl = json.load(f)
    clips = STATE_CLIPS[base]
    for layer in ctl["layers"]:
        for state in layer["states"]:
            state.pop("pose", None)
            want = clips.get(state["name"])
            if isinstance(want, list) and "blend" in state:
                for k, child in enumerate(state["blend"]["children"]):
                    child.pop("pose", None)
                    child["clip"] = f"{model}@{want[k % len(want)]}"
            elif want:
                state.pop("blend", None)
                state["clip"] = f"{model}@{want}"
    if base in STAND_WHEN_STILL:
        stand_when_still(ctl)
    name = model + "Model" if base == model else model + base
    with open(os.path.join(content, "animators", name + ".json"), "w", encoding="utf-8") as f:
        json.dump(ctl, f, indent=2)
        f.write("\n")
    return name


def dog_controller(model):
    """A dog: idle; barking while the `DogHandler` says "Barking" (the child came near without food); once "Fed",
    eating for four bites of its clip, then calm for good. The dogs stay by their kennel, so they never walk."""
    def state(name, clip, transitions):
        return {"name": name, "clip": f"{model}@{clip}", "transitions": transitions}

    def when(to, parameter, mode, duration=0.15):
        return {"to": to, "duration": duration, "conditions": [{"parameter": parameter, "mode": mode}]}

    return {"parameters": [{"name": "Barking", "type": "Bool", "default": False},
                           {"name": "Fed", "type": "Bool", "default": False}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
                state("Idle", "Idle", [when("Eat", "Fed", "If"), when("Bark", "Barking", "If", 0.1)]),
                state("Bark", "Bark", [when("Eat", "Fed", "If"), when("Idle", "Barking", "IfNot", 0.2)]),
                state("Eat", "Eat", [{"to": "Calm", "duration": 0.3, "exitTime": 4.0, "conditions": []}]),
                state("Calm", "Idle", [])]}]}


def animate(s, by_name, content):
    os.makedirs(os.path.join(content, "animators", "avatars"), exist_ok=True)
    with open(os.path.join(content, "animators", "avatars", BODY_AVATAR + ".json"), "w", encoding="utf-8") as f:
        json.dump({"root": "Body/Model"}, f, indent=2)
        f.write("\n")
    for name, (model, _set) in PEOPLE.items():
        for o in by_name.get(name, []):
            for c in o["components"]:
                if c["type"] == "Animator":
                    base = c["fields"]["runtimeAnimatorController"]
                    if base in STATE_CLIPS:
                        c["fields"]["runtimeAnimatorController"] = model_controller(content, base, model)
                        c["fields"]["avatar"] = BODY_AVATAR
                        if base in STAND_WHEN_STILL and engine_registers("AnimatorLocomotion"):
                            o["components"].append(comp("AnimatorLocomotion", damping=0.05))
                        break
    # The dogs breathe and wag their tails; the pizza boy holds his box at the waist. (The child's models are
    # moved by the child's own animator, which walks and runs them as it goes.)
    for model, clip in (("Dog1", "Idle"), ("Dog2", "Idle"), ("PizzaBoy", "Carry")):
        # Should they ever be moved (carried by a timeline, led along), they walk while they go.
        ctl = {"parameters": [{"name": "Speed", "type": "Float", "default": 0}],
               "layers": [{"name": "Base Layer", "defaultState": clip, "states": [
                   {"name": clip, "clip": f"{model}@{clip}", "transitions": [{"to": "Walk", "duration": 0.15,
                    "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.15}]}]},
                   {"name": "Walk", "clip": f"{model}@Walk", "speedParameter": "Speed", "transitions": [
                       {"to": clip, "duration": 0.2,
                        "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]}]}]}
        if model.startswith("Dog"):
            ctl = dog_controller(model)
        with open(os.path.join(content, "animators", model + clip + ".json"), "w", encoding="utf-8") as f:
            json.dump(ctl, f, indent=2)
            f.write("\n")
        for o in by_name.get(model + "Model", []) + by_name.get(model, []) + by_name.get("Model", []):
            if any(c["type"] == "ModelInstance" and c["fields"]["model"] == model for c in o["components"]) and \
                    not any(c["type"] == "Animator" for c in o["components"]):
                o["components"].append(comp("Animator", runtimeAnimatorController=model + clip))
                # (Not the dogs: their clips sway the model itself, which would read as walking.)
                if engine_registers("AnimatorLocomotion") and not model.startswith("Dog"):
                    o["components"].append(comp("AnimatorLocomotion", damping=0.2))


def remove_outputs(content):
    """Everything `dress` writes besides the scene, so that an undressed house leaves none of it behind."""
    shutil.rmtree(os.path.join(content, "models", "house"), ignore_errors=True)
    files = [os.path.join("assets", "SkyDome.json"), os.path.join("animators", "avatars", BODY_AVATAR + ".json")]
    files += [os.path.join("animators", n + ".json") for n in
              ("FatherModel", "MotherModel", "FatherWalker", "MotherWalker", "BoyIdle", "GirlIdle", "Dog1Idle",
               "Dog2Idle", "PizzaBoyCarry")]
    for f in files:
        path = os.path.join(content, f)
        if os.path.exists(path):
            os.remove(path)


def window_draws_models():
    """Whether the committed window renderer draws MeshRenderers (the components may be registered before it
    does; until then the house keeps its boxes)."""
    found = subprocess.run(["git", "-C", ROOT, "grep", "-q", "MeshRenderer", "HEAD", "--", "engine/platform"],
                           check=False, capture_output=True)
    return found.returncode == 0


def dress(s, content):
    """Dresses the house scene `s` (a SceneFile) before it is written; returns False (and changes nothing)
    while the engine cannot draw models."""
    if not all(engine_registers(t) for t in ("MeshRenderer", "ModelInstance", "Fog")) or not window_draws_models():
        remove_outputs(content)
        return False
    by_path, by_name = index(s)
    shell(s, by_name, os.path.join(content, "models", "house"))
    dress_props(s, by_name)
    dress_doors(s, by_name)
    dress_car(s, by_name)
    dress_people(s, by_path, by_name)
    by_path, by_name = index(s)
    animate(s, by_name, content)
    lights(s, by_name)
    return True
