"""The house's story and its small effects: the opening cutscene (the Father has just shut the child in and goes
back to his match) with its subtitles and its Skip button, the first hint typed out with key clicks once the
cutscene is over, the fade from black as the level opens, the camera shake when a parent catches the child,
the pick-ups turning slowly where they lie, and the developer tools (the frame-rate readout) the developer
overlay can switch on.

`place(ctx)` is called by make-house.py once the puzzles and the people are placed; it needs the scene file
(`s`), the HUD objects (`hud`), the child (`player`) and the camera rig (`camera`). It writes the cutscene's
timeline and the stand-in's walk next to the scene (content/timelines/House/Intro.json and
content/clips/Cutscenes/FatherBackToTV.json).

The opening, 18 s (a player can skip it at any moment):
  0.0  the hall: the Father in front of the kids' room door he has just shut ("That's it! ...")
  4.8  he turns and walks down the hall to the living room ("Now, where was I...")
  11.4 the living room: the Father back in front of the TV
  14.6 the kids' room: the child, alone ("The padlock's code must be written down somewhere...")
While it plays the touch controls, the look ray and the centre dot are away, the letterbox bars cover the HUD's
top and bottom rows and the subtitles sit in the lower bar, well under the HUD's message line. When it ends or is
skipped, the controls come back and the first hint types itself out."""

import json
import math
import os

from . import scene as scene_module
from .building import mesh
from .scene import button, call, comp, image, rect, ref, text

TIMELINE = "House/Intro"
FATHER_WALK = "Cutscenes/FatherBackToTV"
DURATION = 18.0

# The letterbox: its bars cover the HUD's top row (cash, hint, pause) and its bottom row (the inventory); the
# HUD's message line (160 to 200 canvas units up) stays clear of the lower bar.
TOP_BAR = 110
BOTTOM_BAR = 130
SUBTITLE_SIZE = 30

# The Father's lines and the child's, with when they show. Each line fades in and out over FADE seconds.
FADE = 0.3
LINES = [
    (1.0, 3.4, "<b>Father:</b> That's it! You stay in your room until I say so."),
    (3.6, 6.0, "<b>Father:</b> The padlock stays on. And not a sound from you!"),
    (7.0, 10.4, "<b>Father:</b> Now, where was I... Ah, the match!"),
    (11.8, 14.3, "<b>Father:</b> Finally, some peace and quiet."),
    (15.0, 17.8, "<b>You:</b> The padlock's code must be written down somewhere... Time to sneak out."),
]

# The shots: a camera each (drawn over the player's camera while its clip plays), from where, looking at what.
SHOTS = [
    ("DoorShot", 0.0, 6.2, (0.9, 1.75, 2.6), (-3.6, 1.2, 5.0)),
    ("HallShot", 6.2, 11.4, (0.4, 1.9, -6.9), (-1.6, 0.9, 1.5)),
    ("TVShot", 11.4, 14.6, (-8.6, 1.8, 1.3), (-7.6, 0.9, -3.0)),
    ("RoomShot", 14.6, DURATION, (-4.6, 1.9, 7.3), (-7.0, 0.8, 4.6)),
]

# The stand-in Father: in front of the kids' door, then down the middle of the hall and through the living
# room's double door (keys: time, position, yaw). The real Father waits at the TV all along.
FATHER_KEYS = [
    (0.0, (-3.3, 0.0, 5.9), -90),
    (4.5, (-3.3, 0.0, 5.9), -90),
    (5.2, (-3.2, 0.0, 5.6), 150),
    (6.6, (-1.0, 0.0, 3.8), 180),
    (10.4, (-1.0, 0.0, -2.6), 180),
    (11.0, (-1.8, 0.0, -3.0), 250),
    (12.0, (-3.6, 0.0, -3.0), 270),
]
FATHER_COLOR = [0.25, 0.35, 0.6, 1]

# The first hint types itself at this many seconds a character, to the key clicks.
TYPING_SPEED = 0.03


def objects_with(s, type_name):
    found, stack = [], list(reversed(s.objects))
    while stack:
        o = stack.pop()
        if any(c["type"] == type_name for c in o["components"]):
            found.append(o)
        stack.extend(reversed(o.get("children", [])))
    return found


def component(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name)


def look(frm, at):
    """Euler angles (pitch, yaw, 0) of a camera at `frm` looking at `at` (+Z forward, positive pitch looks
    down)."""
    dx, dy, dz = (at[i] - frm[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (round(pitch, 2), round(yaw, 2), 0)


def write_json(folder, name, data):
    path = os.path.join(scene_module.CONTENT, folder, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_assets():
    write_json("clips", FATHER_WALK, {
        "length": FATHER_KEYS[-1][0],
        "wrapMode": "ClampForever",
        "curves": [
            {"property": "localPosition", "interpolation": "linear",
             "keys": [{"time": t, "value": list(p)} for t, p, _ in FATHER_KEYS]},
            {"property": "localEulerAngles", "interpolation": "linear",
             "keys": [{"time": t, "value": [0, yaw, 0]} for t, _, yaw in FATHER_KEYS]},
        ]})
    tracks = [
        # The letterbox canvas and every shot show only while their clip plays; when the cutscene ends or is
        # skipped they go back to hidden. Tracks without clips keep their object hidden for the whole cutscene.
        {"name": "Letterbox", "type": "ActivationTrack", "clips": [{"start": 0, "duration": DURATION}]},
        {"name": "CenterDot", "type": "ActivationTrack", "clips": []},
    ]
    for name, start, end, _, _ in SHOTS:
        tracks.append({"name": name, "type": "ActivationTrack", "clips": [{"start": start, "duration": end - start}]})
    tracks += [
        {"name": "FatherStandIn", "type": "ActivationTrack", "clips": [{"start": 0, "duration": SHOTS[1][2]}]},
        {"name": "FatherWalk", "type": "AnimationTrack", "clips": [{"start": 0, "fields": {"clip": FATHER_WALK}}]},
        {"name": "Subtitles", "type": "SubtitleTrack", "clips": [
            {"start": a, "duration": round(b - a, 3), "blendIn": FADE, "blendOut": FADE,
             "fields": {"subtitleText": line}} for a, b, line in LINES]},
    ]
    write_json("timelines", TIMELINE, {"duration": DURATION, "tracks": tracks})


def place(ctx):
    s, hud = ctx.s, ctx.hud
    write_assets()

    # ---- the cutscene's canvas: letterbox bars, the subtitle line, Skip (above the HUD, under the loader) ----
    letterbox = s.obj("CutsceneCanvas", active=False, comps=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=20)])
    # The first-time card waits for the cutscene to end, so it covers none of its shots.
    for c in hud["root"]["components"]:
        if c["type"] == "HowToPlayOverlay":
            c["fields"]["waitWhileShown"] = ref(letterbox)
    s.obj("LetterboxTop", letterbox, comps=[
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, TOP_BAR]),
        image([0, 0, 0, 1])])
    lower = s.obj("LetterboxBottom", letterbox, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, BOTTOM_BAR]),
        image([0, 0, 0, 1])])
    subtitle = s.obj("SubtitleText", lower, comps=[
        rect((0.5, 0.5), (1180, 110)),
        comp("Text", text="", fontSize=SUBTITLE_SIZE, color=[1, 1, 1, 0], alignment="MiddleCenter",
             raycastTarget=False, richText=True)])

    cutscene = s.obj("Cutscene")
    # ---- the shots and the stand-in Father ----
    shots = {}
    for name, _, _, frm, at in SHOTS:
        shots[name] = s.obj(name, cutscene, pos=frm, rot=look(frm, at), active=False, comps=[
            comp("Camera", fieldOfView=55, nearClipPlane=0.05, farClipPlane=120, depth=2,
                 clearColor=[0.55, 0.72, 0.9, 1])])
    stand_in = s.obj("FatherStandIn", cutscene, pos=FATHER_KEYS[0][1], rot=(0, FATHER_KEYS[0][2], 0), active=False)
    s.obj("Body", stand_in, pos=(0, 0.9, 0), scale=(0.8, 0.9, 0.8), comps=[mesh("Capsule", FATHER_COLOR)])
    s.obj("Head", stand_in, pos=(0, 1.95, 0.05), scale=(0.42, 0.42, 0.42), comps=[mesh("Sphere", [0.95, 0.8, 0.65, 1])])

    button(s, letterbox, "SkipBtn", "Skip", (1, 1), (150, 64), (-100, -55), [
        call(cutscene, "PlayableDirector", "Stop")], color=[0.3, 0.3, 0.35, 0.95])

    # ---- the director and the manager; the cutscene starts with the scene ----
    root = hud["root"]
    hint_text = hud["hintText"]
    bindings = [{"track": "Letterbox", "object": ref(letterbox)},
                {"track": "CenterDot", "object": ref(s.find("CenterDot"))},
                {"track": "FatherStandIn", "object": ref(stand_in)},
                {"track": "FatherWalk", "object": ref(stand_in)},
                {"track": "Subtitles", "object": ref(subtitle)}]
    bindings += [{"track": name, "object": ref(o)} for name, o in shots.items()]
    s.add(cutscene,
          comp("PlayableDirector", playOnAwake=False, bindings=bindings,
               played=[call(root, "UIHandler", "DisableCFCGInteractable")],
               stopped=[call(root, "UIHandler", "EnableCFCGInteractable"),
                        call(hint_text, "SceneObject", "SetActive", True)]),
          comp("CutSceneManager", playabledirector=ref(cutscene, "PlayableDirector"), timelines=[TIMELINE],
               LevelCompletePanel=ref(s.find("LevelCompletePanel"))),
          comp("CustomEvents", OnStartEvent=[call(cutscene, "CutSceneManager", "PlayCutsceneNum", 0)]))

    # ---- the first hint types itself out once the cutscene is over, to key clicks ----
    # The hint text waits, hidden, for the cutscene's end: the hint handler writes the first hint into it at
    # the start, the typewriter takes that text when the label first shows and types it out.
    hint_text["active"] = False
    s.add(hint_text,
          comp("AudioSource", clip="KeyClicks", playOnAwake=True, loop=False, volume=0.6),
          comp("Typewriter", typingSpeed=TYPING_SPEED, audioClips=["KeyClicks"]))

    # ---- the pick-ups turn slowly where they lie, so they catch the eye ----
    for item in objects_with(s, "SimpleInventoryObject"):
        s.add(item, comp("RotateObj", Speed=40, rotateDirection="RotateY"))

    # ---- a catch shakes the view: the lens under the camera rig, drawn over the player's camera for a moment.
    # The parents vanish the moment one of them catches the child; the Father's going is the cue. ----
    lens = s.obj("ShakeLens", ctx.camera, active=False, comps=[
        comp("Camera", fieldOfView=60, nearClipPlane=0.05, farClipPlane=200, depth=0.5,
             clearColor=[0.55, 0.72, 0.9, 1]),
        comp("ShakeCamera", shakePosition=True, shakeRotation=True, shakeIntensity=0.25, shakeDecay=0.01),
        comp("DisableMe", destroy=False, time=0.6)])
    s.add(lens, comp("CustomEvents", OnEnableEvent=[call(lens, "ShakeCamera", "DoShake")]))
    # (When the house is left the Father goes with it; the lens then stays as it is and nothing shakes.)
    s.add(s.find("Father"), comp("CustomEvents", OnDisableEvent=[call(lens, "SceneObject", "SetActive", True)]))

    # ---- the level opens from black (over the HUD and the cutscene, under the loader) ----
    fade = s.obj("FadeCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                           sortingOrder=30)])
    s.obj("BrightUp", fade, comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   image([0, 0, 0, 1], raycast=False), comp("BrightUp")])

    # ---- developer tools: hidden until the developer overlay's Tools window shows them ----
    fps = s.obj("FPSCounter", root, tag="DeveloperTool", active=False, comps=[
        rect((0, 1), (220, 34), (130, -92)), text("", 22, [0.6, 1, 0.6, 1], "MiddleLeft")])
    s.add(fps, comp("FPSCS", FPSText=ref(fps, "Text")))
