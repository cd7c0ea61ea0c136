#!/usr/bin/env python3
"""Writes the main menu scene "MainMenu" (build index 2): the modes, the character selection on a lit turntable,
the level selection, the coin balance, the settings with the music and sound levels and the links, a how-to-play
card, and the menu's moving camera and props. The JSON it writes under content/ is what the game loads; edit this
file (or the figures in scripts/menu/figures.py) and run it again (python3 scripts/make-menu.py) rather than
editing the output by hand.

Coordinates: metres, Y up, +Z north, +X east. Euler angles in degrees. The canvas is laid out for 1280 x 720.
"""

import argparse
import json
import os

from house.scene import (WHITE, SceneFile, call, comp, configure, engine_registers, image, rect, ref, stretch,
                         text)
from menu import figures
import menu_dialogs  # the cutscenes' part: the sliding dialogs, the blend-shape lister

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--engine-root", default=ROOT, help="the source tree whose engine/ decides what scenes may use")
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
configure(ARGS.content, ARGS.engine_root)

# Coin prices of the eight characters, in roster order (even: the boy, odd: the girl; index / 2 the costume).
# The first is free; the girl comes cheap so that the level mode's first rewards buy her.
PRICES = [0, 100, 250, 400, 600, 800, 1000, 1500]

# One button per level of the level mode. The level mode holds ten levels; once its scene exists the count is
# read from its level list, so the menu follows when levels are added (run this script again).
DEFAULT_LEVEL_COUNT = 10

# Colours of the menu.
INK = [0.07, 0.08, 0.14, 1]
CARD = [0.1, 0.12, 0.2, 0.92]
DIM = [0.02, 0.03, 0.06, 0.55]
GOLD = [1.0, 0.8, 0.2, 1]
GREEN = [0.2, 0.72, 0.35, 1]
BLUE = [0.22, 0.5, 0.9, 1]
ORANGE = [0.95, 0.55, 0.15, 1]
PURPLE = [0.55, 0.35, 0.85, 1]
RED = [0.85, 0.22, 0.22, 1]
GREY = [0.32, 0.34, 0.42, 1]
SOFT = [0.78, 0.82, 0.92, 1]


def level_count():
    path = os.path.join(ARGS.content, "scenes", "LevelMode.json")
    if not os.path.exists(path):
        return DEFAULT_LEVEL_COUNT
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)

    def walk(objects):
        for o in objects:
            for c in o.get("components", []):
                levels = c.get("fields", {}).get("Levels") if c["type"] == "GamePlayManagerMode2" else None
                if isinstance(levels, list):
                    return len(levels)
            found = walk(o.get("children", []))
            if found:
                return found
        return None

    return walk(scene["objects"]) or DEFAULT_LEVEL_COUNT


def show(o, shown):
    return call(o, "SceneObject", "SetActive", shown)


def mesh(shape, color):
    return comp("MeshFilter", mesh=shape, color=color)


def box(s, parent, name, pos, scale, color, rot=None, shape="Box"):
    return s.obj(name, parent, pos=pos, rot=rot, scale=scale, comps=[mesh(shape, color)])


class Menu:
    """The canvas builder: cards, buttons with a click sound, labels and coin badges."""

    def __init__(self, s, handler, sound):
        self.s, self.handler, self.sound = s, handler, sound
        self.coin_texts = []

    def click(self):
        return call(self.sound, "MenuSound", "Play", "buttonClick")

    def on(self, method, arg=None):
        return call(self.handler, "MainMenuUIHandler", method, arg)

    def label(self, parent, name, value, size=28, anchor=(0.5, 0.5), box=(400, 40), pos=(0, 0), color=WHITE,
              align="MiddleCenter"):
        return self.s.obj(name, parent, comps=[rect(anchor, box, pos), text(value, size, color, align)])

    def panel(self, parent, name, color=None, active=True):
        comps = [stretch()]
        if color:
            comps.append(image(color))
        return self.s.obj(name, parent, active=active, comps=comps)

    def card(self, parent, name, anchor, size, pos, color=CARD):
        return self.s.obj(name, parent, comps=[rect(anchor, size, pos), image(color, raycast=False)])

    def button(self, parent, name, caption, anchor, size, pos, calls, color=BLUE, size_text=30, sprite=None,
               spin=False, active=True):
        comps = [rect(anchor, size, pos), image(color, sprite),
                 comp("Button", onClick=[self.click()] + list(calls))]
        if spin:
            comps.append(comp("ButtonAnimation"))
        b = self.s.obj(name, parent, active=active, comps=comps)
        # A darker lip under the face, so the button stands off the card.
        if not sprite:
            self.s.obj("Shade", b, comps=[rect((0.5, 0), (size[0], 6), (0, 3)),
                                          image([c * 0.6 for c in color[:3]] + [1], raycast=False)])
        if caption:
            self.s.obj("Label", b, comps=[stretch(), text(caption, size_text)])
        return b

    def back(self, parent, name, calls):
        return self.button(parent, name, "< Back", (0, 1), (170, 64), (110, -52), calls, color=GREY,
                           size_text=28)

    def coins(self, parent):
        """The "PlayerCoins" badge in the top right corner of a panel."""
        badge = self.s.obj("CoinBadge", parent, comps=[rect((1, 1), (210, 60), (-125, -45)),
                                                       image([0.05, 0.06, 0.1, 0.8], raycast=False)])
        self.s.obj("CoinIcon", badge, comps=[rect((0, 0.5), (40, 40), (32, 0)), image(GOLD, "Circle", raycast=False)])
        self.s.obj("CoinMark", badge, comps=[rect((0, 0.5), (40, 40), (32, 0)), text("$", 24, [0.6, 0.4, 0.05, 1])])
        t = self.s.obj("CoinText", badge, comps=[rect((0, 0.5), (140, 50), (130, 0)),
                                                 text("0", 32, GOLD, "MiddleCenter")])
        self.coin_texts.append(ref(t, "Text"))
        return badge


# ---------------------------------------------------------------------------------------------------------------
# The world behind the menu: a turntable in a garden, the house, a robot that climbs into its toy car.


def make_world(s):
    # The lights add up to about 1 on the character's front, so a costume's colours show as they are (an orange
    # top lit much brighter than that saturates to yellow, and the boy's red cap to pink).
    s.obj("Light", rot=(48, -35, 0), comps=[comp("Light", color=[1, 0.95, 0.85, 1], intensity=0.75)])
    if engine_registers("AmbientLight"):  # a brighter garden once scenes may set their own ambient light
        s.obj("Ambient", comps=[comp("AmbientLight", color=[0.55, 0.58, 0.7, 1], intensity=0.7)])
    # The turntable's own light, warm, from in front and above.
    s.obj("StageLight", pos=(0.6, 3.2, -2.4), rot=(55, -10, 0),
          comps=[comp("Light", type="Spot", color=[1, 0.9, 0.7, 1], intensity=0.25, range=7, spotAngle=50)])
    world = s.obj("Scenery")
    box(s, world, "Ground", (0, -0.05, 8), (60, 0.1, 60), [0.36, 0.62, 0.32, 1])
    box(s, world, "Path", (0, 0.0, 6), (2.2, 0.02, 12), [0.78, 0.72, 0.6, 1])

    # The turntable, lit from the front, with the eight characters on it (one shown at a time).
    stage = s.obj("Stage", world)
    box(s, stage, "StageGlow", (0, 0.04, 0), (2.9, 0.04, 2.9), [1.0, 0.85, 0.35, 1], shape="Cylinder")
    table = s.obj("Turntable", stage, pos=(0, 0.1, 0))
    box(s, table, "Disc", (0, 0, 0), (2.5, 0.06, 2.5), [0.2, 0.24, 0.4, 1], shape="Cylinder")
    box(s, table, "DiscStripe", (-1.0, 0.065, 0), (0.25, 0.01, 0.5), GOLD)  # shows the turn when dragged
    previews = []
    for i in range(8):
        f = figures.model_figure(s, table, "Character%d" % i, i % 2 == 1, i // 2, ARGS.content, pos=(0, 0.06, 0),
                                 rot=(0, 180, 0), active=False)
        # The name stands on the disc's front edge, towards the camera.
        s.obj("NameTag", f, pos=(0, 0.05, 1.15), comps=[comp("Label", text=figures.character_name(i), size=0.14,
                                                            color=WHITE)])
        previews.append(f)

    # The house across the lawn.
    house = s.obj("MenuHouse", world, pos=(-6, 0, 14), rot=(0, 20, 0))
    box(s, house, "Walls", (0, 1.6, 0), (7, 3.2, 5), [0.93, 0.86, 0.72, 1])
    box(s, house, "RoofLeft", (-1.8, 3.9, 0), (4.2, 0.25, 5.6), [0.7, 0.25, 0.2, 1], rot=(0, 0, 35))
    box(s, house, "RoofRight", (1.8, 3.9, 0), (4.2, 0.25, 5.6), [0.7, 0.25, 0.2, 1], rot=(0, 0, -35))
    box(s, house, "Door", (0, 1.0, -2.52), (1.1, 2.0, 0.08), [0.5, 0.3, 0.18, 1])
    for n, x in (("WindowLeft", -2.2), ("WindowRight", 2.2)):
        box(s, house, n, (x, 1.9, -2.52), (1.2, 0.9, 0.06), [1.0, 0.9, 0.5, 1])
    for n, (x, z) in (("TreeA", (6, 12)), ("TreeB", (-12, 8)), ("TreeC", (9, 4)), ("TreeD", (-4, 20))):
        tree = s.obj(n, world, pos=(x, 0, z))
        box(s, tree, "Trunk", (0, 0.8, 0), (0.35, 0.8, 0.35), [0.45, 0.3, 0.18, 1], shape="Cylinder")
        box(s, tree, "Crown", (0, 2.2, 0), (2.2, 2.2, 2.2), [0.2, 0.5, 0.25, 1], shape="Sphere")
    for k in range(14):
        box(s, world, "Fence%d" % k, (-13 + 2 * k, 0.45, 22), (1.8, 0.9, 0.1), [0.95, 0.95, 0.92, 1])

    # The toy car and the robot that drives it: the clip walks it 2.4 m on, into the car, and back.
    car = s.obj("ToyCar", world, pos=(5, 0, 8.4), rot=(0, 90, 0))
    box(s, car, "CarBody", (0, 0.45, 0), (1.4, 0.5, 2.6), [0.9, 0.2, 0.25, 1])
    box(s, car, "CarCabin", (0, 0.9, -0.2), (1.2, 0.45, 1.3), [0.6, 0.85, 1.0, 1])
    for n, (x, z) in (("WheelFL", (-0.72, 0.8)), ("WheelFR", (0.72, 0.8)), ("WheelBL", (-0.72, -0.8)),
                      ("WheelBR", (0.72, -0.8))):
        box(s, car, n, (x, 0.25, z), (0.5, 0.1, 0.5), [0.1, 0.1, 0.12, 1], rot=(0, 0, 90), shape="Cylinder")
    robot = s.obj("Robot", world, pos=(5, 0, 6), comps=[comp("Animation", clips=["RobotIntocar"],
                                                            playAutomatically=False)])
    s.add(robot, comp("MainMenuAnimation"))
    box(s, robot, "RobotBody", (0, 0.45, 0), (0.5, 0.55, 0.35), [0.75, 0.78, 0.82, 1])
    box(s, robot, "RobotHead", (0, 0.9, 0), (0.38, 0.3, 0.32), [0.85, 0.88, 0.9, 1])
    for n, x in (("RobotEyeL", -0.09), ("RobotEyeR", 0.09)):
        box(s, robot, n, (x, 0.92, 0.16), (0.08, 0.08, 0.04), [0.2, 0.9, 1.0, 1], shape="Sphere")
    box(s, robot, "RobotAntenna", (0, 1.12, 0), (0.04, 0.1, 0.04), [0.3, 0.3, 0.3, 1], shape="Cylinder")
    for n, x in (("RobotLegL", -0.13), ("RobotLegR", 0.13)):
        box(s, robot, n, (x, 0.1, 0), (0.14, 0.2, 0.16), [0.4, 0.42, 0.48, 1])

    # Where the camera looks from. Each view stands `distance` in front of the camera, which hangs `height` above
    # it. The preview's view stands right of the turntable, so the character sits left of the menu's cards.
    views = s.obj("CameraViews")
    preview_view = s.obj("PreviewView", views, pos=(1.0, 0.85, 0))
    house_view = s.obj("HouseView", views, pos=(-4.2, 1.6, 9.5), rot=(0, -18, 0))
    robot_view = s.obj("RobotView", views, pos=(4.4, 0.7, 7.2), rot=(0, 55, 0))
    camera = s.obj("Main Camera", tag="MainCamera", pos=(1.0, 1.65, -3.5),
                   comps=[comp("Camera", fieldOfView=50, nearClipPlane=0.1, farClipPlane=120,
                               clearColor=[0.52, 0.7, 0.92, 1]),
                          comp("AudioListener"),
                          comp("SmoothFollowMainMenu", target=[ref(preview_view), ref(house_view), ref(robot_view)],
                               distance=3.5, height=0.8, heightDamping=2, rotationDamping=3, targetSwitchTime=5,
                               extraTarget=ref(preview_view))])
    return SimpleViews(camera, preview_view, table, previews)


class SimpleViews:
    def __init__(self, camera, preview_view, table, previews):
        self.camera, self.preview_view, self.table, self.previews = camera, preview_view, table, previews


# ---------------------------------------------------------------------------------------------------------------
# The canvas.


def make_home(m, canvas):
    home = m.panel(canvas, "HomePanel")
    m.card(home, "TitleBacking", (0, 1), (560, 170), (300, -110), color=[0.05, 0.06, 0.12, 0.6])
    m.label(home, "Title", "SNEAKOUT", 92, anchor=(0, 1), box=(620, 110), pos=(340, -80), color=GOLD, align="MiddleLeft")
    m.label(home, "Subtitle", "Sneak out. Don't get caught.", 30, anchor=(0, 1), box=(620, 40), pos=(340, -150),
            color=SOFT, align="MiddleLeft")
    m.coins(home)
    m.button(home, "PlayBtn", "PLAY", (1, 0), (320, 110), (-230, 200),
                    [m.on("PlayButton"), m.on("openmodeSelection"), show(home, False)], color=GREEN, size_text=54,
                    spin=True)
    m.button(home, "SettingsBtn", "Settings", (1, 0), (150, 64), (-310, 90), [m.on("OpenSettigs"), show(home, False)],
             color=GREY, size_text=26)
    # The two secondary menus, each in a build list of its own (content/README.md, "The secondary menus").
    if engine_registers("MenuFamilyDoor"):
        garage = m.s.obj("GarageDoor", comps=[comp("MenuFamilyDoor", buildList="Vehicle", sceneName="Splash")])
        episodes = m.s.obj("EpisodeDoor", comps=[comp("MenuFamilyDoor", buildList="Episode", sceneName="Loading")])
        m.button(home, "RobotGarageBtn", "Robot Garage", (1, 0), (155, 64), (-312, 310),
                 [call(garage, "MenuFamilyDoor", "Open")], color=ORANGE, size_text=24)
        m.button(home, "EpisodesBtn", "Episodes", (1, 0), (155, 64), (-148, 310),
                 [call(episodes, "MenuFamilyDoor", "Open")], color=PURPLE, size_text=24)
    return home


def make_modes(m, canvas, home):
    modes = m.panel(canvas, "ModesSelectionPanel", DIM, active=False)
    m.label(modes, "ModesTitle", "CHOOSE A MODE", 56, anchor=(0.5, 1), box=(900, 80), pos=(0, -70), color=GOLD)
    m.coins(modes)
    cards = [
        ("Mode1Btn", "Classic", "Run the classic levels and collect coins.", "Selectmode1", ORANGE),
        ("HouseModeBtn", "House Escape", "Sneak out of the house past Mum and Dad.", "Selectmode2", BLUE),
        ("Mode3Btn", "Levels", "Pick your character, then play ten rooms in a row.", "Selectmode3", PURPLE),
    ]
    for k, (name, title, blurb, select, color) in enumerate(cards):
        x = (k - 1) * 380
        b = m.button(modes, name, None, (0.5, 0.5), (340, 380), (x, -20),
                     [m.on(select), m.on("OpenModeGamePlay")] + ([m.on("CloseModeSelection")] if k == 2 else []),
                     color=CARD)
        m.s.obj("Stripe", b, comps=[rect((0.5, 1), (340, 14), (0, -7)), image(color, raycast=False)])
        badge = m.s.obj("ModeIcon", b, comps=[rect((0.5, 1), (110, 110), (0, -100)), image(color, "Circle", raycast=False),
                                              comp("ButtonAnimation")])
        m.s.obj("ModeNumber", badge, comps=[stretch(), text(str(k + 1), 60)])
        m.s.obj("ModeName", b, comps=[rect((0.5, 0.5), (320, 50), (0, -10)), text(title, 36, WHITE)])
        m.s.obj("ModeBlurb", b, comps=[rect((0.5, 0.5), (300, 90), (0, -80)), text(blurb, 22, SOFT)])
        go = m.s.obj("ModeGo", b, comps=[rect((0.5, 0), (200, 52), (0, 44)), image(color, raycast=False)])
        m.s.obj("ModeGoLabel", go, comps=[stretch(), text("PLAY", 28)])
    m.back(modes, "ModesBackBtn", [m.on("CloseModeSelection"), show(home, True)])
    return modes


def make_characters(m, canvas, views, follow):
    panel = m.panel(canvas, "CharacterSelectionPanel", active=False)
    s = m.s
    s.add(panel, comp("MenuCameraFocus", follow=ref(follow, "SmoothFollowMainMenu"), focus=ref(views.preview_view)))
    # Dragging anywhere over the left half turns the turntable.
    s.obj("DragArea", panel, comps=[rect((0, 0), (640, 560), (320, 300)), image([1, 1, 1, 0]),
                                    comp("dragRotation", player=ref(views.table), speed=10)])
    s.obj("DragHint", panel, comps=[rect((0, 0), (600, 34), (330, 36)), text("Drag to turn the character", 22, SOFT)])
    card = m.card(panel, "CharacterCard", (1, 0.5), (470, 560), (-265, -20))
    m.label(card, "CharactersTitle", "CHOOSE YOUR CHARACTER", 30, anchor=(0.5, 1), box=(450, 50), pos=(0, -40),
            color=GOLD)
    # The manager sits outside the panel, so it sets up the turntable when the menu starts: the chosen
    # character stands there on the home screen too.
    manager = s.obj("CharacterSelection")
    on = lambda method: call(manager, "CharacterSelectionManager", method)
    m.button(card, "PreviousBtn", "<", (0.5, 1), (110, 90), (-120, -130), [on("previousCharacter")], color=BLUE,
             size_text=56)
    m.button(card, "NextBtn", ">", (0.5, 1), (110, 90), (120, -130), [on("nextCharacter")], color=BLUE, size_text=56)
    m.label(card, "BrowseHint", "browse", 22, anchor=(0.5, 1), box=(120, 30), pos=(0, -130), color=SOFT)
    select = m.button(card, "SelectBTN", "SELECT", (0.5, 0), (360, 90), (0, 250),
                      [on("selectcurrentCharacter"), m.on("Closecharacterselection")],
                      color=GREEN, size_text=40, spin=True)
    buy = m.button(card, "BuyButton", None, (0.5, 0), (360, 90), (0, 250), [on("purchaseCharacter")], color=ORANGE,
                   active=False)
    s.obj("BuyLabel", buy, comps=[rect((0, 0.5), (150, 60), (95, 0)), text("BUY", 38)])
    s.obj("PriceCoin", buy, comps=[rect((0, 0.5), (40, 40), (200, 0)), image(GOLD, "Circle", raycast=False)])
    price = s.obj("PriceText", buy, comps=[rect((0, 0.5), (130, 60), (290, 0)), text("0", 38)])
    video = m.button(card, "WatchVideoBtn", "Watch a video to unlock", (0.5, 0), (360, 70), (0, 150),
                     [on("WatchVideoAd_To_UnlockThisCharacter")], color=PURPLE, size_text=26, active=False)
    bar = s.obj("NotEnoughCoinsBar", panel, active=False,
                comps=[rect((0, 0), (600, 70), (330, 110)), image(RED),
                       comp("CanvasGroup", alpha=1, interactable=True, blocksRaycasts=True),
                       comp("HideAfterSeconds", seconds=2, fade=0.3)])
    s.add(bar, comp("Button", onClick=[call(bar, "HideAfterSeconds", "Hide")]))
    s.obj("NotEnoughCoinsText", bar, comps=[stretch(), text("Not enough coins! Play levels to earn more.", 26)])
    s.add(manager, comp("CharacterSelectionManager", SelectBTN=ref(select), characters=[ref(p) for p in views.previews],
                        caractersprices=PRICES, notEnoughCoinsBar=ref(bar), buytext=ref(price, "Text"),
                        BuyButton=ref(buy), WatchVideoToUnlockCharacter=ref(video)))
    m.coins(panel)
    m.back(panel, "CharactersBackBtn", [m.on("Closecharacterselection"), m.on("openmodeSelection")])
    return panel, manager


def make_levels(m, canvas):
    panel = m.panel(canvas, "LevelsSelectionPanel", DIM, active=False)
    s = m.s
    m.label(panel, "LevelsTitle", "CHOOSE A LEVEL", 56, anchor=(0.5, 1), box=(900, 80), pos=(0, -70), color=GOLD)
    m.label(panel, "LevelsHint", "Finish a level to open the next one.", 26, anchor=(0.5, 1), box=(900, 40),
            pos=(0, -125), color=SOFT)
    grid = m.card(panel, "LevelGrid", (0.5, 0.5), (1040, 420), (0, -40))
    count = level_count()
    per_row = 5
    rows = (count + per_row - 1) // per_row
    buttons, locks = [], []
    for n in range(count):
        row, col = divmod(n, per_row)
        x = (col - (per_row - 1) / 2) * 190
        y = ((rows - 1) / 2 - row) * 170 if rows > 1 else 0
        # The level buttons start locked; the level selection binds and opens them.
        b = s.obj("Level%dBtn" % (n + 1), grid, comps=[rect((0.5, 0.5), (150, 140), (x, y)),
                                                        image(BLUE), comp("Button", interactable=False)])
        s.obj("Number", b, comps=[stretch(), text(str(n + 1), 56)])
        lock = s.obj("Lock", b, comps=[stretch(), image([0.12, 0.13, 0.2, 0.85], raycast=False)])
        s.obj("Shackle", lock, comps=[rect((0.5, 0.5), (46, 46), (0, 22)), image(SOFT, "Circle", raycast=False)])
        s.obj("ShackleHole", lock, comps=[rect((0.5, 0.5), (28, 28), (0, 22)),
                                          image([0.12, 0.13, 0.2, 1], "Circle", raycast=False)])
        s.obj("LockBody", lock, comps=[rect((0.5, 0.5), (64, 48), (0, -8)), image(SOFT, raycast=False)])
        s.obj("LockText", lock, comps=[rect((0.5, 0), (150, 30), (0, 18)), text("locked", 20, SOFT)])
        buttons.append(ref(b, "Button"))
        locks.append(ref(lock))
    s.add(grid, comp("locksunlock", buttons=buttons, Locks=locks))
    m.coins(panel)
    m.back(panel, "LevelsBackBtn", [m.on("CloseLevelSelection"), m.on("opencharacterSelection")])
    return panel


def make_settings(m, canvas, sound_root, home):
    panel = m.panel(canvas, "SettingsPanel", DIM, active=False)
    s = m.s
    card = m.card(panel, "SettingsCard", (0.5, 0.5), (620, 560), (120, -10))
    m.label(card, "SettingsTitle", "SETTINGS", 50, anchor=(0.5, 1), box=(560, 70), pos=(0, -50), color=GOLD)
    sliders = {}
    for k, (name, caption) in enumerate([("MusicSlider", "Music"), ("SoundSlider", "Sound")]):
        y = 150 - 80 * k
        m.label(card, name + "Label", caption, 30, box=(150, 40), pos=(-200, y), align="MiddleLeft")
        slider = s.obj(name, card, comps=[rect((0.5, 0.5), (340, 26), (70, y)), image([0.25, 0.27, 0.35, 1])])
        fill = s.obj("Fill", slider, comps=[stretch(), image(BLUE, raycast=False)])
        handle = s.obj("Handle", slider, comps=[rect((0, 0.5), (40, 40)), image(WHITE, "Knob", raycast=False)])
        s.add(slider, comp("Slider", minValue=0, maxValue=1, value=1, fillRect=ref(fill, "RectTransform"),
                           handleRect=ref(handle, "RectTransform")))
        sliders[caption] = slider
    s.add(sound_root, comp("Mixer", MixerMusic="GameMixer", Music=ref(sliders["Music"], "Slider"),
                           MixerSound="GameMixer", Sound=ref(sliders["Sound"], "Slider"), multiplyer=20))
    links = [("RateBtn", "Rate us", "openrateus", GREEN), ("MoreAppsBtn", "More games", "moreapps", BLUE),
             ("PrivacyBtn", "Privacy policy", "privacypolicy", GREY)]
    for k, (name, caption, method, color) in enumerate(links):
        m.button(card, name, caption, (0.5, 0.5), (170, 64), ((k - 1) * 185, -40), [m.on(method)], color=color,
                 size_text=24)
    m.button(card, "ExitBtn", "Exit game", (0.5, 0.5), (250, 64), (0, -140), [m.on("ExitGame")], color=RED,
             size_text=28)
    m.button(card, "CloseSettingsBtn", "X", (1, 1), (64, 64), (-40, -40), [m.on("CloseSettings"), show(home, True)],
             color=GREY,
             size_text=32)
    m.coins(panel)
    return panel


HOW_TO_PLAY = [
    ("Walk", "WASD or the arrow keys", "the stick, bottom left"),
    ("Look around", "drag with the mouse", "drag on the right side"),
    ("Use, pick up", "E", "the hand button"),
    ("Pause", "Esc", "the pause button, top right"),
    ("Developer overlay", "F1", "-"),
]


def make_how_to_play(m, canvas, home):
    s = m.s
    card_panel = m.panel(canvas, "HowToPlayPanel", DIM, active=False)
    card = m.card(card_panel, "HowToPlayCard", (0.5, 0.5), (960, 520), (0, -10))
    m.label(card, "HowToPlayTitle", "HOW TO PLAY", 48, anchor=(0.5, 1), box=(900, 70), pos=(0, -45), color=GOLD)
    m.label(card, "HowToPlayGoal", "If a grown-up sees you, they chase you: keep out of their "
            "sight.", 24, anchor=(0.5, 1), box=(900, 40), pos=(0, -100), color=SOFT)
    m.label(card, "KeysHeader", "Keyboard and mouse", 26, anchor=(0.5, 1), box=(300, 40), pos=(30, -150), color=GOLD)
    m.label(card, "TouchHeader", "Touch", 26, anchor=(0.5, 1), box=(300, 40), pos=(320, -150), color=GOLD)
    for k, (what, keys, touch) in enumerate(HOW_TO_PLAY):
        y = -200 - 48 * k
        m.label(card, "HowTo%d" % k, what, 26, anchor=(0.5, 1), box=(260, 40), pos=(-320, y), align="MiddleLeft")
        m.label(card, "HowToKeys%d" % k, keys, 26, anchor=(0.5, 1), box=(300, 40), pos=(30, y))
        m.label(card, "HowToTouch%d" % k, touch, 26, anchor=(0.5, 1), box=(320, 40), pos=(320, y), color=SOFT)
    m.button(card, "HowToPlayCloseBtn", "Got it", (0.5, 0), (220, 64), (0, 50),
             [call(card_panel, "SceneObject", "SetActive", False)], color=GREEN, size_text=30)
    m.button(home, "HowToPlayBtn", "How to play", (1, 0), (150, 64), (-150, 90),
             [call(card_panel, "SceneObject", "SetActive", True)], color=GREY, size_text=24)
    return card_panel


def make_main_menu():
    s = SceneFile()
    views = make_world(s)
    sound = s.obj("MenuSound", comps=[comp("MenuSound")])
    handler = s.obj("MainMenuUIHandler")
    canvas = s.obj("MenuCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)])
    m = Menu(s, handler, sound)
    home = make_home(m, canvas)
    modes = make_modes(m, canvas, home)
    characters, _ = make_characters(m, canvas, views, views.camera)
    levels = make_levels(m, canvas)
    settings = make_settings(m, canvas, sound, home)
    make_how_to_play(m, canvas, home)
    s.add(handler, comp("MainMenuUIHandler", SettingsPanel=ref(settings), ModesSelectionPanel=ref(modes),
                        CharacterSelectionPanel=ref(characters), LevelsSelectionPanel=ref(levels)))
    s.add(canvas, comp("updatecoinsui", Showtext=m.coin_texts))
    if engine_registers("DialogAnimation") and engine_registers("Test"):
        menu_dialogs.place(s, handler, home)
    s.write("MainMenu")


if __name__ == "__main__":
    make_main_menu()
