#!/usr/bin/env python3
"""Writes the house mode's content: the "Loading" and "MainMenu" scenes, the house scene "House", the item
assets and the house sound table. The JSON it writes under content/ is what the game loads; edit this file and
run it again (python3 scripts/make-house.py) rather than editing the output by hand.

The house's map, the puzzle order and the hint list are described in content/README.md.

Coordinates: metres, Y up, +Z north, +X east. Euler angles in degrees.
"""

import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--engine-root", default=ROOT, help="the source tree whose engine/ decides what scenes may use")
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
CONTENT = ARGS.content


def engine_registers(type_name):
    """Whether the committed code lets scene files create `type_name` (its SNEAK_REFLECT registration is in
    engine/ or game/ at HEAD; work in progress in the checkout does not count)."""
    pattern = r"SNEAK_REFLECT\(\s*" + re.escape(type_name) + r"\s*,"
    try:
        found = subprocess.run(["git", "-C", ARGS.engine_root, "grep", "-q", "-E", pattern, "HEAD", "--", "engine",
                                "game"], check=False, capture_output=True)
        if found.returncode in (0, 1):
            return found.returncode == 0
    except OSError:
        pass
    regex = re.compile(pattern)  # not a git checkout: read the files
    for top in ("engine", "game"):
        for folder, _, files in os.walk(os.path.join(ARGS.engine_root, top)):
            for f in files:
                if f.endswith(".cpp"):
                    with open(os.path.join(folder, f), encoding="utf-8") as src:
                        if regex.search(src.read()):
                            return True
    return False


# The render components arrived in the engine after the first house; the scenes use them once they can. The
# player's stick and look reach the character and the camera rig through the platform's PlayerControls, so the
# scenes need no input component of their own.
HAS_CAMERA = engine_registers("Camera")
HAS_LIGHT = engine_registers("Light")
HAS_AMBIENT = engine_registers("AmbientLight")
HAS_TIME_SCALE = engine_registers("TimeScaleSetter")


# ---------------------------------------------------------------------------------------------------------------
# A small scene writer: objects with ids, references and event calls.


class SceneFile:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def obj(self, name, parent=None, pos=None, rot=None, scale=None, layer=None, tag=None, active=True,
            comps=None):
        o = {"id": self.next_id, "name": name}
        self.next_id += 1
        if tag:
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if not active:
            o["active"] = False
        t = {}
        if pos is not None:
            t["position"] = [round(v, 4) for v in pos]
        if rot is not None:
            t["rotation"] = [round(v, 4) for v in rot]
        if scale is not None:
            t["scale"] = [round(v, 4) for v in scale]
        if t:
            o["transform"] = t
        o["components"] = list(comps or [])
        if parent is None:
            self.objects.append(o)
        else:
            parent.setdefault("children", []).append(o)
        return o

    def add(self, o, *comps):
        o["components"].extend(comps)
        return o

    def write(self, name):
        path = os.path.join(CONTENT, "scenes", name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(o, component=None):
    r = {"ref": o["id"]}
    if component:
        r["component"] = component
    return r


def call(o, component, method, arg=None):
    c = {"target": o["id"], "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def write_asset(name, type_name, fields):
    path = os.path.join(CONTENT, "assets", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"type": type_name, "fields": fields}, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------------------
# UI helpers. Rects follow the anchors-and-pivot model: `anchor` both anchors at one point, `stretch` fills the
# parent.

WHITE = [1, 1, 1, 1]
PANEL = [0.05, 0.06, 0.1, 0.88]
BUTTON = [0.22, 0.45, 0.75, 1]


def rect(anchor=(0.5, 0.5), size=(100, 40), pos=(0, 0), pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
              "anchoredPosition": list(pos)}
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return comp("RectTransform", **fields)


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def image(color, sprite=None, raycast=True, **more):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(more)
    return comp("Image", **fields)


def text(value, size=28, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align, raycastTarget=False)


def label(s, parent, name, value, size=28, anchor=(0.5, 0.5), box=(400, 40), pos=(0, 0), color=WHITE,
          align="MiddleCenter", active=True):
    return s.obj(name, parent, active=active, comps=[rect(anchor, box, pos), text(value, size, color, align)])


def button(s, parent, name, caption, anchor, size, pos, on_click, color=BUTTON, sprite=None, active=True):
    b = s.obj(name, parent, active=active,
              comps=[rect(anchor, size, pos), image(color, sprite), comp("Button", onClick=on_click)])
    if caption:
        s.obj("Label", b, comps=[stretch(), text(caption, 26)])
    return b


# ---------------------------------------------------------------------------------------------------------------
# "Loading": the persistent loader and both persistent sound managers.

# A full bar takes 0.6 s and then one frame per step: 50 steps of 0.02 at 60 frames a second is about 0.85 s
# (the 0.015 s wait is shorter than a frame, so each step waits for the next frame): 1.45 s in all.
LOADER_ADDITION = 0.02
LOADER_WAIT = 0.015

HOUSE_SOUNDS = [  # every id something plays, with the clip in content/sounds
    ("Background", "Background", True),
    ("ButtonClick", "buttonClick", False),
    ("Vibrate", "Vibrate", False),
    ("Doorbell", "Doorbell", False),
    ("MotherComeHere", "MotherComeHere", False),
    ("ComingPleaseWait", "ComingPleaseWait", False),
]


def make_loading():
    write_asset("HouseSounds", "SoundData", {
        "SetName": True,
        "sounds": [{"name": n, "soundName": n, "clip": clip, "loop": loop} for n, clip, loop in HOUSE_SOUNDS],
    })

    s = SceneFile()
    loader = s.obj("LoadingScript", comps=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=90),
        comp("CanvasGroup", alpha=1, interactable=True, blocksRaycasts=True),
    ])
    s.obj("Backdrop", loader, comps=[stretch(), image([0.07, 0.08, 0.13, 1])])
    s.obj("LoadingTitle", loader, comps=[rect((0.5, 0.5), (800, 90), (0, 120)), text("Sneakout", 72)])
    bar = s.obj("LoadingBar", loader, comps=[rect((0.5, 0.5), (640, 28), (0, -40)), image([0.2, 0.22, 0.3, 1])])
    fill = s.obj("LoadingFill", bar, comps=[
        stretch(), image([0.95, 0.7, 0.2, 1], raycast=False, fillMethod="Horizontal", fillAmount=0)])
    progress = s.obj("LoadingProgress", loader, comps=[rect((0.5, 0.5), (300, 40), (0, -90)), text("0 %", 30)])
    s.add(loader, comp("LoadingScript", loadingFill=ref(fill, "Image"), loadingProgress=ref(progress, "Text"),
                       addition=LOADER_ADDITION, wait=LOADER_WAIT, isaddedanyfirstscene=True))

    house_sound = s.obj("SoundManager", comps=[comp("AudioSource", loop=True, playOnAwake=False)])
    s.add(house_sound, comp("SoundManager", data="HouseSounds", BG=ref(house_sound, "AudioSource")))

    menu_sound = s.obj("soundManager")
    music = s.obj("MusicSource", menu_sound, comps=[comp("AudioSource", loop=True, playOnAwake=False)])
    s.add(menu_sound, comp("soundManager",
                           backgroundMusicClips=[{"clips": ["MenuMusic"], "maxVolum": 0.8}],
                           effectClips=[{"name": "buttonClick", "clips": ["buttonClick"], "maxVolum": 1}],
                           musicSource=ref(music, "AudioSource"), musicVolumeLowIntensity=0.3))
    s.write("Loading")


# ---------------------------------------------------------------------------------------------------------------
# "MainMenu": a placeholder with a button into the house mode.


def make_main_menu():
    s = SceneFile()
    if HAS_CAMERA:
        s.obj("Main Camera", tag="MainCamera", pos=(0, 1, -10), comps=[comp("Camera")])
    canvas = s.obj("MenuCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)])
    s.obj("Background", canvas, comps=[stretch(), image([0.1, 0.14, 0.22, 1])])
    label(s, canvas, "Title", "Sneakout", 96, box=(900, 140), pos=(0, 150))
    label(s, canvas, "Subtitle", "Sneak out of the house without being caught", 30, box=(900, 50), pos=(0, 70))
    # The house mode is loaded through the persistent loader, which lives in another scene: the button asks it
    # through a LoaderRequest for build index 5.
    launcher = s.obj("HouseModeLauncher", comps=[comp("LoaderRequest")])
    button(s, canvas, "HouseModeBtn", "Play: House", (0.5, 0.5), (360, 90), (0, -60),
           [call(launcher, "LoaderRequest", "Load", 5)], color=[0.2, 0.6, 0.3, 1])
    s.write("MainMenu")


# ---------------------------------------------------------------------------------------------------------------
# "House": the level.

WALL_H = 3.0
WALL_T = 0.2
FENCE_H = 1.6
DOOR_H = 2.2
DOOR_T = 0.08

COLORS = {
    "kids": [0.55, 0.75, 0.95, 1],
    "hall": [0.85, 0.8, 0.7, 1],
    "living": [0.75, 0.62, 0.5, 1],
    "kitchen": [0.9, 0.9, 0.85, 1],
    "garage": [0.55, 0.55, 0.58, 1],
    "outer": [0.8, 0.72, 0.62, 1],
    "door": [0.55, 0.35, 0.2, 1],
    "locked": [0.45, 0.2, 0.15, 1],
    "fence": [0.45, 0.32, 0.2, 1],
    "grass": [0.32, 0.58, 0.28, 1],
    "street": [0.3, 0.3, 0.32, 1],
    "path": [0.7, 0.66, 0.6, 1],
}


def mesh(shape, color, static=False, visible=True):
    fields = {"mesh": shape, "color": color}
    if static:
        fields["isStatic"] = True
    if not visible:
        fields["visible"] = False
    return comp("MeshFilter", **fields)


class House:
    def __init__(self, s):
        self.s = s
        self.root_geometry = s.obj("Geometry")
        self.root_doors = s.obj("Doors")
        self.root_props = s.obj("Props")

    def box(self, name, parent, center, size, color, layer, static=True, collider=True, rot=None, grip=None):
        """A box. `grip` makes a small thing's collider larger than its looks (per axis), so the look ray
        finds it without pixel-perfect aiming."""
        comps = [mesh("Box", color, static)]
        if collider:
            comps.append(comp("BoxCollider", size=list(grip)) if grip else comp("BoxCollider"))
        return self.s.obj(name, parent or self.root_props, pos=center, rot=rot, scale=size, layer=layer,
                          comps=comps)

    def floor(self, name, x0, x1, z0, z1, color):
        return self.box(name, self.root_geometry, ((x0 + x1) / 2, -0.1, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0),
                        color, "Ground")

    def wall(self, name, a, b, gaps=(), color=None, height=WALL_H, layer="Obstruction"):
        """An axis-aligned wall from a to b (x, z) with door gaps given as (centre, width) along it."""
        (ax, az), (bx, bz) = a, b
        along_x = az == bz
        lo, hi = (min(ax, bx), max(ax, bx)) if along_x else (min(az, bz), max(az, bz))
        pieces, start = [], lo
        for centre, width in sorted(gaps):
            pieces.append((start, centre - width / 2))
            start = centre + width / 2
        pieces.append((start, hi))
        for i, (p0, p1) in enumerate(pieces):
            if p1 - p0 < 0.01:
                continue
            mid = (p0 + p1) / 2
            if along_x:
                center, size = (mid, height / 2, az), (p1 - p0, height, WALL_T)
            else:
                center, size = (ax, height / 2, mid), (WALL_T, height, p1 - p0)
            self.box(f"{name}_{i}", self.root_geometry, center, size, color or COLORS["outer"], layer)

    def door(self, name, wall_axis, at, centre, width, swing, hinge=-1, locked=False, simple=True,
             color=None, extra_events=()):
        """A door leaf in a wall gap. wall_axis "z": the wall runs along Z at x = at; "x": along X at z = at.
        The leaf turns 90 degrees about its hinge side (-1: the low end of the gap, +1: the high end) and swings
        to the `swing` side (+1: towards +x or +z)."""
        y = DOOR_H / 2
        if wall_axis == "z":
            start = (at, y, centre)
            size = (DOOR_T, DOOR_H, width)
            hinge_pos = centre + hinge * width / 2
            end = (at + swing * width / 2, y, hinge_pos)
        else:
            start = (centre, y, at)
            size = (width, DOOR_H, DOOR_T)
            hinge_pos = centre + hinge * width / 2
            end = (hinge_pos, y, at + swing * width / 2)
        d = self.s.obj(name, self.root_doors, pos=start, scale=size, layer="Door",
                       comps=[mesh("Box", color or (COLORS["locked"] if locked else COLORS["door"])),
                              comp("BoxCollider")])
        self.s.add(d, comp("SimpleDoubleAnimationObj",
                           interactEvent=[call(d, "SimpleDoubleAnimationObj", "AnimateObj")] + list(extra_events),
                           isSimpleDoor=simple, canParentOpen=False,
                           startPosition=list(start), startRotation=[0, 0, 0], startScale=list(size),
                           endPosition=[round(v, 4) for v in end], endRotation=[0, 90, 0], endScale=list(size),
                           isLocked=locked))
        return d


def make_house():
    s = SceneFile()
    h = House(s)

    # ---- items ----
    items = {
        "Screwdriver": ("Screwdriver", "Icons/Screwdriver"),
        "NotepadKidsRoom": ("Notepad", "Icons/Notepad"),
        "Cassette": ("Cassette", "Icons/Cassette"),
        "Piler": ("Pliers", "Icons/Pliers"),
        "DogFood": ("Dog Food", "Icons/DogFood"),
    }
    for item_id, (display, icon) in items.items():
        write_asset("Items/" + item_id, "InventoryItem", {"itemNameString": display, "itemName": item_id,
                                                          "icon": icon})

    # ---- light and camera ----
    if HAS_LIGHT:
        s.obj("Sun", rot=(50, -30, 0), comps=[comp("Light", color=[1, 0.96, 0.88, 1], intensity=0.9)])
    if HAS_AMBIENT:
        s.obj("Ambient", comps=[comp("AmbientLight", color=[0.45, 0.45, 0.5, 1], intensity=1)])

    # ---- floors ----
    h.floor("KidsRoomFloor", -10, -4, 2, 8, COLORS["kids"])
    h.floor("LivingRoomFloor", -10, -4, -8, 2, COLORS["living"])
    h.floor("HallFloor", -4, 2, -8, 8, COLORS["hall"])
    h.floor("KitchenFloor", 2, 10, 2, 8, COLORS["kitchen"])
    h.floor("GarageFloor", 2, 10, -8, 2, COLORS["garage"])
    h.floor("GardenFloor", 10, 20, -12, 10, COLORS["grass"])
    h.floor("FrontYardFloor", -10, 10, -12, -8, COLORS["path"])
    h.floor("StreetFloor", -12, 22, -20, -12, COLORS["street"])

    # ---- walls (door gaps are (centre, width) along the wall) ----
    h.wall("WallNorth", (-10, 8), (10, 8))
    h.wall("WallWest", (-10, -8), (-10, 8))
    h.wall("WallSouth", (-10, -8), (10, -8), gaps=[(-1, 1.4)])                # the front door
    h.wall("WallEast", (10, -8), (10, 8), gaps=[(5, 1.4)])                    # the back door to the garden
    h.wall("WallKidsHall", (-4, 2), (-4, 8), gaps=[(5, 1.4)], color=COLORS["kids"])
    h.wall("WallLivingHall", (-4, -8), (-4, 2), gaps=[(-3, 1.6)], color=COLORS["living"])
    h.wall("WallKidsLiving", (-10, 2), (-4, 2), color=COLORS["kids"])
    h.wall("WallKitchenHall", (2, 2), (2, 8), gaps=[(5, 1.4)], color=COLORS["kitchen"])
    h.wall("WallGarageHall", (2, -8), (2, 2), gaps=[(-3, 1.4)], color=COLORS["garage"])
    h.wall("WallKitchenGarage", (2, 2), (10, 2), color=COLORS["kitchen"])
    # The fence round the garden and the front yard; the only way out is the garden gate onto the street.
    h.wall("FenceSouth", (-12, -12), (22, -12), gaps=[(15, 1.6)], color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceWest", (-10, -12), (-10, -8), color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceEast", (20, -12), (20, 10), color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceNorth", (10, 10), (20, 10), color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceNorthEnd", (10, 8), (10, 10), color=COLORS["fence"], height=FENCE_H)
    # Kerbs keep the child on the street.
    h.wall("KerbSouth", (-12, -20), (22, -20), color=COLORS["street"], height=0.6)
    h.wall("KerbWest", (-12, -20), (-12, -12), color=COLORS["street"], height=0.6)
    h.wall("KerbEast", (22, -20), (22, -12), color=COLORS["street"], height=0.6)

    # ---- doors ----
    unlock = {}  # filled below: the stand-in puzzle events
    # Into the kids' room, against the wall, so that the open door never blocks the hall.
    kids_door = h.door("KidsRoomDoor", "z", -4, 5, 1.4, swing=-1, hinge=+1, locked=True)
    living_left = h.door("LivingRoomDoorLeft", "z", -4, -3.4, 0.8, swing=-1, hinge=-1)
    living_right = h.door("LivingRoomDoorRight", "z", -4, -2.6, 0.8, swing=-1, hinge=+1)
    kitchen_door = h.door("KitchenDoor", "z", 2, 5, 1.4, swing=+1)
    garage_door = h.door("GarageDoor", "z", 2, -3, 1.4, swing=+1, locked=True)
    front_door = h.door("FrontDoor", "x", -8, -1, 1.4, swing=-1, locked=True)
    back_door = h.door("BackDoor", "z", 10, 5, 1.4, swing=+1, locked=True)
    garden_gate = h.door("GardenGate", "x", -12, 15, 1.6, swing=-1, locked=True, color=COLORS["fence"])

    # ---- the HUD (made first so the world's events can refer to its panels) ----
    hud = make_hud(s)

    # ---- kids' room: the child's start, the notepad, the cassette, the laptop, the padlock ----
    h.box("Bed", None, (-8.8, 0.3, 6.6), (1.6, 0.6, 2.2), [0.9, 0.5, 0.5, 1], "Furniture")
    # The desk by the south wall, in sight of the child's first look round the room.
    h.box("Desk", None, (-5.8, 0.4, 2.55), (1.8, 0.8, 0.9), [0.6, 0.45, 0.3, 1], "Furniture")
    notepad = pickup(s, h, "NotepadKidsRoom", (-6.2, 0.86, 2.6), [1, 1, 0.6, 1])
    cassette = pickup(s, h, "Cassette", (-5.0, 0.15, 7.4), [0.2, 0.2, 0.2, 1])
    laptop = h.box("Laptop", None, (-5.3, 0.85, 2.55), (0.5, 0.05, 0.4), [0.3, 0.3, 0.35, 1], "Interactable",
                   static=False)
    # The padlock hangs on the inside of the locked door. Until the padlock puzzle lands, looking at it and
    # pressing the hand button opens the door (the puzzle's unlock event will do the same).
    padlock = h.box("Padlock", None, (-4.15, 1.1, 4.55), (0.12, 0.2, 0.2), [0.85, 0.75, 0.2, 1], "Interactable",
                    static=False, grip=(1, 2, 2))
    s.add(padlock, comp("SimpleInteractableObj", interactEvent=[
        call(kids_door, "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 0),
        call(padlock, "SceneObject", "SetActive", False)]))

    # ---- hall: the cupboard with the pliers, the recorder, the doorbell by the front door ----
    cupboard = h.box("HallCupboard", None, (1.75, 0.6, 0.0), (0.3, 1.2, 1.2), [0.7, 0.6, 0.45, 1], "Furniture")
    h.box("HallCupboardShelf", None, (1.45, 0.45, 0.0), (0.3, 0.9, 1.1), [0.65, 0.55, 0.4, 1], "Furniture")
    cupboard_flap = h.s.obj("HallCupboardFlap", h.root_doors, pos=(1.27, 0.6, 0.0), scale=(0.05, 1.1, 1.1),
                            layer="Door", comps=[mesh("Box", [0.6, 0.5, 0.35, 1]), comp("BoxCollider")])
    s.add(cupboard_flap, comp("SimpleDoubleAnimationObj",
                              interactEvent=[call(cupboard_flap, "SimpleDoubleAnimationObj", "AnimateObj")],
                              isSimpleDoor=False, canParentOpen=True, startPosition=[1.27, 0.6, 0.0],
                              startRotation=[0, 0, 0], startScale=[0.05, 1.1, 1.1],
                              endPosition=[0.72, 0.6, -0.55], endRotation=[0, 90, 0], endScale=[0.05, 1.1, 1.1]))
    pliers = pickup(s, h, "Piler", (1.45, 0.96, 0.0), [0.8, 0.2, 0.2, 1])
    h.box("RecorderShelf", None, (-3.75, 0.5, 0.5), (0.3, 1.0, 0.8), [0.6, 0.45, 0.3, 1], "Furniture")
    recorder = h.box("Recorder", None, (-3.75, 1.1, 0.5), (0.25, 0.2, 0.4), [0.2, 0.25, 0.3, 1], "Interactable",
                     static=False)
    doorbell = h.box("Doorbell", None, (0.0, 1.4, -7.85), (0.2, 0.2, 0.08), [0.9, 0.9, 0.2, 1], "Interactable",
                     static=False, grip=(2, 2, 1))
    # Until the doorbell lands, pressing it only completes its hint (the doorbell will also ring and send the
    # Mother to the door, and complete the hint itself).
    s.add(doorbell, comp("SimpleInteractableObj", interactEvent=[call(hud["root"], "HintHandler", "CompleteHint", 2)]))
    # The chains on the garage door. Until the chain puzzle lands, pressing the hand button on them unlocks and
    # opens the door and completes its hint.
    chains = h.box("Chains", None, (1.85, 1.1, -3.0), (0.1, 1.0, 1.2), [0.5, 0.5, 0.55, 1], "Interactable",
                   static=False)
    s.add(chains, comp("SimpleInteractableObj", interactEvent=[
        call(garage_door, "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 1),
        call(chains, "SceneObject", "SetActive", False)]))

    # ---- living room: the Father's TV spot ----
    h.box("TV", None, (-9.8, 1.2, -3.0), (0.15, 0.9, 1.6), [0.05, 0.05, 0.08, 1], "Furniture")
    h.box("TVStand", None, (-9.7, 0.35, -3.0), (0.5, 0.7, 2.0), [0.4, 0.3, 0.2, 1], "Furniture")
    h.box("Sofa", None, (-6.6, 0.4, -3.0), (0.9, 0.8, 2.4), [0.35, 0.45, 0.6, 1], "Furniture")
    h.box("Plants", None, (-9.4, 0.5, 1.4), (0.6, 1.0, 0.6), [0.2, 0.6, 0.25, 1], "Furniture")

    # ---- kitchen: the Mother's sink, the phone, the dog food, the control panel ----
    h.box("KitchenCounter", None, (6.0, 0.45, 7.55), (5.0, 0.9, 0.7), [0.8, 0.8, 0.78, 1], "Furniture")
    h.box("Sink", None, (6.0, 0.92, 7.55), (0.9, 0.05, 0.5), [0.6, 0.7, 0.8, 1], "Furniture", collider=False)
    dogfood = pickup(s, h, "DogFood", (8.1, 1.05, 7.5), [0.7, 0.5, 0.2, 1])
    phone = h.box("Phone", None, (2.15, 1.3, 3.0), (0.08, 0.3, 0.2), [0.9, 0.3, 0.3, 1], "Interactable",
                  static=False, grip=(1, 1.5, 2))
    # Ordering a pizza on the kitchen phone starts the countdown that sends the Father to the front door.
    s.add(phone, comp("SimpleInteractableObj", interactEvent=[call(hud["root"], "UIHandler", "StartPizzaTimer")]))
    control_panel = h.box("ControlPanel", None, (9.85, 1.3, 3.6), (0.08, 0.5, 0.4), [0.2, 0.8, 0.6, 1],
                          "Interactable", static=False)
    # Until the control panel puzzle lands, pressing the hand button on it unlocks the doors it guards (and, as
    # a stand-in for the panel, opens them), completes its hint and says so.
    s.add(control_panel, comp("SimpleInteractableObj", interactEvent=[
        call(back_door, "SimpleDoubleAnimationObj", "Lock", False),
        call(garden_gate, "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 3),
        call(hud["root"], "ShortTermInfo", "ShowInformation", "Now go and escape from this hell.")]))

    # ---- garage: the car, the screwdriver, the pinboard with the PIN and the laptop password ----
    car = s.obj("Car", h.root_props)  # the children are placed in world coordinates: the parent stays at the origin
    h.box("CarBody", car, (6.0, 0.6, -3.5), (1.9, 0.8, 4.2), [0.75, 0.15, 0.15, 1], "Obstruction")
    h.box("CarTop", car, (6.0, 1.25, -3.8), (1.7, 0.5, 2.2), [0.6, 0.75, 0.85, 1], "Obstruction")
    h.box("Workbench", None, (9.5, 0.45, -0.5), (0.8, 0.9, 2.4), [0.5, 0.4, 0.3, 1], "Furniture")
    screwdriver = pickup(s, h, "Screwdriver", (9.4, 0.95, -0.9), [0.9, 0.6, 0.1, 1])
    pin_note = h.box("PinNote", None, (9.88, 1.5, -0.2), (0.04, 0.3, 0.3), [1, 1, 0.7, 1], "Interactable",
                     static=False)
    s.add(pin_note, comp("SimpleInteractableObj",
                         interactEvent=[call(hud["pinNote"], "SceneObject", "SetActive", True)]))
    password_note = h.box("PasswordNote", None, (9.88, 1.5, -1.0), (0.04, 0.3, 0.3), [0.8, 1, 0.8, 1],
                          "Interactable", static=False)
    s.add(password_note, comp("SimpleInteractableObj",
                              interactEvent=[call(hud["passwordNote"], "SceneObject", "SetActive", True)]))
    h.box("GarageRollerDoor", h.root_geometry, (6.0, 1.25, -8.15), (3.2, 2.5, 0.1), [0.65, 0.65, 0.7, 1],
          "Obstruction")

    # ---- outside: the porch, the car wash spot, the garden with the dogs, the gate and the street ----
    h.box("Porch", None, (-1.0, 0.05, -9.2), (2.4, 0.1, 1.6), [0.6, 0.55, 0.5, 1], "Ground")
    h.box("Hedge", None, (16.5, 0.6, 4.0), (4.0, 1.2, 0.8), [0.15, 0.45, 0.2, 1], "Furniture")
    h.box("DogKennel", None, (18.6, 0.6, -10.2), (1.4, 1.2, 1.4), [0.6, 0.3, 0.2, 1], "Furniture")
    dogs = s.obj("Dogs", h.root_props)
    h.box("Dog1", dogs, (16.9, 0.35, -10.3), (0.4, 0.5, 0.9), [0.55, 0.4, 0.25, 1], "Dog", static=False)
    h.box("Dog2", dogs, (17.6, 0.35, -9.6), (0.4, 0.5, 0.9), [0.3, 0.25, 0.2, 1], "Dog", static=False)
    s.obj("DogFoodBowl", dogs, pos=(16.2, 0.05, -10.6), scale=(0.4, 0.05, 0.4), active=False,
          comps=[mesh("Cylinder", [0.8, 0.6, 0.3, 1])])

    # ---- the way out: markers from the garden gate to the street, then the finish ----
    finish_marker = s.obj("FinishMarker", h.root_props, pos=(15.0, 0.05, -16.0), scale=(1.6, 0.05, 1.6),
                          comps=[mesh("Cylinder", [0.2, 0.9, 0.3, 1])])
    marker2 = s.obj("FinalDestination2", h.root_props, pos=(15.0, 0.05, -13.5), scale=(1.2, 0.05, 1.2),
                    layer="Trigger", comps=[mesh("Cylinder", [1, 0.85, 0.2, 1])])
    s.add(marker2, comp("BoxCollider", isTrigger=True, size=[1, 40, 1]),
          comp("FinalDestination", NextPath=ref(finish_marker)))
    marker1 = s.obj("FinalDestination1", h.root_props, pos=(15.0, 0.05, -10.6), scale=(1.2, 0.05, 1.2),
                    layer="Trigger", comps=[mesh("Cylinder", [1, 0.85, 0.2, 1])])
    s.add(marker1, comp("BoxCollider", isTrigger=True, size=[1, 40, 1]),
          comp("FinalDestination", NextPath=ref(marker2)))
    s.obj("FinishLine", h.root_props, pos=(15.0, 1.0, -16.0), layer="Trigger",
          comps=[comp("BoxCollider", isTrigger=True, size=[4, 2, 2]), comp("FinishLine")])

    # ---- placeholders for the parents, the puzzles and the punishments ----
    placeholders = s.obj("Placeholders")
    # The parents' figures stand where their components will take over: the Father on the sofa facing the
    # TV, the Mother at the sink.
    father = s.obj("Father", placeholders, pos=(-7.3, 0, -3.0), rot=(0, -90, 0))
    s.obj("FatherBody", father, pos=(0, 0.9, 0), scale=(0.8, 0.9, 0.8), layer="Parent",
          comps=[mesh("Capsule", [0.25, 0.4, 0.75, 1])])
    mother = s.obj("Mother", placeholders, pos=(6.0, 0, 6.7), rot=(0, 0, 0))
    s.obj("MotherBody", mother, pos=(0, 0.85, 0), scale=(0.7, 0.85, 0.7), layer="Parent",
          comps=[mesh("Capsule", [0.85, 0.4, 0.6, 1])])
    s.obj("FatherPaths", placeholders)
    s.obj("MotherPaths", placeholders)
    s.obj("PizzaBoy", placeholders, pos=(-1.0, 0, -10.0), rot=(0, 0, 0), active=False)
    s.obj("Wallet", placeholders, pos=(-6.6, 0.85, -3.6), active=False)
    s.obj("WaterCan", placeholders, pos=(-9.0, 0, 1.0), active=False)
    s.obj("PunishmentHandler", placeholders)
    s.obj("CarWash", placeholders, pos=(6.0, 0, -10.2), active=False)
    s.obj("CarWashPlayerPosition", placeholders, pos=(3.8, 0, -10.2), rot=(0, 90, 0))
    s.obj("Trash", placeholders, pos=(14.0, 0, 0.0), active=False)
    s.obj("TrashCan", placeholders, pos=(19.0, 0, 8.0))
    s.obj("TrashPlayerPosition", placeholders, pos=(12.5, 0, 0.0), rot=(0, 90, 0))
    s.obj("PadlockView", placeholders, active=False)
    s.obj("LaptopScreen", placeholders, active=False)

    # ---- the child and the camera ----
    player = s.obj("Player", tag="Player", layer="Player", pos=(-7.0, 0.0, 4.6), rot=(0, 90, 0))
    s.obj("Body", player, pos=(0, 0.6, 0), scale=(0.6, 0.6, 0.6), layer="Player",
          comps=[mesh("Capsule", [0.95, 0.95, 0.95, 1])])
    s.obj("Cap", player, pos=(0, 1.15, 0.12), scale=(0.35, 0.12, 0.3), layer="Player",
          comps=[mesh("Box", [0.9, 0.3, 0.2, 1])])
    camera = s.obj("Main Camera", tag="MainCamera", pos=(-9.0, 1.4, 4.6), rot=(10, 90, 0))
    camera_comps = []
    if HAS_CAMERA:
        camera_comps.append(comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=200,
                                 clearColor=[0.55, 0.72, 0.9, 1]))
    camera_comps += [
        comp("AudioListener"),
        comp("ThirdPersonCamera", target=ref(player), lookSensitivity=1, clipRadius=0.15, cameraStates=[
            # Over the right shoulder, so the child never hides what the centre dot is on.
            {"name": "Default", "height": 1.0, "distance": 1.8, "right": 0.55, "minPitch": -35, "maxPitch": 60,
             "smooth": 12},
            # Closer in, for tight corners and cutscenes that frame the child.
            {"name": "Close", "height": 1.1, "distance": 0.9, "right": 0.2, "minPitch": -30, "maxPitch": 50,
             "smooth": 12}]),
        comp("RaycastHandler", targetMask=["Default", "Obstruction", "Door", "Interactable", "Ground", "Furniture",
                                           "Pickup", "Dog"],
             interactDistance=4.0, playerCamera=ref(camera, "Camera") if HAS_CAMERA else None,
             movementThreshold=10, canRay=True),
    ]
    s.add(camera, *camera_comps)
    s.add(player, comp("CharacterController", radius=0.3, height=1.2, center=[0, 0.6, 0], walkSpeed=1.0,
                       runningSpeed=1.3, stepOffset=0.3, cameraObject=ref(camera)),
          comp("Footsteps", volume=0.2, stepDistance=0.7, clips=["Footstep1", "Footstep2", "Footstep3"]),
          comp("PlayerController", thirdPersonCamera=ref(camera, "ThirdPersonCamera"),
               controller=ref(player, "CharacterController"), footsteps=ref(player, "Footsteps")))

    # ---- hints (positions are what the puzzles complete) ----
    hint_markers = {}
    for i, at in enumerate([(-6.2, 1.4, 2.6), (1.6, 1.6, -3.0), (0.0, 2.0, -7.6), (9.6, 2.0, 3.6),
                            (-3.75, 1.7, 0.5), (-5.3, 1.5, 2.55), (8.1, 1.7, 7.4), (15.0, 1.2, -10.6)]):
        hint_markers[i] = s.obj(f"HintMarker{i}", h.root_props, pos=at, scale=(0.2, 0.2, 0.2), active=False,
                                comps=[mesh("Sphere", [1, 0.9, 0.1, 1])])
    hints = [
        "Get out of your room: the padlock's code is on the notepad on your desk.",
        "The garage door is chained. Find the pliers in the hall cupboard and untangle the chains.",
        "Ring the doorbell by the front door to call your mother away from the kitchen.",
        "Sneak into the kitchen and enter the PIN from the garage pinboard on the control panel.",
        "Put the cassette from your room into the recorder in the hall.",
        "Unlock your laptop (the password is pinned up in the garage) and play the cassette to call your mother.",
        "Take the dog food from the kitchen and feed the dogs by the garden gate.",
        "Slip out through the garden gate and follow the markers to the street.",
    ]
    s.add(hud["root"], comp("HintHandler", hintObj=ref(hud["hintPanel"]), hintTxt=ref(hud["hintText"], "Text"),
                            hints=[{"hintTxt": t, "hintHUD": [ref(hint_markers[i])], "isComplete": False,
                                    "repeat": i == len(hints) - 1} for i, t in enumerate(hints)]))

    # Unused names kept for the other Parts' components: the recorder, laptop and doorbell stand still until
    # their components arrive.
    del cupboard, pliers, recorder, doorbell, laptop, notepad, cassette, dogfood, screwdriver
    del living_left, living_right, kitchen_door, front_door
    s.write("House")


def pickup(s, h, item_id, at, color, parent=None):
    o = h.box(item_id, parent, at, (0.3, 0.12, 0.3), color, "Pickup", static=False)
    s.add(o, comp("SimpleInventoryObject", inventoryItem="Items/" + item_id,
                  interactEvent=[call(o, "SimpleInventoryObject", "PickObject")]))
    return o


def make_hud(s):
    """The house HUD canvas. Returns the objects the world refers to."""
    root = s.obj("HUD", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                    sortingOrder=10)])
    out = {"root": root}

    # The touch controls: movement stick on the left, the look area on the right half.
    touch = s.obj("TouchControls", root, comps=[stretch(), comp("TouchControlGroup")])
    s.obj("LookArea", touch, comps=[comp("RectTransform", anchorMin=[0.4, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                     image([1, 1, 1, 0]), comp("TouchLookArea", sensitivity=0.25)])
    stick = s.obj("MoveJoystick", touch, comps=[rect((0, 0), (200, 200), (150, 150)),
                                                image([1, 1, 1, 0.25], "Circle")])
    knob = s.obj("Knob", stick, comps=[rect((0.5, 0.5), (80, 80)), image([1, 1, 1, 0.6], "Knob", raycast=False)])
    s.add(stick, comp("TouchJoystick", range=60, handle=ref(knob, "RectTransform")))

    center_dot = s.obj("CenterDot", root, comps=[rect((0.5, 0.5), (12, 12)), image(WHITE, "Dot", raycast=False)])
    hand = s.obj("InteractBtn", root, active=False, comps=[rect((1, 0), (150, 150), (-130, 260)),
                                                           image([0.95, 0.65, 0.25, 0.95], "Circle"),
                                                           comp("Button")])
    s.obj("HandLabel", hand, comps=[stretch(), text("Hand", 30)])

    # Money, pause and stealth along the top.
    cash_box = s.obj("CashBox", root, comps=[rect((0, 1), (220, 56), (130, -45)), image([0, 0, 0, 0.45])])
    s.obj("CoinIcon", cash_box, comps=[rect((0, 0.5), (36, 36), (30, 0)), image([1, 0.85, 0.2, 1], "Circle",
                                                                               raycast=False)])
    cash = label(s, cash_box, "CashText", "0", 30, anchor=(0.5, 0.5), box=(140, 50), pos=(20, 0))

    pizza = s.obj("PizzaTimer", root, active=False, comps=[rect((0.5, 1), (460, 56), (0, -110)),
                                                           image([0.6, 0.2, 0.1, 0.8])])
    pizza_text = label(s, pizza, "PizzaTimerText", "Pizza arriving in 20", 28, box=(440, 50))

    # The hint panel and the message line.
    out["hintPanel"] = hint_panel = s.obj("HintPanel", root, active=False,
                                          comps=[rect((0.5, 1), (760, 70), (0, -45)), image([0, 0, 0, 0.55])])
    out["hintText"] = label(s, hint_panel, "HintText", "", 22, box=(740, 64))

    # The inventory: five slots along the bottom; tapping the notepad shows it.
    inventory = s.obj("Inventory", comps=[comp("Inventory")])
    bar = s.obj("InventoryBar", root, comps=[rect((0.5, 0), (5 * 96, 96), (0, 60))])
    slots = []
    for i in range(5):
        slot = s.obj(f"Slot{i + 1}", bar, comps=[rect((0, 0.5), (84, 84), (48 + 96 * i, 0)),
                                                 image([0, 0, 0, 0.45]), comp("Button")])
        icon = s.obj("Icon", slot, active=False, comps=[rect((0.5, 0.5), (64, 64)), comp("Image", enabled=False,
                                                                                       raycastTarget=False)])
        name = label(s, slot, f"Slot{i + 1}Name", "", 20, anchor=(0.5, 1), box=(200, 30), pos=(0, 22),
                     active=False)
        s.add(slot, comp("InventorySlot", icon=ref(icon, "Image"), myBtn=ref(slot, "Button"),
                         itemName=ref(name, "Text")))
        slots.append(slot)

    notepad = s.obj("NotepadPanel", root, active=False, comps=[rect((0.5, 0.5), (520, 360)),
                                                               image([1, 0.97, 0.8, 1])])
    label(s, notepad, "NoteTitle", "Notepad", 34, box=(480, 50), pos=(0, 130), color=[0.2, 0.15, 0.1, 1])
    label(s, notepad, "NoteText", "Your Pin is ????", 30, box=(480, 120), pos=(0, 20), color=[0.2, 0.15, 0.1, 1])
    button(s, notepad, "NoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(notepad, "SceneObject", "SetActive", False)])
    s.add(bar, comp("InventoryUI", inventory=ref(inventory, "Inventory"),
                    slots=[ref(slot, "InventorySlot") for slot in slots],
                    inventoryItemEvents=[{"inventoryItemName": "NotepadKidsRoom",
                                          "inventoryItemClickEvent": [call(notepad, "SceneObject", "SetActive",
                                                                           True)]}]))

    # Notes pinned up in the garage, shown on the HUD when looked at.
    out["pinNote"] = pin = s.obj("PinNotePanel", root, active=False,
                                 comps=[rect((0.5, 0.5), (560, 300)), image([1, 1, 0.75, 1])])
    label(s, pin, "PinNoteText", "Your contol panel pin is: ????", 28, box=(520, 120), pos=(0, 30),
          color=[0.2, 0.15, 0.1, 1])
    button(s, pin, "PinNoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(pin, "SceneObject", "SetActive", False)])
    out["passwordNote"] = pw = s.obj("PasswordNotePanel", root, active=False,
                                     comps=[rect((0.5, 0.5), (560, 300)), image([0.85, 1, 0.85, 1])])
    label(s, pw, "PasswordNoteText", "Laptop password: meadowly472", 28, box=(520, 120), pos=(0, 30),
          color=[0.1, 0.2, 0.1, 1])
    button(s, pw, "PasswordNoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(pw, "SceneObject", "SetActive", False)])

    # The buttons (the handler is on the canvas root).
    button(s, root, "StealthBtn", "Sneak", (1, 0), (130, 130), (-300, 140), [call(root, "UIHandler",
                                                                                  "SetStealthMode")],
           color=[0.3, 0.3, 0.5, 0.9], sprite="Circle")
    # Pausing also stops the world behind the panel (the parents, the pizza, the chores); resuming sets the
    # time scale back to 1.
    pause_calls = [call(root, "UIHandler", "OpenPause")]
    if HAS_TIME_SCALE:
        s.add(root, comp("TimeScaleSetter"))
        pause_calls.append(call(root, "TimeScaleSetter", "SetTimeScale", 0.0))
    button(s, root, "PauseBtn", "II", (1, 1), (80, 80), (-60, -50), pause_calls)

    # The panels come last so that they cover the HUD's buttons while they show; the message line tops them
    # all (it takes no input).
    out["pausePanel"] = pause = s.obj("PausePanel", root, active=False, comps=[stretch(), image(PANEL)])
    complete = s.obj("LevelCompletePanel", root, active=False, comps=[stretch(), image([0.05, 0.2, 0.1, 0.9])])
    fail = s.obj("FailPanel", root, active=False, comps=[stretch(), image([0.25, 0.05, 0.05, 0.9])])

    # The pause panel: resume, restart, home and the two volume sliders.
    label(s, pause, "PausedTitle", "Paused", 60, box=(600, 90), pos=(0, 220))
    button(s, pause, "ResumeBtn", "Resume", (0.5, 0.5), (300, 70), (0, 110), [call(root, "UIHandler",
                                                                                    "ClosePause")])
    button(s, pause, "RestartBtn", "Restart", (0.5, 0.5), (300, 70), (0, 25), [call(root, "UIHandler", "Restart")])
    button(s, pause, "HomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -60), [call(root, "UIHandler", "GoToHome")])
    for i, (name, method, caption) in enumerate([("MusicSlider", "SetMusic", "Music"),
                                                 ("SoundSlider", "SetSound", "Sound")]):
        y = -150 - 70 * i
        label(s, pause, name + "Label", caption, 26, box=(160, 40), pos=(-250, y))
        slider = s.obj(name, pause, comps=[rect((0.5, 0.5), (360, 24), (20, y)), image([0.3, 0.3, 0.35, 1])])
        fill = s.obj("Fill", slider, comps=[stretch(), image([0.3, 0.7, 0.95, 1], raycast=False)])
        handle = s.obj("Handle", slider, comps=[rect((0, 0.5), (30, 40)), image(WHITE, "Knob", raycast=False)])
        s.add(slider, comp("Slider", minValue=0, maxValue=1, value=1, fillRect=ref(fill, "RectTransform"),
                           handleRect=ref(handle, "RectTransform"),
                           onValueChanged=[call(root, "UIHandler", method, ref(slider))]))

    label(s, complete, "CompleteTitle", "Level Complete", 64, box=(800, 100), pos=(0, 160))
    s.obj("CompleteCoinIcon", complete, comps=[rect((0.5, 0.5), (40, 40), (-60, 80)),
                                               image([1, 0.85, 0.2, 1], "Circle", raycast=False)])
    complete_cash = label(s, complete, "CompleteCashText", "0", 34, box=(200, 50), pos=(30, 80))
    button(s, complete, "CompleteRestartBtn", "Play again", (0.5, 0.5), (300, 70), (0, -20),
           [call(root, "UIHandler", "Restart")])
    button(s, complete, "CompleteHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -110),
           [call(root, "UIHandler", "GoToHome")])
    label(s, fail, "FailTitle", "Level Failed", 64, box=(800, 100), pos=(0, 160))
    button(s, fail, "FailRestartBtn", "Try again", (0.5, 0.5), (300, 70), (0, -20),
           [call(root, "UIHandler", "Restart")])
    button(s, fail, "FailHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -110), [call(root, "UIHandler", "GoToHome")])

    # Just above the inventory, clear of the panels' titles and buttons.
    info = s.obj("InfoPanel", root, comps=[rect((0.5, 0), (760, 60), (0, 170)), image([0, 0, 0, 0.5],
                                                                                        raycast=False),
                                           comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)])
    info_text = label(s, info, "InfoText", "", 28, box=(740, 56))
    s.add(root, comp("ShortTermInfo", canvasGroup=ref(info, "CanvasGroup"), infoText=ref(info_text, "Text")))
    s.add(root, comp("UIHandler", interactHandBtn=ref(hand, "Button"), centerDot=ref(center_dot, "Image"),
                     cFCG=ref(touch, "TouchControlGroup"),
                     cashTxt=[ref(cash, "Text"), ref(complete_cash, "Text")],
                     levelCompletePanel=ref(complete), pausePanel=ref(pause), failPanel=ref(fail),
                     pizzaTimerObj=ref(pizza), pizzaTimerTxt=ref(pizza_text, "Text"), pizzaTime=20))
    return out


def main():
    make_loading()
    make_main_menu()
    make_house()
    missing = [n for n, ok in [("Camera", HAS_CAMERA), ("Light", HAS_LIGHT), ("AmbientLight", HAS_AMBIENT),
                               ("TimeScaleSetter", HAS_TIME_SCALE)] if not ok]
    if missing:
        print("make-house: the engine does not register " + ", ".join(missing) +
              " yet; the scenes leave them out", file=sys.stderr)


if __name__ == "__main__":
    main()
