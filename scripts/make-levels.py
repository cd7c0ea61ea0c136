#!/usr/bin/env python3
"""Writes the level mode's scene "LevelMode" (build index 4): one room with a door out, and ten short levels in
it, each its own object of the level manager's list (only the selected one is on). Each level moves the child to
its start, shows its goal card, and ends at the door (or at the clock). Edit this file and run it again; the
output is committed and regenerating gives the same bytes."""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from house.building import COLORS, House, mesh  # noqa: E402
from house.scene import (PANEL, WHITE, SceneFile, button, call, comp, configure, image, label, rect,  # noqa: E402
                         ref, stretch, text)
from levels import visuals  # noqa: E402
from menu import figures  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
configure(ARGS.content, ROOT)

GOLD = [1, 0.85, 0.2, 1]
GM = "GamePlayManagerMode2"

# The room: x from -6 to 6, z from -5 to 5; the way out is the gap in the north wall at x = 4, onto the yard.
DOOR_X = 4.0
DOOR_W = 1.4
EXIT_POINT = (DOOR_X, 0, 6.6)

# Where the child starts (position, heading): facing the door; where drawers stand by the south wall (tidying up,
# the kitchen), mid-room facing them, with what is open in view (and the camera not inside a drawer, as it would
# be behind the usual start).
START = ((-4, 0, -3.5), 30)
STARTS = {4: ((-1.5, 0, -0.5), 190), 7: ((0.5, 0, -1.2), 180)}

# (title, goal, reward, seconds); the design of each is in content/README.md.
LEVELS = [
    ("Out of bed", "Sneak out of your room through the door.", 50, 60),
    ("Dad's study", "The study door swings open as you walk up to it. Go through and out.", 60, 60),
    ("Ask Dad", "The way out is blocked. Use your computer to message Dad, wait for his answer, then go.", 80, 60),
    ("The hall drawer", "Open the hall drawer, shut it again and follow the footprints out. "
                        "Leave it open and you are caught!", 100, 60),
    ("Tidy up", "Someone left the drawers open. Shut every one of them before you leave.", 100, 45),
    ("The vent", "Take the screwdriver, open the vent and crawl outside.", 120, 60),
    ("Mum is coming", "Mum is walking to the door. Get out before she gets there!", 150, 20),
    ("The kitchen", "Never leave a drawer and a cabinet open together. Close what you must, then go.", 150, 40),
    ("The fridge", "The fridge door is open across your way. Close it and slip out.", 180, 30),
    ("The great escape", "Shut the open drawer, pass the study door and get out before Dad reaches "
                         "the doorway.", 250, 40),
]


def make():
    s = SceneFile()
    h = House(s)
    s.obj("Sun", rot=(50, -30, 0), comps=[comp("Light", color=[1, 0.96, 0.88, 1], intensity=0.9)])
    s.obj("Ambient", comps=[comp("AmbientLight", color=[0.45, 0.45, 0.5, 1], intensity=1)])

    # ---- the room and the yard behind its door ----
    h.floor("RoomFloor", -6, 6, -5, 5, COLORS["hall"])
    h.floor("YardFloor", -6, 6, 5, 9, COLORS["grass"])
    h.wall("WallNorth", (-6, 5), (6, 5), gaps=[(DOOR_X, DOOR_W)])
    h.wall("WallSouth", (-6, -5), (6, -5))
    h.wall("WallWest", (-6, -5), (-6, 5))
    h.wall("WallEast", (-6 + 12, -5), (6, 5))
    h.wall("YardFence", (-6, 9), (6, 9), color=COLORS["fence"], height=1.6)
    h.wall("YardFenceWest", (-6, 5), (-6, 9), color=COLORS["fence"], height=1.6)
    h.wall("YardFenceEast", (6, 5), (6, 9), color=COLORS["fence"], height=1.6)

    hud = make_hud(s)
    manager = hud["root"]  # the panels' buttons call the level manager on the canvas
    switcher = s.obj("ControllerSwitcher")
    hall_handler = s.obj("HallRules")

    # ---- the child and the camera ----
    player = s.obj("Player", tag="Player", layer="Player", pos=(-4, 0, -3.5), rot=(0, 0, 0))
    s.obj("Body", player, pos=(0, 0.6, 0), scale=(0.6, 0.6, 0.6), layer="Player",
          comps=[mesh("Capsule", [0.95, 0.95, 0.95, 1])])
    hand = s.obj("Hand", player, pos=(0.3, 0.8, 0.35))
    figures.dress_child(s, player)  # the boy or the girl chosen in the main menu
    camera = s.obj("Main Camera", tag="MainCamera", pos=(-4, 1.4, -5.5), rot=(10, 0, 0))
    s.add(camera,
          comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=200, clearColor=[0.55, 0.72, 0.9, 1]),
          comp("AudioListener"),
          comp("ThirdPersonCamera", target=ref(player), lookSensitivity=1, clipRadius=0.15, cameraStates=[
              {"name": "Default", "height": 1.0, "distance": 1.8, "right": 0.55, "minPitch": -35, "maxPitch": 60,
               "smooth": 12}]),
          comp("RaycastHandler", targetMask=["Default", "Obstruction", "Door", "Interactable", "Ground", "Furniture",
                                             "Pickup"],
               interactDistance=4.0, playerCamera=ref(camera, "Camera"), movementThreshold=10, canRay=True))
    s.add(player, comp("CharacterController", radius=0.3, height=1.2, center=[0, 0.6, 0], walkSpeed=1.2,
                       runningSpeed=1.5, stepOffset=0.3, cameraObject=ref(camera)),
          comp("PlayerController", thirdPersonCamera=ref(camera, "ThirdPersonCamera"),
               controller=ref(player, "CharacterController")))
    s.add(switcher, comp("ControllerSwitcher", FPSController=ref(player)))

    ctx = {"s": s, "h": h, "hud": hud, "manager": manager, "switcher": switcher, "player": player,
           "hall": hall_handler, "hall_drawers": [], "cabinets": []}
    levels = s.obj("Levels")
    level_objects = []
    for n, (title, goal, reward, seconds) in enumerate(LEVELS):
        lvl = s.obj("Level%d" % n, levels, active=False)
        level_objects.append(lvl)
        # The start is a marker for the level designer's eye in the editor and the overlay (`Reference`).
        at, heading = STARTS.get(n, START)
        start = s.obj("Start", lvl, pos=at, rot=(0, heading, 0), comps=[comp("Reference")])
        card = hud["goals"][n]
        # Entering the level: the child to its start, then the goal card up for a while.
        s.add(lvl, comp("MYSceneEvents", onenablecall=[call(switcher, "ControllerSwitcher", "movetopos", ref(start))]),
              comp("EnableDisableEvents", Onenable=[call(card, "SceneObject", "SetActive", True)]))
        exit_ = s.obj("Exit", lvl, pos=(DOOR_X, 1, 6.4), layer="Trigger",
                      comps=[comp("BoxCollider", isTrigger=True, size=[2.4, 2, 1.2])])
        s.obj("ExitMat", lvl, pos=(DOOR_X, 0.02, 6.6), scale=(1.6, 0.04, 1.2),
              comps=[mesh("Cylinder", [0.2, 0.9, 0.3, 1])])
        ctx["level"] = lvl
        on_exit = BUILDERS[n](ctx)
        s.add(exit_, comp("ontrigger", ontriggerenter=on_exit))

    s.add(manager, comp(GM, GamePausePanel=ref(hud["pause"]), GameCompletePanel=ref(hud["complete"]),
                        GameFailPanel=ref(hud["fail"]), DrawerOpenButton=ref(hud["button"], "Button"),
                        Levels=[ref(o) for o in level_objects],
                        alldrawers=[ref(d, "DrawerOpener") for d in ctx["hall_drawers"]],
                        allcabnits=[ref(c, "KitchenCabnitOpener") for c in ctx["cabinets"]],
                        computerPanel=ref(hud["computer"]), LevelRewards=[lv[2] for lv in LEVELS],
                        Player=ref(player), playerhandpos=ref(hand)))
    finish_hud(s, hud, manager)
    # The level opens from black, over the HUD and under the loader's cover.
    fade = s.obj("FadeCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                           sortingOrder=30)])
    s.obj("BrightUp", fade, comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   image([0, 0, 0, 1], raycast=False), comp("BrightUp")])
    visuals.dress(s, ARGS.content, DOOR_X, DOOR_W)  # the textured room, its lamp and the furniture's models
    s.write("LevelMode")


# ---------------------------------------------------------------------------------------------------------------
# The furniture.

def drawer(ctx, name, x, z, facing_z=True, open_=False, parent=None):
    """A drawer in a small dresser against a wall; it slides 0.45 into the room."""
    s, h = ctx["s"], ctx["h"]
    lvl = parent or ctx["level"]
    h.box(name + "Dresser", lvl, (x, 0.45, z), (0.9, 0.9, 0.6) if facing_z else (0.6, 0.9, 0.9),
          [0.5, 0.35, 0.25, 1], "Furniture")
    # Shut, the drawer's front stands 2 cm proud of the dresser's (0.3 from its centre; the drawer is 0.5 deep),
    # so a shut drawer looks shut and the look ray still finds it before the dresser.
    step, shut = 0.45, 0.07
    if facing_z:
        closed, opened = (x, 0.6, z + shut * (1 if z < 0 else -1)), (x, 0.6, z + (shut + step) * (1 if z < 0 else -1))
        size = (0.8, 0.25, 0.5)
    else:
        closed, opened = (x + shut * (1 if x < 0 else -1), 0.6, z), (x + (shut + step) * (1 if x < 0 else -1), 0.6, z)
        size = (0.5, 0.25, 0.8)
    d = s.obj(name, lvl, pos=opened if open_ else closed, scale=size, layer="Interactable",
              comps=[mesh("Box", [0.85, 0.6, 0.3, 1]), comp("BoxCollider"), comp("Highlight", enabled=False)])
    s.add(d, comp("DrawerOpener", isdraweropen=open_, draweropenpos=list(opened), drawerclosepos=list(closed),
                  animspeed=0.2))
    return d


def cabinet(ctx, name, x, open_=False):
    """A wall cabinet over the kitchen counter along the south wall, hinged at its west edge."""
    s = ctx["s"]
    hinge = s.obj(name, ctx["level"], pos=(x - 0.35, 1.5, -4.55), rot=(0, -100 if open_ else 0, 0),
                  layer="Interactable", comps=[comp("BoxCollider", size=[0.8, 0.7, 0.12], center=[0.35, 0, 0]),
                                                comp("Highlight", enabled=False)])
    s.obj("Leaf", hinge, pos=(0.35, 0, 0), scale=(0.7, 0.7, 0.06), layer="Interactable",
          comps=[mesh("Box", [0.75, 0.85, 0.9, 1])])
    s.add(hinge, comp("KitchenCabnitOpener", isCabnitOpen=open_, OpenCabnitrot=[0, -100, 0], CloseCabnitrot=[0, 0, 0],
                      animspeed=0.3))
    ctx["cabinets"].append(hinge)
    return hinge


def blocker(ctx, name="Blocker"):
    """A pile of boxes in the doorway."""
    return ctx["h"].box(name, ctx["level"], (DOOR_X, 0.7, 4.6), (1.4, 1.4, 0.5), [0.6, 0.45, 0.3, 1], "Obstruction",
                        static=False)


def study_door(ctx):
    """An inner wall across the room with a door that opens for the child walking up to it."""
    s, h, lvl = ctx["s"], ctx["h"], ctx["level"]
    h.box("StudyWallWest", lvl, (-1.8, 1.5, 1), (8.4, 3, 0.2), COLORS["living"], "Obstruction")
    h.box("StudyWallEast", lvl, (4.6, 1.5, 1), (2.8, 3, 0.2), COLORS["living"], "Obstruction")
    hinge = s.obj("StudyDoor", lvl, pos=(2.4, 1.1, 1), layer="Trigger",
                  comps=[comp("BoxCollider", isTrigger=True, size=[2.6, 2, 2.6], center=[0.4, 0, 0])])
    s.obj("StudyDoorLeaf", hinge, pos=(0.4, 0, 0), scale=(0.8, 2.2, 0.08), layer="Door",
          comps=[mesh("Box", COLORS["door"]), comp("BoxCollider")])
    s.add(hinge, comp("DoorOpener", doorcloserot=[0, 0, 0], dooropenrot=[0, -95, 0], tag="Player", animspeed=0.4),
          comp("OpenDoor"))
    return hinge


def walker(ctx, name, start, goal):
    s, lvl = ctx["s"], ctx["level"]
    w = s.obj(name, lvl, pos=start, layer="Parent")
    s.obj("Body", w, pos=(0, 0.9, 0), scale=(0.7, 0.9, 0.7), comps=[mesh("Capsule", [0.7, 0.25, 0.3, 1])])
    spot = s.obj(name + "Spot", lvl, pos=goal)
    catch = s.obj("CatchZone", w, pos=(0, 1, 0), layer="Trigger",
                  comps=[comp("BoxCollider", isTrigger=True, size=[1.6, 2, 1.6])])
    # Walking into the grown-up ends the level at once.
    s.add(catch, comp("CustomEvents", TriggerTagToDetect="Player",
                      OnTriggerEnterEvent=[call(ctx["manager"], GM, "ShowGameFailPanel")]))
    s.add(w, comp("NavMeshAgent", speed=0.55, angularSpeed=360, stoppingDistance=0.1),
          comp("Animator", runtimeAnimatorController="Walker"),
          comp("NavMeshAgentControllerLevel", destination=ref(spot), stoppingDistance=0.1))
    # Mum and Dad are the house's Mother and Father, walking with their models' clips.
    figures.dress_walker(s, w, "Mother" if name == "Mum" else "Father", ARGS.content)
    return w


def complete(ctx):
    return [call(ctx["manager"], GM, "ShowGameCompletePanel")]


# ---------------------------------------------------------------------------------------------------------------
# The levels. Each returns what the exit does.

def level_out(ctx):
    ctx["h"].box("Bed", ctx["level"], (-4.6, 0.3, 3.2), (1.6, 0.6, 2.2), [0.9, 0.5, 0.5, 1], "Furniture")
    return complete(ctx)


def level_study(ctx):
    study_door(ctx)
    return complete(ctx)


def level_computer(ctx):
    s, h, hud = ctx["s"], ctx["h"], ctx["hud"]
    block = blocker(ctx)
    h.box("Desk", ctx["level"], (0, 0.4, 4.4), (1.6, 0.8, 0.8), [0.6, 0.45, 0.3, 1], "Furniture")
    pc = h.box("Computer", ctx["level"], (0, 1.05, 4.4), (0.7, 0.5, 0.1), [0.15, 0.2, 0.3, 1], "Interactable")
    s.add(pc, comp("Highlight", enabled=False), comp("OwnComputerHandler", onMessageSending=[
        call(hud["sending"], "SceneObject", "SetActive", True)], EndEvent=[
        call(hud["sending"], "SceneObject", "SetActive", False),
        call(hud["answer"], "SceneObject", "SetActive", True),
        call(block, "SceneObject", "SetActive", False)]))
    hud["send_calls"].append(call(pc, "OwnComputerHandler", "messagesenttodad"))
    return complete(ctx)


def level_hall_drawer(ctx):
    s, lvl = ctx["s"], ctx["level"]
    block = blocker(ctx)
    d = drawer(ctx, "HallDrawer", 1.5, -4.5)
    ctx["hall_drawers"] = [d]
    # The footprints lead from the drawer to the door; when they appear the boxes are gone.
    prints = s.obj("GobackFootprints", lvl, active=False)
    for i, (x, z) in enumerate([(1.8, -3.2), (2.3, -1.6), (2.9, 0), (3.4, 1.6), (3.8, 3.2)]):
        s.obj("Footprint%d" % i, prints, pos=(x, 0.02, z), scale=(0.25, 0.02, 0.45),
              comps=[mesh("Box", [0.25, 0.2, 0.6, 1])])
    s.add(prints, comp("CustomEvents", OnEnableEvent=[call(block, "SceneObject", "SetActive", False)]))
    s.add(ctx["hall"], comp("LevelFourHanlder", halldrawers=[ref(d, "DrawerOpener")], GobackFootprints=ref(prints)))
    return [call(ctx["hall"], "LevelFourHanlder", "LevelCompleteDecision")]


def level_tidy(ctx):
    s = ctx["s"]
    ds = [drawer(ctx, "RoomDrawer1", -3, -4.5, open_=True), drawer(ctx, "RoomDrawer2", 0, -4.5, open_=True),
          drawer(ctx, "RoomDrawer3", -5.5, 0, facing_z=False, open_=True)]
    rules = s.obj("RoomRules", ctx["level"])
    s.add(rules, comp("Level5Handler", RoomallDrawers=[ref(d, "DrawerOpener") for d in ds]))
    return [call(rules, "Level5Handler", "LevelCompleteDecision")]


def level_vent(ctx):
    s, h, lvl = ctx["s"], ctx["h"], ctx["level"]
    blocker(ctx)
    h.box("Shelf", lvl, (-1.5, 0.5, -4.6), (1.2, 1.0, 0.5), [0.5, 0.35, 0.25, 1], "Furniture")
    screw = s.obj("ScrewDriver", lvl, pos=(-1.5, 1.06, -4.5), scale=(0.45, 0.1, 0.12), layer="Interactable",
                  comps=[mesh("Box", [0.9, 0.2, 0.2, 1]), comp("BoxCollider", size=[1.6, 3, 3]),
                         comp("Highlight", enabled=False)])
    cover = h.box("VentCover", lvl, (5.88, 0.5, -2), (0.1, 0.8, 1.0), [0.75, 0.75, 0.78, 1], "Obstruction")
    vent = s.obj("Vent", lvl, pos=(5.4, 0.6, -2), layer="Trigger", active=False,
                 comps=[comp("BoxCollider", isTrigger=True, size=[0.8, 1.2, 1.2])])
    outside = s.obj("VentOutside", lvl, pos=(5, 0, 7), rot=(0, -90, 0))
    s.add(vent, comp("ontrigger", ontriggerenter=[call(ctx["switcher"], "ControllerSwitcher", "movetopos",
                                                       ref(outside))]))
    s.add(screw, comp("ScrewDriverCatch", screwcatched=[call(cover, "SceneObject", "SetActive", False),
                                                        call(vent, "SceneObject", "SetActive", True)]))
    return complete(ctx)


def level_mum(ctx):
    walker(ctx, "Mum", (-5, 0, 4.2), (DOOR_X, 0, 4.2))
    return complete(ctx)


def level_kitchen(ctx):
    s, h, lvl = ctx["s"], ctx["h"], ctx["level"]
    h.box("Counter", lvl, (0.5, 0.45, -4.6), (5, 0.9, 0.8), [0.8, 0.8, 0.78, 1], "Furniture")
    ds = [drawer(ctx, "KitchenDrawer1", -4.2, -4.5, open_=True), drawer(ctx, "KitchenDrawer2", 3.8, -4.5)]
    cs = [cabinet(ctx, "KitchenCabinet1", -1, open_=True), cabinet(ctx, "KitchenCabinet2", 1.2)]
    rules = s.obj("KitchenRules", lvl)
    s.add(rules, comp("Level8Handler", KitchenallDrawers=[ref(d, "DrawerOpener") for d in ds],
                      KitchenallCabnits=[ref(c, "KitchenCabnitOpener") for c in cs]))
    return [call(rules, "Level8Handler", "LevelCompleteDecision")]


def level_fridge(ctx):
    s, h, lvl = ctx["s"], ctx["h"], ctx["level"]
    h.box("Fridge", lvl, (DOOR_X + 1.2, 1, 4.4), (0.9, 2, 0.9), [0.92, 0.92, 0.95, 1], "Obstruction")
    # Hinged at the fridge's west front corner; open, it stands across the doorway.
    hinge = s.obj("FridgeDoor", lvl, pos=(DOOR_X + 0.75, 1, 3.95), rot=(0, 90, 0), layer="Interactable",
                  comps=[comp("BoxCollider", size=[1.6, 2, 0.1], center=[0.8, 0, 0]), comp("Highlight", enabled=False)])
    s.obj("Leaf", hinge, pos=(0.8, 0, 0), scale=(1.6, 2, 0.08), comps=[mesh("Box", [0.85, 0.9, 0.95, 1])])
    s.add(hinge, comp("FridgeDoorOpener", isFridgeDoorOpen=True, OpenDoorRot=[0, 90, 0], CloseDoorRot=[0, 0, 0],
                      animspeed=0.4))
    return complete(ctx)


def level_escape(ctx):
    s = ctx["s"]
    study_door(ctx)
    d = drawer(ctx, "EscapeDrawer", -3, -4.5, open_=True)
    walker(ctx, "Dad", (-5, 0, 4.2), (DOOR_X, 0, 4.2))
    rules = s.obj("EscapeRules", ctx["level"])
    s.add(rules, comp("Level5Handler", RoomallDrawers=[ref(d, "DrawerOpener")]))
    return [call(rules, "Level5Handler", "LevelCompleteDecision")]


BUILDERS = [level_out, level_study, level_computer, level_hall_drawer, level_tidy, level_vent, level_mum,
            level_kitchen, level_fridge, level_escape]


# ---------------------------------------------------------------------------------------------------------------
# The HUD.

def make_hud(s):
    root = s.obj("HUD", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                    sortingOrder=10)])
    out = {"root": root, "send_calls": []}
    touch = s.obj("TouchControls", root, comps=[stretch(), comp("TouchControlGroup")])
    s.obj("LookArea", touch, comps=[comp("RectTransform", anchorMin=[0.4, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                     image([1, 1, 1, 0]), comp("TouchLookArea", sensitivity=1)])
    stick = s.obj("MoveJoystick", touch, comps=[rect((0, 0), (200, 200), (150, 150)),
                                                image([1, 1, 1, 0.25], "Circle")])
    knob = s.obj("Knob", stick, comps=[rect((0.5, 0.5), (80, 80)), image([1, 1, 1, 0.6], "Knob", raycast=False)])
    s.add(stick, comp("TouchJoystick", range=60, handle=ref(knob, "RectTransform")))
    s.obj("CenterDot", root, comps=[rect((0.5, 0.5), (12, 12)), image(WHITE, "Dot", raycast=False)])
    # The shared action button: whatever the child looks at lends it its own press.
    out["button"] = b = s.obj("InteractBtn", root, active=False,
                              comps=[rect((1, 0), (150, 150), (-130, 260)), image([0.95, 0.65, 0.25, 0.95], "Circle"),
                                     comp("Button")])
    s.obj("HandLabel", b, comps=[stretch(), text("Use", 30)])

    coins_box = s.obj("CoinBox", root, comps=[rect((0, 1), (220, 56), (130, -45)), image([0, 0, 0, 0.45])])
    s.obj("CoinIcon", coins_box, comps=[rect((0, 0.5), (36, 36), (30, 0)), image(GOLD, "Circle", raycast=False)])
    coins = label(s, coins_box, "CoinsText", "0", 30, box=(140, 50), pos=(20, 0))

    clock_box = s.obj("TimerBox", root, comps=[rect((0.5, 1), (260, 60), (0, -45)), image([0, 0, 0, 0.45])])
    clock = label(s, clock_box, "TimerText", "00:00:0", 34, box=(250, 56))
    s.add(clock, comp("TweenAnimation", animationType="Scale", endValueV3=[1.2, 1.2, 1.2], duration=0.5, loops=-1,
                      loopType="Yoyo", autoPlay=False))
    low = label(s, root, "TimeIsLow", "Hurry up!", 30, anchor=(0.5, 1), box=(400, 40), pos=(0, -95),
                color=[1, 0.3, 0.3, 1], active=False)
    button(s, root, "PauseBtn", "II", (1, 1), (80, 80), (-60, -50), [call(root, GM, "gamepause")])

    # One goal card per level, up for eight seconds when the level starts.
    out["goals"] = []
    for n, (title, goal, reward, seconds) in enumerate(LEVELS):
        card = s.obj("Goal%d" % n, root, active=False, comps=[rect((0.5, 1), (820, 120), (0, -170)),
                                                               image([0, 0, 0, 0.6], raycast=False)])
        # It takes itself down after eight seconds: its delayed event hides its own picture's object (the card).
        s.add(card, comp("objSetActiveFalse", delayTime=8,
                         EventAfterTime=[call(card, "objSetActiveFalse", "setActiveFalseThisObject")]))
        label(s, card, "GoalTitle", "Level %d: %s" % (n + 1, title), 30, box=(800, 40), pos=(0, 30), color=GOLD)
        label(s, card, "GoalText", goal, 24, box=(800, 60), pos=(0, -18))
        out["goals"].append(card)

    # The computer's screen.
    out["computer"] = pc = s.obj("ComputerPanel", root, active=False, comps=[rect((0.5, 0.5), (640, 400)),
                                                                            image([0.1, 0.15, 0.25, 0.97])])
    label(s, pc, "ComputerTitle", "Chat with Dad", 36, box=(600, 50), pos=(0, 150))
    label(s, pc, "ComputerMessage", "Me: Dad, can I go out and play?", 26, box=(600, 40), pos=(0, 80))
    out["sending"] = label(s, pc, "SendingText", "Message sent. Dad is typing...", 24, box=(600, 40), pos=(0, 20),
                           color=[0.7, 0.8, 1, 1], active=False)
    out["answer"] = label(s, pc, "AnswerText", "Dad: OK, the door is clear. Go!", 26, box=(600, 40), pos=(0, -30),
                          color=[0.5, 1, 0.5, 1], active=False)
    send = button(s, pc, "SendToDadBtn", "Send to Dad", (0.5, 0), (260, 64), (-140, 60), [])
    button(s, pc, "ComputerCloseBtn", "Close", (0.5, 0), (200, 64), (150, 60), [call(pc, "SceneObject", "SetActive",
                                                                                       False)])
    out["send"] = send

    out["pause"] = pause = s.obj("PausePanel", root, active=False, comps=[stretch(), image(PANEL)])
    out["complete"] = done = s.obj("LevelCompletePanel", root, active=False,
                                   comps=[stretch(), image([0.05, 0.2, 0.1, 0.9])])
    out["fail"] = fail = s.obj("FailPanel", root, active=False, comps=[stretch(), image([0.25, 0.05, 0.05, 0.9])])
    label(s, pause, "PausedTitle", "Paused", 60, box=(600, 90), pos=(0, 200))
    button(s, pause, "ResumeBtn", "Resume", (0.5, 0.5), (300, 70), (0, 80), [call(root, GM, "gameResume")])
    button(s, pause, "RestartBtn", "Restart", (0.5, 0.5), (300, 70), (0, -10), [call(root, GM, "Restartgame")])
    button(s, pause, "HomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -100), [call(root, GM, "gotohome")])
    label(s, done, "CompleteTitle", "Level Complete", 64, box=(800, 100), pos=(0, 170))
    s.obj("CompleteCoinIcon", done, comps=[rect((0.5, 0.5), (40, 40), (-60, 90)), image(GOLD, "Circle", raycast=False)])
    done_coins = label(s, done, "CompleteCoinsText", "0", 34, box=(200, 50), pos=(30, 90))
    button(s, done, "NextBtn", "Next", (0.5, 0.5), (300, 70), (0, 0), [call(root, GM, "NextButton")])
    button(s, done, "CompleteRestartBtn", "Play again", (0.5, 0.5), (300, 70), (0, -90), [call(root, GM, "Restartgame")])
    button(s, done, "CompleteHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -180), [call(root, GM, "gotohome")])
    label(s, fail, "FailTitle", "Level Failed", 64, box=(800, 100), pos=(0, 160))
    button(s, fail, "FailRestartBtn", "Try again", (0.5, 0.5), (300, 70), (0, -20), [call(root, GM, "Restartgame")])
    button(s, fail, "FailHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -110), [call(root, GM, "gotohome")])

    s.add(root, comp("updatecoinsui", Showtext=[ref(coins, "Text"), ref(done_coins, "Text")]))
    out["timer_args"] = dict(clock=clock, low=low)
    return out


def finish_hud(s, hud, manager):
    """What the HUD calls once the manager exists: the send button and the countdown."""
    for c in (hud["send"]["components"]):
        if c["type"] == "Button":
            c["fields"]["onClick"] = hud["send_calls"]
    clock, low = hud["timer_args"]["clock"], hud["timer_args"]["low"]
    s.add(hud["root"], comp("timeManagerScript", levelsTimer=[lv[3] for lv in LEVELS], timetext=ref(clock, "Text"),
                            showLevelFailedevent=[call(manager, GM, "ShowGameFailPanel")],
                            TimerAnimation=ref(clock, "TweenAnimation"), Redcolor=[1, 0.25, 0.25, 1],
                            TimeisLOw=ref(low)))


if __name__ == "__main__":
    make()
