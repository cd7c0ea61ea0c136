#!/usr/bin/env python3
"""Writes the house mode's content: the "Loading" scene, the house scene "House", the item
assets and the house sound table. The JSON it writes under content/ is what the game loads; edit this file (or
its parts in scripts/house/: the scene writer, the building blocks, the puzzles and the parents) and run it again
(python3 scripts/make-house.py) rather than editing the output by hand.

The house's map, the puzzle order and the hint list are described in content/README.md.

Coordinates: metres, Y up, +Z north, +X east. Euler angles in degrees.
"""

import argparse
import os
import sys
from types import SimpleNamespace

from house import cutscene, parents, puzzles, visuals
from menu import figures
from house.building import COLORS, FENCE_H, House, mesh
from house.scene import (PANEL, WHITE, SceneFile, button, call, comp, configure, engine_registers, image,
                         label, rect, ref, stretch, text, write_asset)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--engine-root", default=ROOT, help="the source tree whose engine/ decides what scenes may use")
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
configure(ARGS.content, ARGS.engine_root)

# The render components arrived in the engine after the first house; the scenes use them once they can. The
# player's stick and look reach the character and the camera rig through the platform's PlayerControls, so the
# scenes need no input component of their own.
HAS_CAMERA = engine_registers("Camera")
HAS_LIGHT = engine_registers("Light")
HAS_AMBIENT = engine_registers("AmbientLight")
HAS_TIME_SCALE = engine_registers("TimeScaleSetter")
HAS_CUTSCENE = engine_registers("CutSceneManager") and engine_registers("CustomEvents")


# ---------------------------------------------------------------------------------------------------------------
# "Loading": the persistent loader and both persistent sound managers.

# A full bar takes 0.6 s and then one frame per step: 50 steps of 0.02 at 60 frames a second is about 0.85 s
# (the 0.015 s wait is shorter than a frame, so each step waits for the next frame): 1.45 s in all. The
# percentage under the bar is the bar's fill, 2 % to 100 %.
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
    s.add(house_sound, comp("SoundManager", data="HouseSounds", BG=ref(house_sound, "AudioSource")),
          comp("SharedPref"))  # the names of the level keys the sound manager stores

    menu_sound = s.obj("soundManager")
    # The menus' music plays through the game mixer's "Music" group, which the settings' music slider sets.
    music = s.obj("MusicSource", menu_sound, comps=[comp("AudioSource", loop=True, playOnAwake=False,
                                                         outputAudioMixerGroup="GameMixer/Music")])
    s.add(menu_sound, comp("soundManager",
                           backgroundMusicClips=[{"clips": ["MenuMusic"], "maxVolum": 0.8}],
                           effectClips=[{"name": "buttonClick", "clips": ["buttonClick"], "maxVolum": 1}],
                           musicSource=ref(music, "AudioSource"), musicVolumeLowIntensity=0.3))
    s.write("Loading")


# ---------------------------------------------------------------------------------------------------------------
# "House": the level.

# The pet door: a low opening at the foot of the living room's west wall, in its south corner, out of the Father's
# sight while he watches TV. The child (1.2 m tall, 0.6 m wide) ducks through; the parents (2 m tall, the navmesh's
# agents) do not fit under its lintel, so the walkable area stops at it and the side yard beyond is the child's
# own. A parent who chases the child to it can only stand there and watch; a child who runs on, still in his
# sight, out of his doubled view gets away (he gives up and goes back). The yard is 13 m deep: a doubled 5 m cone
# from the door does not reach its far end.
PET_DOOR_Z = -7.0
PET_DOOR_W = 0.8
PET_DOOR_H = 1.6
SIDE_YARD_WEST = -23.0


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
    h.floor("SideYardFloor", SIDE_YARD_WEST, -10, -8, 2, COLORS["grass"])
    # The neighbours' lawn round it, beyond the fences, so that the ground does not end where the side yard's
    # fences do (nobody can get there).
    for name, (x0, x1, z0, z1) in (("LawnSouthFloor", (-30, -10, -12, -8)), ("LawnStreetFloor", (-30, -12, -20, -12)),
                                   ("LawnWestFloor", (-30, SIDE_YARD_WEST, -8, 8)),
                                   ("LawnNorthFloor", (SIDE_YARD_WEST, -10, 2, 8))):
        h.floor(name, x0, x1, z0, z1, COLORS["grass"])

    # ---- walls (door gaps are (centre, width) along the wall) ----
    h.wall("WallNorth", (-10, 8), (10, 8))
    h.wall("WallWest", (-10, -8), (-10, 8), gaps=[(PET_DOOR_Z, PET_DOOR_W)])  # the pet door, under a lintel
    h.box("WallWestPetDoorLintel", h.root_geometry, (-10, (PET_DOOR_H + 3.0) / 2, PET_DOOR_Z),
          (0.2, 3.0 - PET_DOOR_H, PET_DOOR_W), COLORS["outer"], "Obstruction")
    # Its frame in a bright colour and a sign over it, so that a player sees the opening and what it is for.
    pet_door = s.obj("PetDoor", h.root_props, pos=(-10, 0, PET_DOOR_Z))
    frame = [0.95, 0.55, 0.15, 1]
    for name, centre, size in (("PetDoorJambNorth", (0, PET_DOOR_H / 2, PET_DOOR_W / 2 + 0.04), (0.26, PET_DOOR_H, 0.08)),
                               ("PetDoorJambSouth", (0, PET_DOOR_H / 2, -PET_DOOR_W / 2 - 0.04), (0.26, PET_DOOR_H, 0.08)),
                               ("PetDoorHead", (0, PET_DOOR_H + 0.04, 0), (0.26, 0.08, PET_DOOR_W + 0.16))):
        s.obj(name, pet_door, pos=centre, scale=size, comps=[mesh("Box", frame)])
    s.obj("PetDoorSign", pet_door, pos=(0.13, 2.25, 0), rot=(0, -90, 0),
          comps=[comp("Label", text="Pet door: only you fit!", size=0.14, color=[1, 0.85, 0.4, 1], billboard=False,
                      outlineWidth=0.012)])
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
    # The side yard behind the living room's west wall: fenced all round, so the pet door is the only way in.
    h.wall("FenceSideSouth", (SIDE_YARD_WEST, -8), (-10, -8), color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceSideNorth", (SIDE_YARD_WEST, 2), (-10, 2), color=COLORS["fence"], height=FENCE_H)
    h.wall("FenceSideWest", (SIDE_YARD_WEST, -8), (SIDE_YARD_WEST, 2), color=COLORS["fence"], height=FENCE_H)
    # Kerbs keep the child on the street.
    h.wall("KerbSouth", (-12, -20), (22, -20), color=COLORS["street"], height=0.6)
    h.wall("KerbWest", (-12, -20), (-12, -12), color=COLORS["street"], height=0.6)
    h.wall("KerbEast", (22, -20), (22, -12), color=COLORS["street"], height=0.6)

    # ---- doors ----
    doors = {}

    def door(name, *args, **kwargs):
        doors[name] = h.door(name, *args, **kwargs)

    # Into the kids' room, against the wall, so that the open door never blocks the hall.
    door("KidsRoomDoor", "z", -4, 5, 1.4, swing=-1, hinge=+1, locked=True)
    door("LivingRoomDoorLeft", "z", -4, -3.4, 0.8, swing=-1, hinge=-1)
    door("LivingRoomDoorRight", "z", -4, -2.6, 0.8, swing=-1, hinge=+1)
    door("KitchenDoor", "z", 2, 5, 1.4, swing=+1)
    door("GarageDoor", "z", 2, -3, 1.4, swing=+1, locked=True)
    door("FrontDoor", "x", -8, -1, 1.4, swing=-1, locked=True)
    door("BackDoor", "z", 10, 5, 1.4, swing=+1, locked=True)
    door("GardenGate", "x", -12, 15, 1.6, swing=-1, locked=True, color=COLORS["fence"])

    # ---- the HUD (made first so the world's events can refer to its panels) ----
    hud = make_hud(s)

    # ---- furniture: the kids' room, the hall cupboard, the living room, the kitchen, the garage ----
    h.box("Bed", None, (-8.8, 0.3, 6.6), (1.6, 0.6, 2.2), [0.9, 0.5, 0.5, 1], "Furniture")
    # The desk by the south wall, in sight of the child's first look round the room.
    h.box("Desk", None, (-5.8, 0.4, 2.55), (1.8, 0.8, 0.9), [0.6, 0.45, 0.3, 1], "Furniture")
    h.box("HallCupboard", None, (1.75, 0.6, 0.0), (0.3, 1.2, 1.2), [0.7, 0.6, 0.45, 1], "Furniture")
    h.box("HallCupboardShelf", None, (1.45, 0.45, 0.0), (0.3, 0.9, 1.1), [0.65, 0.55, 0.4, 1], "Furniture")
    cupboard_flap = h.s.obj("HallCupboardFlap", h.root_doors, pos=(1.27, 0.6, 0.0), scale=(0.05, 1.1, 1.1),
                            layer="Door", comps=[mesh("Box", [0.6, 0.5, 0.35, 1]), comp("BoxCollider")])
    s.add(cupboard_flap, comp("SimpleDoubleAnimationObj",
                              interactEvent=[call(cupboard_flap, "SimpleDoubleAnimationObj", "AnimateObj")],
                              isSimpleDoor=False, canParentOpen=True, startPosition=[1.27, 0.6, 0.0],
                              startRotation=[0, 0, 0], startScale=[0.05, 1.1, 1.1],
                              endPosition=[0.72, 0.6, -0.55], endRotation=[0, 90, 0], endScale=[0.05, 1.1, 1.1]))
    doors["HallCupboardFlap"] = cupboard_flap
    h.box("TV", None, (-9.8, 1.2, -3.0), (0.15, 0.9, 1.6), [0.05, 0.05, 0.08, 1], "Furniture")
    h.box("TVStand", None, (-9.7, 0.35, -3.0), (0.5, 0.7, 2.0), [0.4, 0.3, 0.2, 1], "Furniture")
    h.box("Sofa", None, (-6.6, 0.4, -3.0), (0.9, 0.8, 2.4), [0.35, 0.45, 0.6, 1], "Furniture")
    h.box("Plants", None, (-9.4, 0.5, 1.4), (0.6, 1.0, 0.6), [0.2, 0.6, 0.25, 1], "Furniture")
    h.box("KitchenCounter", None, (6.0, 0.45, 7.55), (5.0, 0.9, 0.7), [0.8, 0.8, 0.78, 1], "Furniture")
    h.box("Sink", None, (6.0, 0.92, 7.55), (0.9, 0.05, 0.5), [0.6, 0.7, 0.8, 1], "Furniture", collider=False)
    car = s.obj("Car", h.root_props)  # the children are placed in world coordinates: the parent stays at the origin
    h.box("CarBody", car, (6.0, 0.6, -3.5), (1.9, 0.8, 4.2), [0.75, 0.15, 0.15, 1], "Obstruction")
    h.box("CarTop", car, (6.0, 1.25, -3.8), (1.7, 0.5, 2.2), [0.6, 0.75, 0.85, 1], "Obstruction")
    h.box("Workbench", None, (9.5, 0.45, -0.5), (0.8, 0.9, 2.4), [0.5, 0.4, 0.3, 1], "Furniture")
    h.box("GarageRollerDoor", h.root_geometry, (6.0, 1.25, -8.15), (3.2, 2.5, 0.1), [0.65, 0.65, 0.7, 1],
          "Obstruction")

    # ---- outside: the porch, the garden hedge ----
    h.box("Porch", None, (-1.0, 0.05, -9.2), (2.4, 0.1, 1.6), [0.6, 0.55, 0.5, 1], "Ground")
    h.box("Hedge", None, (16.5, 0.6, 4.0), (4.0, 1.2, 0.8), [0.15, 0.45, 0.2, 1], "Furniture")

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

    # ---- the child and the camera ----
    player = s.obj("Player", tag="Player", layer="Player", pos=(-7.0, 0.0, 4.6), rot=(0, 90, 0))
    body = s.obj("Body", player, pos=(0, 0.6, 0), scale=(0.6, 0.6, 0.6), layer="Player",
          comps=[mesh("Capsule", [0.95, 0.95, 0.95, 1])])
    s.obj("Cap", player, pos=(0, 1.15, 0.12), scale=(0.35, 0.12, 0.3), layer="Player",
          comps=[mesh("Box", [0.9, 0.3, 0.2, 1])])
    parents.face(s, body, layer="Player")
    figures.dress_child(s, player)  # the boy or the girl chosen in the main menu
    camera = s.obj("Main Camera", tag="MainCamera", pos=(-9.0, 1.4, 4.6), rot=(10, 90, 0))
    camera_comps = []
    if HAS_CAMERA:
        camera_comps.append(comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=200,
                                 clearColor=[0.55, 0.72, 0.9, 1]))
    camera_comps += [
        comp("AudioListener"),
        comp("ThirdPersonCamera", target=ref(player), lookSensitivity=1, clipRadius=0.15, cameraStates=[
            # Over the right shoulder, so the child stands left of the centre dot (about 190 px at 1280 x 720)
            # and never hides what the dot is on, nor a parent coming down the middle of a room.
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

    # The child fades as the camera comes close, so it never hides what is in front.
    s.add(player, comp("PlayerFade", viewCamera=ref(camera)))
    s.add(hud["root"], comp("HowToPlayOverlay", panel=ref(hud["howTo"]), player=ref(player)))

    # ---- the puzzles, then the people ----
    ctx = SimpleNamespace(s=s, h=h, hud=hud, doors=doors, player=player, camera=camera,
                          placeholders=s.obj("Placeholders"))
    puzzles.place(ctx)
    parents.place(ctx)
    puzzles.hide_markers_on_pickup(s)
    puzzles.tap_to_use(s)
    puzzles.keep_hint_arrows_clear(s)
    if HAS_CUTSCENE:
        cutscene.place(ctx)  # the opening cutscene, the typed first hint and the small effects
    if visuals.dress(s, ARGS.content):  # the models, the rooms' shell and lights: only what is drawn changes
        parents.drop_faces(s)  # the models have faces of their own
    s.write("House")


def make_hud(s):
    """The house HUD canvas. Returns the objects the world refers to."""
    root = s.obj("HUD", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                    sortingOrder=10)])
    out = {"root": root}

    # The touch controls: movement stick on the left, the look area on the right half.
    touch = s.obj("TouchControls", root, comps=[stretch(), comp("TouchControlGroup")])
    s.obj("LookArea", touch, comps=[comp("RectTransform", anchorMin=[0.4, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                     image([1, 1, 1, 0]), comp("TouchLookArea", sensitivity=1)])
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

    pizza = s.obj("PizzaTimer", root, active=False, comps=[rect((0.5, 1), (460, 56), (0, -240)),
                                                           image([0.6, 0.2, 0.1, 0.8])])
    pizza_text = label(s, pizza, "PizzaTimerText", "Pizza arriving in 20", 28, box=(440, 50))

    # The Father's cue when he gets up for an errand: a line of its own under the message line, in his colour.
    out["errandCue"] = cue = s.obj("ErrandCue", root, active=False, comps=[
        rect((0.5, 1), (720, 50), (0, -178)), image([0.15, 0.25, 0.55, 0.85], raycast=False)])
    out["errandCueText"] = label(s, cue, "ErrandCueText", "", 24, box=(700, 46))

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

    # "Picked up ..." just above the slots, for a moment after every pick-up.
    toast = s.obj("PickupToast", root, active=False, comps=[rect((0.5, 0), (420, 44), (0, 132)),
                                                            image([0.1, 0.35, 0.15, 0.85], raycast=False)])
    toast_text = label(s, toast, "PickupToastText", "", 24, box=(400, 40))

    out["notepad"] = notepad = s.obj("NotepadPanel", root, active=False, comps=[rect((0.5, 0.5), (520, 360)),
                                                                                image([1, 0.97, 0.8, 1])])
    label(s, notepad, "NoteTitle", "Notepad", 34, box=(480, 50), pos=(0, 130), color=[0.2, 0.15, 0.1, 1])
    out["noteText"] = label(s, notepad, "NoteText", "Your Pin is ????", 30, box=(480, 120), pos=(0, 20),
                            color=[0.2, 0.15, 0.1, 1])
    button(s, notepad, "NoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(notepad, "SceneObject", "SetActive", False)])
    s.add(bar, comp("InventoryUI", inventory=ref(inventory, "Inventory"), pickupToast=ref(toast),
                    pickupToastText=ref(toast_text, "Text"),
                    slots=[ref(slot, "InventorySlot") for slot in slots],
                    inventoryItemEvents=[{"inventoryItemName": "NotepadKidsRoom",
                                          "inventoryItemClickEvent": [call(notepad, "NotepadHandler",
                                                                           "Enable")]}]))

    # Notes pinned up in the garage, shown on the HUD when looked at.
    out["pinNote"] = pin = s.obj("PinNotePanel", root, active=False,
                                 comps=[rect((0.5, 0.5), (560, 300)), image([1, 1, 0.75, 1])])
    out["pinNoteText"] = label(s, pin, "PinNoteText", "Your contol panel pin is: ????", 28, box=(520, 120),
                               pos=(0, 30), color=[0.2, 0.15, 0.1, 1])
    button(s, pin, "PinNoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(pin, "SceneObject", "SetActive", False)])
    out["passwordNote"] = pw = s.obj("PasswordNotePanel", root, active=False,
                                     comps=[rect((0.5, 0.5), (560, 300)), image([0.85, 1, 0.85, 1])])
    label(s, pw, "PasswordNoteText", "Laptop password: meadowly472", 28, box=(520, 120), pos=(0, 30),
          color=[0.1, 0.2, 0.1, 1])
    button(s, pw, "PasswordNoteCloseBtn", "Close", (0.5, 0), (200, 60), (0, 50),
           [call(pw, "SceneObject", "SetActive", False)])

    # The buttons (the handler is on the canvas root). The stealth button belongs with the stick and the look
    # area: a close-up view that takes those away takes it too. Its state stands the child up and runs (a
    # higher camera, louder steps, twice the speed), so it says "Run" and whether it is on.
    stealth = button(s, touch, "StealthBtn", None, (1, 0), (130, 130), (-300, 140),
                     [call(root, "UIHandler", "SetStealthMode")], color=[0.3, 0.3, 0.5, 0.9], sprite="Circle")
    stealth_text = label(s, stealth, "StealthText", "Run: off", 24, box=(120, 60))
    # Pausing also stops the world behind the panel (the parents, the pizza, the chores); resuming sets the
    # time scale back to 1.
    pause_calls = [call(root, "UIHandler", "OpenPause")]
    if HAS_TIME_SCALE:
        s.add(root, comp("TimeScaleSetter"))
        pause_calls.append(call(root, "TimeScaleSetter", "SetTimeScale", 0.0))
    button(s, root, "PauseBtn", "II", (1, 1), (80, 80), (-60, -50), pause_calls)

    # The chore's progress, under the message line while a punishment chore is out.
    out["chorePanel"] = chore = s.obj("ChorePanel", root, active=False, comps=[
        rect((0.5, 1), (760, 76), (0, -190)), image([0, 0, 0, 0.55], raycast=False)])
    out["choreText"] = label(s, chore, "ChoreText", "", 22, box=(740, 36), pos=(0, 14))
    bar_back = s.obj("ChoreBar", chore, comps=[rect((0.5, 0.5), (700, 16), (0, -20)),
                                               image([0.25, 0.25, 0.3, 1], raycast=False)])
    out["choreFill"] = s.obj("ChoreFill", bar_back, comps=[
        stretch(), image([0.35, 0.85, 0.4, 1], raycast=False, fillMethod="Horizontal", fillAmount=0)])

    # The first-time card: the keys and their touch equivalents. It takes no input but its close button, so the
    # player can walk off at once (it goes after a few steps).
    # On the left, clear of the centre dot and what it rests on.
    out["howTo"] = how = s.obj("HowToPlayPanel", root, active=False, comps=[
        rect((0, 0.5), (600, 300), (320, 50)), image([0.05, 0.07, 0.12, 0.82], raycast=False)])
    label(s, how, "HowToPlayTitle", "How to play", 34, box=(600, 46), pos=(0, 118))
    for i, (keys, on_touch) in enumerate([
            ("W A S D / arrows: walk", "the stick, bottom left"),
            ("drag the mouse: look around", "drag on the right half"),
            ("E: use what the dot is on", "the orange hand button"),
            ("Esc: pause and resume", "the II button, top right"),
            ("F1: developer overlay", "")]):
        label(s, how, f"HowToKeys{i}", keys, 21, box=(300, 34), pos=(-135, 70 - 38 * i), align="MiddleLeft")
        label(s, how, f"HowToTouch{i}", on_touch, 21, box=(260, 34), pos=(160, 70 - 38 * i), align="MiddleLeft",
              color=[0.75, 0.85, 1, 1])
    label(s, how, "HowToGoal", "Stay out of the yellow cones on the floor: a parent who sees you chases you. Only you "
          "fit through the living room's pet door.", 20, box=(570, 56), pos=(0, -120), color=[1, 0.9, 0.4, 1])
    button(s, how, "HowToPlayCloseBtn", "Got it", (1, 1), (120, 44), (-70, -30),
           [call(root, "HowToPlayOverlay", "Dismiss")])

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
    # Tips while paused: a new one every 2 s of game time (the pause stops the world, so the first one stays until
    # the game runs again; the last line is never picked, so it repeats the first).
    tips = ["Stay out of the yellow cones on the floor: they show what the parents see.",
            "A red cone and a \"!\" mean a parent has seen you: get out of the cone, and far away.",
            "The Father gets up every minute: keep out of the hall while he walks it.",
            "Run makes you fast but loud; most of the house is best crossed crouched.",
            "Tap an item in your inventory to use it or read it."]
    s.obj("TipsText", pause, comps=[rect((0.5, 0.5), (760, 40), (0, -290)),
                                    text(tips[0], 22, [0.8, 0.9, 1, 1]),
                                    comp("Hint_Populate_Data", hint_data=tips + tips[:1], enableOnStart=True)])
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
    fail_reason = label(s, fail, "FailReason", "", 34, box=(800, 50), pos=(0, 90), color=[1, 0.8, 0.75, 1])
    button(s, fail, "FailRestartBtn", "Try again", (0.5, 0.5), (300, 70), (0, -20),
           [call(root, "UIHandler", "Restart")])
    button(s, fail, "FailHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -110), [call(root, "UIHandler", "GoToHome")])

    # Under the hint panel, clear of every button (the stealth and spray buttons sit low on the right) and of the
    # end panels' titles and buttons.
    info = s.obj("InfoPanel", root, comps=[rect((0.5, 1), (760, 60), (0, -115)), image([0, 0, 0, 0.5],
                                                                                        raycast=False),
                                           comp("CanvasGroup", alpha=0, interactable=False, blocksRaycasts=False)])
    info_text = label(s, info, "InfoText", "", 28, box=(740, 56))
    s.add(root, comp("ShortTermInfo", canvasGroup=ref(info, "CanvasGroup"), infoText=ref(info_text, "Text")))
    s.add(root, comp("UIHandler", interactHandBtn=ref(hand, "Button"), centerDot=ref(center_dot, "Image"),
                     cFCG=ref(touch, "TouchControlGroup"),
                     cashTxt=[ref(cash, "Text"), ref(complete_cash, "Text")],
                     levelCompletePanel=ref(complete), pausePanel=ref(pause), failPanel=ref(fail),
                     pizzaTimerObj=ref(pizza), pizzaTimerTxt=ref(pizza_text, "Text"), pizzaTime=20,
                     stealthText=ref(stealth_text, "Text"), stealthImage=ref(stealth, "Image"),
                     failReasonText=ref(fail_reason, "Text")))
    return out


def main():
    make_loading()
    make_house()
    missing = [n for n, ok in [("Camera", HAS_CAMERA), ("Light", HAS_LIGHT), ("AmbientLight", HAS_AMBIENT),
                               ("TimeScaleSetter", HAS_TIME_SCALE)] if not ok]
    if missing:
        print("make-house: the engine does not register " + ", ".join(missing) +
              " yet; the scenes leave them out", file=sys.stderr)


if __name__ == "__main__":
    main()
