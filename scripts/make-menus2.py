#!/usr/bin/env python3
"""Writes the two secondary menus and their scenes: the vehicle-and-level menu "Robot Garage" (its splash, its
6-second "Loading" and its menu "Main_Menu") and the episode menu "Robot Episodes" (its "Loading" with the
3-second LoadingSce and the episode menu "MainMenu"), and the build lists that give each family its scene names
(content/builds/Vehicle.json, content/builds/Episode.json). The classic scenes they open ("GamePlay 3-New" and
the episode's "GamePlay 3- ShoppingMall") are written by make-classic.py; the episodes' own copy of the classic
scene is made here from its output, so run make-classic.py first. Edit this file and run it again
(python3 scripts/make-menus2.py) rather than editing the output by hand.

The arrangement and the layouts are described in content/README.md ("The secondary menus").
Coordinates: metres, Y up, +Z north. The canvases are laid out for 1280 x 720.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from house.scene import (WHITE, SceneFile, call, comp, configure, image, rect, ref, stretch, text)  # noqa: E402
from menus2 import robot  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--engine-root", default=ROOT, help="the source tree whose engine/ decides what scenes may use")
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
configure(ARGS.content, ARGS.engine_root)

# The vehicle menu's prices ("Coins"), by paint: the first is free; the second is cheap, so that a first run's
# 200 coins buy it and still leave a real choice; the rest want the classic levels' 200 a win, or the video's 500.
VEHICLE_PRICES = [0, 50, 400, 800, 1200]
# The episode menu's prices: every character is owned from its first start, so they are shown only to a
# store that somehow lost its ownership records.
CHARACTER_PRICES = [0, 300, 600, 900, 1200]
LEVELS_PER_MODE = 5
EPISODES = 10
MALL_EPISODE = 5

INK = [0.06, 0.07, 0.12, 1]
CARD = [0.1, 0.12, 0.2, 0.92]
DIM = [0.02, 0.03, 0.06, 0.6]
GOLD = [1.0, 0.8, 0.2, 1]
GREEN = [0.2, 0.72, 0.35, 1]
BLUE = [0.22, 0.5, 0.9, 1]
ORANGE = [0.95, 0.55, 0.15, 1]
PURPLE = [0.55, 0.35, 0.85, 1]
RED = [0.85, 0.22, 0.22, 1]
GREY = [0.32, 0.34, 0.42, 1]
SOFT = [0.78, 0.82, 0.92, 1]
LOCKED = [0.22, 0.23, 0.28, 1]


def show(o, shown):
    return call(o, "SceneObject", "SetActive", shown)


def mesh(shape, color):
    return comp("MeshFilter", mesh=shape, color=color)


class Canvas:
    """Cards, labels, buttons that click through the menu sound manager, coin badges."""

    def __init__(self, s, click):
        self.s, self.click = s, click

    def label(self, parent, name, value, size=28, anchor=(0.5, 0.5), box=(400, 40), pos=(0, 0), color=WHITE,
              align="MiddleCenter", active=True):
        return self.s.obj(name, parent, active=active, comps=[rect(anchor, box, pos), text(value, size, color, align)])

    def panel(self, parent, name, color=None, active=True):
        comps = [stretch()]
        if color:
            comps.append(image(color))
        return self.s.obj(name, parent, active=active, comps=comps)

    def card(self, parent, name, anchor, size, pos, color=CARD, active=True):
        return self.s.obj(name, parent, active=active, comps=[rect(anchor, size, pos), image(color, raycast=False)])

    def button(self, parent, name, caption, anchor, size, pos, calls, color=BLUE, size_text=30, active=True,
               sprite=None, faced=False):
        """A button; a `faced` one (a level button) gets no children here, so that its faces come first."""
        b = self.s.obj(name, parent, active=active, comps=[rect(anchor, size, pos), image(color, sprite),
                                                           comp("Button", onClick=self.click() + list(calls))])
        if not sprite and not faced:
            self.s.obj("Shade", b, comps=[rect((0.5, 0), (size[0], 6), (0, 3)),
                                          image([c * 0.6 for c in color[:3]] + [1], raycast=False)])
        if caption:
            self.s.obj("Caption", b, comps=[stretch(), text(caption, size_text)])
        return b

    def coins(self, parent, name="CoinBadge"):
        """A coin badge in the top right corner; returns its text object."""
        badge = self.s.obj(name, parent, comps=[rect((1, 1), (220, 60), (-130, -45)),
                                                image([0.05, 0.06, 0.1, 0.85], raycast=False)])
        self.s.obj("CoinIcon", badge, comps=[rect((0, 0.5), (40, 40), (32, 0)), image(GOLD, "Circle", raycast=False)])
        self.s.obj("CoinMark", badge, comps=[rect((0, 0.5), (40, 40), (32, 0)), text("$", 24, [0.6, 0.4, 0.05, 1])])
        return self.s.obj(name.replace("Badge", "Text"), badge,
                          comps=[rect((0, 0.5), (150, 50), (135, 0)), text("0", 32, GOLD)])


def showroom(s, paints_on, label_names):
    """The lit turntable the previews stand on, and the camera that looks at it from the front right. Returns
    (turntable, previews)."""
    s.obj("Light", rot=(45, -30, 0), comps=[comp("Light", color=[1, 0.96, 0.9, 1], intensity=0.8)])
    s.obj("Ambient", comps=[comp("AmbientLight", color=[0.5, 0.52, 0.62, 1], intensity=0.8)])
    room = s.obj("Showroom")
    s.obj("Floor", room, pos=(0, -0.05, 4), scale=(40, 0.1, 40), comps=[mesh("Box", [0.16, 0.17, 0.22, 1])])
    s.obj("BackWall", room, pos=(0, 4, 9), scale=(40, 8, 0.2), comps=[mesh("Box", [0.13, 0.15, 0.24, 1])])
    for k in range(5):
        s.obj("WallLight%d" % k, room, pos=(-8 + 4 * k, 5.5, 8.85), scale=(1.6, 0.15, 0.05),
              comps=[mesh("Box", [1.0, 0.85, 0.45, 1])])
    s.obj("StageGlow", room, pos=(0, 0.02, 0), scale=(5.6, 0.04, 5.6), comps=[mesh("Cylinder", [1.0, 0.8, 0.3, 1])])
    table = s.obj("Turntable", room, pos=(0, 0.06, 0))
    s.obj("Disc", table, scale=(5.2, 0.08, 5.2), comps=[mesh("Cylinder", [0.22, 0.26, 0.42, 1])])
    s.obj("DiscStripe", table, pos=(0, 0.05, -2.2), scale=(0.6, 0.01, 0.3), comps=[mesh("Box", GOLD)])
    previews = []
    for k, paint in enumerate(paints_on):
        root, _ = robot.robot(s, table, "Vehicle%d" % k, ARGS.content, paint=paint, pos=(0, 0.05, 0),
                              rot=(0, 200, 0), active=False)
        # Just over the roof, clear of the title panel above it.
        s.obj("NameTag", root, pos=(0, 1.6, 0), comps=[comp("Label", text=label_names[k], size=0.35, color=GOLD,
                                                           billboard=True)])
        previews.append(root)
    # The turntable sits left of the cards on the right.
    s.obj("Main Camera", tag="MainCamera", pos=(2.6, 2.3, -6.4), rot=(12, -10, 0),
          comps=[comp("Camera", fieldOfView=50, nearClipPlane=0.1, farClipPlane=80, clearColor=[0.08, 0.09, 0.15, 1]),
                 comp("AudioListener")])
    return table, previews


def door(s, name, build_list, scene_name=None, build_index=-1):
    fields = {"buildList": build_list, "buildIndex": build_index}
    if scene_name:
        fields["sceneName"] = scene_name
    return s.obj(name, comps=[comp("MenuFamilyDoor", **fields)])


def faces(c, button, number, locked_caption, open_caption, next_caption, next_color):
    """The three faces of a level button, by position: 0 locked, 1 cleared (or open), 2 the one to play next
    (the last one opened). They are named with the level's number: Locked3, Cleared3 or Open3, Next3."""
    locked = c.s.obj("Locked%d" % number, button, comps=[stretch(), image(LOCKED, raycast=False)])
    c.label(locked, "Number", str(number), 40, box=(140, 60), pos=(0, 18), color=[0.55, 0.57, 0.65, 1])
    c.label(locked, "State", locked_caption, 20, box=(150, 30), pos=(0, -30), color=[0.6, 0.62, 0.7, 1])
    kind = "Cleared%d" if open_caption == "CLEARED" else "Open%d"
    cleared = c.s.obj(kind % number, button, active=False, comps=[stretch(), image([0.16, 0.45, 0.26, 1],
                                                                                  raycast=False)])
    c.label(cleared, "Number", str(number), 40, box=(140, 60), pos=(0, 18))
    c.label(cleared, "State", open_caption, 20, box=(150, 30), pos=(0, -30), color=[0.75, 1, 0.8, 1])
    nxt = c.s.obj("Next%d" % number, button, active=False, comps=[stretch(), image(next_color, raycast=False)])
    c.label(nxt, "Number", str(number), 44, box=(140, 60), pos=(0, 18), color=INK)
    c.label(nxt, "State", next_caption, 22, box=(150, 30), pos=(0, -30), color=INK)
    return locked


# ---------------------------------------------------------------------------------------------------------------
# The vehicle-and-level menu.


def make_vehicle_menu():
    s = SceneFile()
    names = [p[0] for p in robot.PAINTS]
    table, previews = showroom(s, range(len(robot.PAINTS)), names)
    handler = s.obj("MenuController")
    mc = lambda method, arg=None: call(handler, "MenuController", method, arg)  # noqa: E731
    c = Canvas(s, lambda: [mc("buttonClick", "buttonClick")])
    canvas = s.obj("MenuCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)])
    home_door = door(s, "HomeDoor", "", build_index=2)

    # The main panel.
    main = c.panel(canvas, "MainPanel")
    c.card(main, "TitleBacking", (0, 1), (600, 170), (320, -110), color=[0.04, 0.05, 0.1, 0.7])
    c.label(main, "Title", "ROBOT CAR GARAGE", 64, anchor=(0, 1), box=(620, 90), pos=(340, -85), color=GOLD,
            align="MiddleLeft")
    c.label(main, "Subtitle", "Pick a car, pick a course, race to the finish.", 26, anchor=(0, 1), box=(620, 40),
            pos=(340, -150), color=SOFT, align="MiddleLeft")
    main_coins = c.coins(main)
    c.button(main, "PlayBtn", "PLAY", (1, 0), (320, 100), (-230, 330), [mc("gotoVahicleSelection")], color=GREEN,
             size_text=52)
    c.button(main, "SettingsBtn", "Settings", (1, 0), (155, 60), (-312, 140), [mc("settingBtn")], color=GREY,
             size_text=26)
    c.button(main, "ExitBtn", "Exit", (1, 0), (155, 60), (-148, 140), [mc("exitBtnAction")], color=GREY,
             size_text=26)
    c.button(main, "MainMenuBtn", "< Main menu", (0, 1), (220, 60), (130, -230), [call(home_door, "MenuFamilyDoor",
                                                                                       "Open")],
             color=GREY, size_text=26)
    links = [("RateBtn", "Rate us", "rateUsBtn"), ("MoreAppsBtn", "More games", "moreAppsBtn"),
             ("PrivacyBtn", "Privacy", "PrivacyPolicy")]
    for k, (name, caption, method) in enumerate(links):
        c.button(main, name, caption, (1, 0), (150, 50), (-395 + 165 * k, 60), [mc(method)], color=[0.2, 0.22, 0.3, 1],
                 size_text=22)

    # The vehicle selection: the preview turns when dragged over the left half.
    vehicles = c.panel(canvas, "VehiclePanel", active=False)
    drag = s.obj("DragArea", vehicles, comps=[rect((0, 0), (700, 560), (350, 320)), image([1, 1, 1, 0]),
                                              comp("dragRotation", player=ref(previews[0]), speed=10)])
    c.label(vehicles, "DragHint", "Drag to turn the car", 22, anchor=(0, 0), box=(600, 34), pos=(330, 40), color=SOFT)
    card = c.card(vehicles, "VehicleCard", (1, 0.5), (460, 560), (-260, -20))
    c.label(card, "VehiclesTitle", "CHOOSE YOUR CAR", 34, anchor=(0.5, 1), box=(440, 50), pos=(0, -40), color=GOLD)
    c.button(card, "PreviousBtn", "<", (0.5, 1), (110, 90), (-120, -130), [mc("PreviousCharacter")], size_text=56)
    c.button(card, "NextBtn", ">", (0.5, 1), (110, 90), (120, -130), [mc("NextCharacter")], size_text=56)
    c.label(card, "BrowseHint", "browse", 22, anchor=(0.5, 1), box=(120, 30), pos=(0, -130), color=SOFT)
    for k, name in enumerate(names):
        price = "free" if VEHICLE_PRICES[k] == 0 else "%d coins" % VEHICLE_PRICES[k]
        c.label(card, "PriceList%d" % k, "%s  -  %s" % (name, price), 22, anchor=(0.5, 1), box=(420, 28),
                pos=(0, -195 - 27 * k), color=SOFT)
    price_badge = s.obj("VehiclePrice", card, active=False,
                        comps=[rect((0.5, 0), (260, 50), (0, 205)), image([0.05, 0.06, 0.1, 0.9], raycast=False)])
    s.obj("PriceCoin", price_badge, comps=[rect((0, 0.5), (36, 36), (30, 0)), image(GOLD, "Circle", raycast=False)])
    price_text = c.label(price_badge, "VehiclePriceText", "0", 32, anchor=(0, 0.5), box=(180, 46), pos=(140, 0),
                         color=GOLD)
    buy = c.button(card, "BuyBtn", "BUY", (0.5, 0), (360, 86), (0, 125), [mc("buyVahicleBtn")], color=ORANGE,
                   size_text=42, active=False)
    select = c.button(card, "SelectBtn", "SELECT", (0.5, 0), (360, 86), (0, 125), [mc("selectVahicleBtn")],
                      color=GREEN, size_text=42)
    c.button(card, "VideoCoinsBtn", "Watch a video: +500 coins", (0.5, 0), (360, 56), (0, 45),
             [mc("WatchVideoForCoins")], color=PURPLE, size_text=24)
    message = c.label(vehicles, "MessageLine", "", 30, anchor=(0.5, 0), box=(900, 60), pos=(-120, 110),
                      color=[1, 0.9, 0.5, 1], active=False)
    s.add(message, image([0.1, 0.05, 0.05, 0.85], raycast=False))
    vehicle_coins = c.coins(vehicles)
    c.button(main, "GarageBtn", "GARAGE", (1, 0), (320, 80), (-230, 225),
             [show(main, False), show(vehicles, True), mc("GoToCustomizePanel", "Vehicles")], color=ORANGE,
             size_text=36)
    c.button(vehicles, "BackBtn", "< Back", (0, 1), (170, 64), (110, -52), [mc("CharSectionBackButton")], color=GREY,
             size_text=28)

    # The mode (episode) panel: the two modes of the classic levels.
    modes = c.panel(canvas, "ModesPanel", DIM, active=False)
    c.label(modes, "ModesTitle", "CHOOSE A MODE", 56, anchor=(0.5, 1), box=(900, 80), pos=(0, -70), color=GOLD)
    for k, (title, blurb, color) in enumerate([("Mode 1", "City streets: five courses to the gate.", ORANGE),
                                               ("Mode 2", "The long road: five harder courses.", BLUE)]):
        b = c.button(modes, "Mode%dBtn" % (k + 1), None, (0.5, 0.5), (380, 330), ((k - 0.5) * 420, -30),
                     [mc("gotoLevelSelection", k + 1)], color=CARD)
        s.obj("Stripe", b, comps=[rect((0.5, 1), (380, 14), (0, -7)), image(color, raycast=False)])
        badge = s.obj("ModeIcon", b, comps=[rect((0.5, 1), (110, 110), (0, -95)), image(color, "Circle", raycast=False)])
        s.obj("ModeNumber", badge, comps=[stretch(), text(str(k + 1), 60)])
        c.label(b, "ModeName", title, 38, box=(340, 50), pos=(0, -20))
        c.label(b, "ModeBlurb", blurb, 22, box=(340, 60), pos=(0, -80), color=SOFT)
    c.button(modes, "BackBtn", "< Back", (0, 1), (170, 64), (110, -52), [mc("exitBtnAction")], color=GREY,
             size_text=28)

    # The level panel of the chosen mode: five courses, opened one by one as they are cleared; a locked one can
    # be opened with a video.
    levels = c.panel(canvas, "LevelsPanel", DIM, active=False)
    c.label(levels, "LevelsTitle", "CHOOSE A COURSE", 56, anchor=(0.5, 1), box=(900, 80), pos=(0, -70), color=GOLD)
    c.label(levels, "LevelsHint", "Clear a course to open the next. A locked one opens with a video.", 24,
            anchor=(0.5, 1), box=(1000, 36), pos=(0, -120), color=SOFT)
    level_coins = c.coins(levels)
    buttons = []
    for i in range(LEVELS_PER_MODE):
        b = c.button(levels, "Level%dBtn" % (i + 1), None, (0.5, 0.5), (190, 190), ((i - 2) * 215, 30),
                     [mc("selectLevelBtn", i)], color=LOCKED, faced=True)
        locked = faces(c, b, i + 1, "LOCKED", "CLEARED", "PLAY", GOLD)
        if i > 0:
            c.button(locked, "UnlockVideo%dBtn" % (i + 1), "Video: open", (0.5, 0), (170, 44), (0, -40),
                     [mc("WatchVideoForLevel", i)], color=PURPLE, size_text=20)
        buttons.append(b)
    c.button(levels, "BackBtn", "< Back", (0, 1), (170, 64), (110, -52), [mc("exitBtnAction")], color=GREY,
             size_text=28)

    # Settings: the music and effects levels of the menu sound manager.
    settings = c.panel(canvas, "SettingsPanel", DIM, active=False)
    scard = c.card(settings, "SettingsCard", (0.5, 0.5), (620, 460), (0, -10))
    c.label(scard, "SettingsTitle", "SETTINGS", 50, anchor=(0.5, 1), box=(560, 70), pos=(0, -50), color=GOLD)
    sliders = {}
    for k, (name, caption, method) in enumerate([("MusicSlider", "Music", "OnMusicVolumeChange"),
                                                 ("EffectsSlider", "Effects", "OnVolumeChange")]):
        y = 90 - 90 * k
        c.label(scard, name + "Label", caption, 30, box=(160, 40), pos=(-200, y), align="MiddleLeft")
        slider = s.obj(name, scard, comps=[rect((0.5, 0.5), (340, 26), (70, y)), image([0.25, 0.27, 0.35, 1])])
        fill = s.obj("Fill", slider, comps=[stretch(), image(BLUE, raycast=False)])
        handle = s.obj("Handle", slider, comps=[rect((0, 0.5), (40, 40)), image(WHITE, "Knob", raycast=False)])
        s.add(slider, comp("Slider", minValue=0, maxValue=1, value=1, fillRect=ref(fill, "RectTransform"),
                           handleRect=ref(handle, "RectTransform"), onValueChanged=[mc(method)]))
        sliders[caption] = slider
    c.button(scard, "SettingsBackBtn", "Done", (0.5, 0), (220, 64), (0, 60), [mc("exitBtnAction")], color=GREEN)

    # The exit question (the first back from the main panel).
    exit_panel = c.panel(canvas, "ExitPanel", DIM, active=False)
    ecard = c.card(exit_panel, "ExitCard", (0.5, 0.5), (620, 320), (0, 0))
    c.label(ecard, "ExitQuestion", "Leave the game?", 44, box=(560, 70), pos=(0, 70), color=GOLD)
    c.button(ecard, "QuitBtn", "Quit", (0.5, 0.5), (170, 64), (-190, -50), [mc("QuitApp")], color=RED)
    c.button(ecard, "StayBtn", "Stay", (0.5, 0.5), (170, 64), (0, -50), [mc("exitBtnAction")], color=GREEN)
    c.button(ecard, "ExitMainMenuBtn", "Main menu", (0.5, 0.5), (170, 64), (190, -50),
             [call(home_door, "MenuFamilyDoor", "Open")], color=BLUE, size_text=26)

    s.add(handler, comp("MenuController", mainPnl=ref(main), VahicleSelectPnl=ref(vehicles), LevelSelectPnl=ref(levels),
                        settingPnl=ref(settings), buyBtn=ref(buy), SelectBtn=ref(select),
                        VahiclePrice=ref(price_badge), mainCoinTxt=ref(main_coins, "Text"),
                        vahicleCoinTxt=ref(vehicle_coins, "Text"), lvlCoinTxt=ref(level_coins, "Text"),
                        warnningEnoughCoinVahicleTxt=ref(message, "Text"), VahiclePriceText=ref(price_text, "Text"),
                        EpisodeSelectionPanel=ref(modes), ExitPanel=ref(exit_panel),
                        vahicles=[ref(p) for p in previews], levels=[ref(b) for b in buttons],
                        vahiclePricesValue=VEHICLE_PRICES, volumeSlider=ref(sliders["Effects"], "Slider"),
                        musicSlider=ref(sliders["Music"], "Slider"), DragObject=ref(drag, "dragRotation")))
    s.write("VehicleMenu")
    return names


def make_vehicle_loading():
    s = SceneFile()
    s.obj("Main Camera", tag="MainCamera", comps=[comp("Camera", clearColor=[0.05, 0.06, 0.1, 1]),
                                                  comp("AudioListener")])
    canvas = s.obj("LoadingCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
                                           comp("loadingHandler")])
    s.obj("Backdrop", canvas, comps=[stretch(), image([0.08, 0.1, 0.18, 1], raycast=False)])
    s.obj("Road", canvas, comps=[rect((0.5, 0), (1280, 160), (0, 80)), image([0.18, 0.18, 0.2, 1], raycast=False)])
    for k in range(6):
        s.obj("Stripe%d" % k, canvas, comps=[rect((0.5, 0), (120, 14), ((k - 2.5) * 220, 80)),
                                             image([1, 0.85, 0.2, 1], raycast=False)])
    s.obj("Title", canvas, comps=[rect((0.5, 0.5), (1000, 100), (0, 140)), text("GET READY", 80, GOLD)])
    s.obj("Tip", canvas, comps=[rect((0.5, 0.5), (1100, 80), (0, 40)),
                                text("Tip: the red blocks end the run. Change lanes, or fire the launcher at the "
                                     "crates.", 28, SOFT)])
    s.obj("LoadingText", canvas, comps=[rect((0.5, 0.5), (600, 60), (0, -60)), text("Loading...", 40)])
    s.write("Vehicle/Loading")


def make_vehicle_splash():
    s = SceneFile()
    s.obj("Main Camera", tag="MainCamera", comps=[comp("Camera", clearColor=[0, 0, 0, 1]), comp("AudioListener")])
    canvas = s.obj("SplashCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)])
    s.obj("Black", canvas, comps=[stretch(), image([0, 0, 0, 1], raycast=False)])
    s.obj("Title", canvas, comps=[rect((0.5, 0.5), (1000, 100), (0, 20)), text("ROBOT CAR GARAGE", 72, GOLD)])
    # The intro clip plays through the engine's full-screen player; the splash opens the menu right after.
    s.obj("Splash", comps=[comp("VideoPlayer", url="content/videos/GarageIntro.mp4"),
                           comp("GameSplash", videoName="content/videos/GarageIntro.mp4")])
    s.write("Vehicle/Splash")


# ---------------------------------------------------------------------------------------------------------------
# The episode menu.


def make_episode_menu():
    s = SceneFile()
    names = ["Robo " + p[0].split()[-1] for p in robot.PAINTS]
    table, previews = showroom(s, range(len(robot.PAINTS)), names)
    handler = s.obj("Menus_Script_Handler")
    h = lambda method, arg=None: call(handler, "Menus_Script_Handler", method, arg)  # noqa: E731
    sound = s.obj("MenuSound", comps=[comp("MenuSound")])
    c = Canvas(s, lambda: [call(sound, "MenuSound", "Play", "buttonClick")])
    canvas = s.obj("MenuCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)])
    music = s.obj("MenuMusic", comps=[comp("AudioSource", clip="MenuMusic", loop=True, playOnAwake=False, volume=0.6)])
    home_door = door(s, "HomeDoor", "", build_index=2)

    main = c.panel(canvas, "MainScreen")
    c.card(main, "TitleBacking", (0, 1), (600, 170), (320, -110), color=[0.04, 0.05, 0.1, 0.7])
    c.label(main, "Title", "ROBOT EPISODES", 64, anchor=(0, 1), box=(620, 90), pos=(340, -85), color=GOLD,
            align="MiddleLeft")
    c.label(main, "Subtitle", "Ten episodes, one robot car. Episode 5: the shopping mall.", 24, anchor=(0, 1),
            box=(620, 40), pos=(340, -150), color=SOFT, align="MiddleLeft")
    coins_badge = c.coins(main)
    c.button(main, "PlayBtn", "PLAY", (1, 0), (320, 100), (-230, 300), [h("playButton")], color=GREEN, size_text=52)
    c.button(main, "SettingsBtn", "Settings", (1, 0), (155, 60), (-312, 200), [h("OnsettingPressed")], color=GREY,
             size_text=26)
    c.button(main, "MoreAppsBtn", "More games", (1, 0), (155, 60), (-148, 200), [h("moreAppsButton")], color=GREY,
             size_text=24)
    c.button(main, "ExitBtn", "Exit", (1, 0), (155, 60), (-148, 125), [h("ExitGame")], color=RED, size_text=26)
    c.button(main, "MainMenuBtn", "< Main menu", (0, 1), (220, 60), (130, -230),
             [call(home_door, "MenuFamilyDoor", "Open")], color=GREY, size_text=26)

    chars = c.panel(canvas, "CharacterSelectPanel", active=False)
    card = c.card(chars, "CharacterCard", (1, 0.5), (460, 560), (-260, -20))
    c.label(card, "CharactersTitle", "CHOOSE YOUR ROBOT", 34, anchor=(0.5, 1), box=(440, 50), pos=(0, -40), color=GOLD)
    c.button(card, "PreviousBtn", "<", (0.5, 1), (110, 90), (-120, -130), [h("PreviousCharacter")], size_text=56)
    c.button(card, "NextBtn", ">", (0.5, 1), (110, 90), (120, -130), [h("NextCharacter")], size_text=56)
    c.label(card, "BrowseHint", "browse", 22, anchor=(0.5, 1), box=(120, 30), pos=(0, -130), color=SOFT)
    for k, name in enumerate(names):
        c.label(card, "PriceList%d" % k, "%s  -  %s" % (name, "free" if CHARACTER_PRICES[k] == 0 else
                                                         "%d coins" % CHARACTER_PRICES[k]),
                22, anchor=(0.5, 1), box=(420, 28), pos=(0, -195 - 27 * k), color=SOFT)
    price = c.label(card, "CharPriceText", "0", 34, anchor=(0.5, 0), box=(260, 50), pos=(0, 205), color=GOLD,
                    active=False)
    buy = c.button(card, "BuyCharButton", "BUY", (0.5, 0), (360, 90), (0, 130), [h("BuyCharacter")], color=ORANGE,
                   size_text=42, active=False)
    select = c.button(card, "SelectCharButton", "SELECT", (0.5, 0), (360, 90), (0, 130), [h("SelectCharacterButton")],
                      color=GREEN, size_text=42)
    short = c.label(chars, "NotEnoughMoney", "Not enough coins!", 34, anchor=(0.5, 0), box=(700, 60), pos=(-120, 110),
                    color=[1, 0.9, 0.5, 1], active=False)
    s.add(short, image([0.3, 0.05, 0.05, 0.9], raycast=False))
    c.button(chars, "BackBtn", "< Back", (0, 1), (170, 64), (110, -52), [show(chars, False), show(main, True)],
             color=GREY, size_text=28)

    levels = c.panel(canvas, "LevelSelection", DIM, active=False)
    c.label(levels, "LevelsTitle", "CHOOSE AN EPISODE", 56, anchor=(0.5, 1), box=(900, 80), pos=(0, -70), color=GOLD)
    buttons = []
    for i in range(EPISODES):
        x, y = (i % 5 - 2) * 210, 70 - (i // 5) * 210
        b = c.button(levels, "Episode%dBtn" % (i + 1), None, (0.5, 0.5), (180, 180), (x, y), [h("PlayLevel", i + 1)],
                     color=LOCKED, faced=True)
        faces(c, b, i + 1, "LOCKED", "MALL" if i + 1 == MALL_EPISODE else "PLAY", "NEW", GOLD)
        buttons.append(b)
    c.button(levels, "BackBtn", "< Back", (0, 1), (170, 64), (110, -52), [h("backButton")], color=GREY,
             size_text=28)

    setting = c.panel(canvas, "SettingDialog", DIM, active=False)
    scard = c.card(setting, "SettingCard", (0.5, 0.5), (560, 420), (0, 0))
    c.label(scard, "SettingTitle", "SETTINGS", 50, anchor=(0.5, 1), box=(500, 70), pos=(0, -50), color=GOLD)
    sound_btn = c.button(scard, "SoundBtn", None, (0.5, 0.5), (300, 70), (0, 60), [h("OnSoundPressed")], color=GREY)
    # Both buttons name what a press does. "Sound" 1 is on (the main menu's mixer keeps its effects level, 1 at
    # first, under the same key): a press stores 0 and shows SoundON, the way back on.
    sound_on = c.label(sound_btn, "SoundON", "Turn sound on", 30, box=(300, 60), active=False)
    sound_off = c.label(sound_btn, "SoundOff", "Turn sound off", 30, box=(300, 60))
    music_btn = c.button(scard, "MusicBtn", None, (0.5, 0.5), (300, 70), (0, -30), [h("OnMusicPressed")], color=GREY)
    music_on = c.label(music_btn, "MusicON", "Play music", 30, box=(300, 60), active=False)
    music_off = c.label(music_btn, "MusicOFF", "Mute music", 30, box=(300, 60))
    c.button(scard, "CloseSettingBtn", "Done", (0.5, 0), (220, 64), (0, 50), [h("CloseSetting")], color=GREEN)

    rate = c.panel(canvas, "RateUSDialog", DIM, active=False)
    rcard = c.card(rate, "RateCard", (0.5, 0.5), (620, 320), (0, 0))
    c.label(rcard, "RateQuestion", "Enjoying the episodes? Rate us!", 36, box=(580, 70), pos=(0, 70), color=GOLD)
    c.button(rcard, "RateNowBtn", "Rate now", (0.5, 0.5), (200, 64), (-120, -50), [h("OnRateUsMarket")], color=GREEN)
    c.button(rcard, "LaterBtn", "Later", (0.5, 0.5), (200, 64), (120, -50), [h("closeRateUsDialog")], color=GREY)
    c.button(main, "RateBtn", "Rate us", (1, 0), (155, 60), (-312, 125), [show(rate, True)], color=GREY, size_text=26)

    s.add(handler, comp("Menus_Script_Handler", CharacterSelectPanel=ref(chars), SelectCharButton=ref(select),
                        BuyCharButton=ref(buy), CharPriceText=ref(price), NotEnoughMoney=ref(short),
                        characters=[ref(p) for p in previews], charPrice=CHARACTER_PRICES, RateUSDialog=ref(rate),
                        main_menu_screen=ref(main), level_selection=ref(levels),
                        CoinsMainMenu=ref(coins_badge, "Text"), level=[ref(b) for b in buttons],
                        SoundON=ref(sound_on), SoundOff=ref(sound_off), MusicON=ref(music_on),
                        MusicOFF=ref(music_off), MenuMusic=ref(music), SettingDialog=ref(setting)))
    s.write("EpisodeMenu")


def make_episode_loading():
    s = SceneFile()
    s.obj("Main Camera", tag="MainCamera", comps=[comp("Camera", clearColor=[0.05, 0.06, 0.1, 1]),
                                                  comp("AudioListener")])
    canvas = s.obj("LoadingCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5),
                                           comp("LoadingSce", LoadingScreenTime=3)])
    s.obj("Backdrop", canvas, comps=[stretch(), image([0.1, 0.08, 0.2, 1], raycast=False)])
    s.obj("Title", canvas, comps=[rect((0.5, 0.5), (1000, 100), (0, 120)), text("NEXT EPISODE", 76, GOLD)])
    s.obj("Tip", canvas, comps=[rect((0.5, 0.5), (1100, 80), (0, 20)),
                                text("Tip: TRANSFORM turns the car into a robot that kicks crates away.", 28, SOFT)])
    s.obj("LoadingText", canvas, comps=[rect((0.5, 0.5), (600, 60), (0, -80)), text("Loading...", 40)])
    # The cover fades from the first frame (a tenth of its opacity a second), so the screen brightens as it waits.
    cover = s.obj("LoadingCover", canvas, comps=[stretch(), image([0, 0, 0, 1], raycast=False)])
    s.add(cover, comp("LoadingScriptNew", Loading=ref(cover, "Image")),
          comp("CustomEvents", OnStartEvent=[call(cover, "LoadingScriptNew", "LoadingTranspaernt")]))
    s.write("Episode/Loading")


# Episode n drives course EPISODE_COURSES[n - 1] (mode, level index) of the classic mode; the fifth is the mall.
EPISODE_COURSES = [(1, 0), (1, 1), (1, 2), (1, 3), (0, 0), (2, 0), (2, 1), (2, 2), (2, 3), (2, 4)]


def make_episode_gameplay():
    """The episode family's "GamePlay 3-New": the classic scene as make-classic.py writes it (run that first),
    with an EpisodeCourse in front that stores the episode's course before the HUD and the level loader wake,
    and without "Next level" (the next episode is chosen in the episode menu)."""
    with open(os.path.join(ARGS.content, "scenes", "GamePlay 3-New.json"), encoding="utf-8") as f:
        scene = json.load(f)

    def walk(objects):
        for o in objects:
            yield o
            yield from walk(o.get("children", []))

    top = max(o["id"] for o in walk(scene["objects"]))
    for o in walk(scene["objects"]):
        if o["name"] == "NextBtn":
            o["active"] = False
    course = {"id": top + 1, "name": "EpisodeCourse",
              "components": [comp("EpisodeCourse", modes=[m for m, _ in EPISODE_COURSES],
                                  levels=[n for _, n in EPISODE_COURSES])]}
    scene["objects"].insert(0, course)
    with open(os.path.join(ARGS.content, "scenes", "Episode", "GamePlay 3-New.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def write_build_list(name, entries):
    path = os.path.join(ARGS.content, "builds", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"scenes": entries}, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(os.path.join(ARGS.content, "scenes", "Vehicle"), exist_ok=True)
    os.makedirs(os.path.join(ARGS.content, "scenes", "Episode"), exist_ok=True)
    robot.write_paints()
    make_vehicle_splash()
    make_vehicle_loading()
    make_vehicle_menu()
    make_episode_loading()
    make_episode_menu()
    make_episode_gameplay()
    # The classic HUD asks the persistent loader for index 2 (home) and 3 (restart, next). In the vehicle family
    # 3 is the classic scene itself; in the episode family it is the episode "Loading", whose LoadingSce opens
    # the right course again (the mall for episode 5), since a restart of the mall must not land on the road.
    write_build_list("Vehicle", [
        {"name": "Splash", "file": "Vehicle/Splash"},
        {"name": "Loading", "file": "Vehicle/Loading"},
        {"name": "Main_Menu", "file": "VehicleMenu"},
        "GamePlay 3-New",
    ])
    write_build_list("Episode", [
        {"name": "GamePlay 3-New", "file": "Episode/GamePlay 3-New"},
        "GamePlay 3- ShoppingMall",
        {"name": "MainMenu", "file": "EpisodeMenu"},
        {"name": "Loading", "file": "Episode/Loading"},
    ])


if __name__ == "__main__":
    main()
