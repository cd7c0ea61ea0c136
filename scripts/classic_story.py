"""The classic mode's story and small effects, added to what make-classic.py writes: the fade from black as a
level opens, the camera shake when a rocket bursts, the safety net that puts a vehicle that fell off the world
back at the start, the two ladies by the road in the first level (one slips on her own, the other walks onto a
wet floor and falls), and the ending of mode 1: crossing the last finish plays a cutscene whose last clip shows
the ending's own panel, and its Continue button completes the level as before.

make-classic.py calls `sparks(r, sparks)` for the hit-sparks template, `level(r, level, mode, number)` for each
level resource and `scene(s, camera)` for the level scene; this module writes the ending's timeline and the
lady's walk (content/timelines/Classic/Mode1Ending.json, content/clips/LadyCrossing.json)."""

import json
import math
import os

from house import scene as scene_module
from house.scene import button, call, comp, find_in, image, label, rect, ref

ENDING = "Classic/Mode1Ending"
# At the top of clips/: a clip player's default clip from a subfolder is not found by its full name.
LADY_WALK = "LadyCrossing"
ENDING_LENGTH = 7.0
# The ending's lines: the car rolls under the last banner, then the panel.
ENDING_LINES = [
    (0.4, 3.0, "<b>Radio:</b> That was the last street of the city. Well driven!"),
    (3.3, 6.2, "<b>Radio:</b> Mode 2 is open: new streets, more crates, trickier lanes."),
]
FADE = 0.3
HIT_TAG = "RocketHit"


def write_json(folder, name, data):
    path = os.path.join(scene_module.CONTENT, folder, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def look(frm, at):
    dx, dy, dz = (at[i] - frm[i] for i in range(3))
    return (round(math.degrees(math.atan2(-dy, math.hypot(dx, dz))), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0)


def sparks(r, burst):
    """The sparks of a rocket's burst carry a small trigger of their own, so the scene can tell that a rocket hit."""
    burst["tag"] = HIT_TAG
    r.add(burst, comp("SphereCollider", isTrigger=True, radius=0.3),
          comp("Rigidbody", isKinematic=True, useGravity=False))


def level(r, level_obj, mode, number, spec):
    if (mode, number) == (1, 1):
        ladies(r, level_obj)
    if (mode, number) == (1, 5):
        ending(r, level_obj, spec["finish"])


def lady_model():
    """Whether the ladies can be the walker model (its clips "Walker@Idle", "Walker@Walk", "Walker@falling")."""
    return scene_module.engine_registers("ModelInstance") and \
        os.path.exists(os.path.join(scene_module.CONTENT, "models", "Walker.gltf"))


def lady_figure(r, parent, name, pos, color, tag, cry, walking=False):
    """A lady: the walker model, standing at ease or walking (`walking`) until her "falling" comes (the model's
    own "Walker@falling", which ends with the fall's end event); a capsule with a head where there is no model."""
    if lady_model():
        idle = "Walker@Walk" if walking else "Walker@Idle"
        o = r.obj(name, parent, pos=pos, tag=tag, comps=[
            comp("ModelInstance", model="Walker"),
            comp("Animation", clip=idle, clips=[idle, "Walker@falling"], playAutomatically=True)])
    else:
        o = r.obj(name, parent, pos=pos, tag=tag, comps=[
            comp("Animation", clips=["falling"], playAutomatically=False)])
        r.obj("Body", o, pos=(0, 0.85, 0), scale=(0.7, 0.85, 0.7),
              comps=[comp("MeshFilter", mesh="Capsule", color=color)])
        r.obj("Head", o, pos=(0, 1.85, 0), scale=(0.4, 0.4, 0.4),
              comps=[comp("MeshFilter", mesh="Sphere", color=[0.95, 0.8, 0.65, 1])])
    # Once she lies on the ground (the fall's end event) she says so.
    ouch = r.obj(name + "Cry", o, pos=(0, 1.2, 0), active=False, comps=[
        comp("Label", text=cry, size=0.5, color=[1, 0.6, 0.5, 1], billboard=True)])
    r.add(o, comp("CustomEvents", OnAnimationEndEvent=[call(ouch, "SceneObject", "SetActive", True)]))
    return o


def ladies(r, level_obj):
    """Two ladies on the grass east of the road: one slips ten seconds into the level, the other walks onto the
    wet floor by the kerb and falls a second later."""
    write_json("clips", LADY_WALK, {
        "length": 4.0, "wrapMode": "ClampForever", "relative": True,
        "curves": [{"property": "localPosition", "interpolation": "linear",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 4.0, "value": [-3.2, 0, 0]}]}]})
    slipping = lady_figure(r, level_obj, "Lady", (9.5, 0, 42), [0.85, 0.35, 0.55, 1], "lady", "Whoops!")
    r.add(slipping, comp("WomanFalling"))
    r.obj("LadyLabel", slipping, pos=(0, 2.5, 0), comps=[
        comp("Label", text="Careful!", size=0.5, color=[1, 0.85, 0.9, 1], billboard=True)])

    walk = r.obj("LadyWalk", level_obj, pos=(12.0, 0, 28), comps=[
        comp("Animation", clips=[LADY_WALK], clip=LADY_WALK, playAutomatically=True)])
    walker = lady_figure(r, walk, "WalkingLady", (0, 0, 0), [0.45, 0.3, 0.75, 1], "lady", "Ouch!", walking=True)
    walker["transform"] = {"rotation": [0, -90, 0]}
    r.add(walker, comp("CapsuleCollider", radius=0.35, height=1.7, center=[0, 0.85, 0]),
          comp("Rigidbody", isKinematic=True, useGravity=False))
    wet = r.obj("WetFloor", level_obj, pos=(8.8, 0.5, 28), comps=[
        comp("BoxCollider", isTrigger=True, size=[1.2, 1, 1.4]), comp("CutSceneCollision")])
    r.obj("WetFloorSign", wet, pos=(0.3, 0.1, 0.6), scale=(0.5, 0.8, 0.1),
          comps=[comp("MeshFilter", mesh="Box", color=[1, 0.85, 0.1, 1])])
    r.obj("WetFloorLabel", wet, pos=(0, 1.6, 0), comps=[
        comp("Label", text="Wet floor", size=0.45, color=[1, 0.9, 0.3, 1], billboard=True)])


def ending(r, level_obj, finish_z):
    """The end of mode 1: the finish plays the ending instead of completing at once."""
    cam_at = (5.5, 3.2, finish_z + 9)
    tracks = [
        {"name": "Shot", "type": "ActivationTrack", "clips": [{"start": 0, "duration": ENDING_LENGTH}]},
        {"name": "Letterbox", "type": "ActivationTrack", "clips": [{"start": 0, "duration": ENDING_LENGTH}]},
        {"name": "Subtitles", "type": "SubtitleTrack", "clips": [
            {"start": a, "duration": round(b - a, 3), "blendIn": FADE, "blendOut": FADE,
             "fields": {"subtitleText": line}} for a, b, line in ENDING_LINES]},
        # The last clip: the ending's own panel.
        {"name": "Ending", "type": "SignalTrack", "clips": [
            {"start": ENDING_LENGTH - 0.5, "duration": 0.5, "fields": {"function": "ShowLevelComplete"}}]},
    ]
    write_json("timelines", ENDING, {"duration": ENDING_LENGTH, "tracks": tracks})

    cutscene = r.obj("EndingCutscene", level_obj)
    shot = r.obj("EndingShot", cutscene, pos=cam_at, rot=look(cam_at, (0, 1, finish_z - 2)), active=False, comps=[
        comp("Camera", fieldOfView=55, nearClipPlane=0.1, farClipPlane=400, depth=2,
             clearColor=[0.55, 0.75, 0.95, 1])])
    canvas = r.obj("EndingCanvas", cutscene, comps=[
        comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=20)])
    bars = r.obj("EndingLetterbox", canvas, active=False, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])])
    r.obj("EndingBarTop", bars, comps=[
        comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1], sizeDelta=[0, 100]),
        image([0, 0, 0, 1])])
    lower = r.obj("EndingBarBottom", bars, comps=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 0], pivot=[0.5, 0], sizeDelta=[0, 120]),
        image([0, 0, 0, 1])])
    subtitle = r.obj("EndingSubtitle", lower, comps=[
        rect((0.5, 0.5), (1180, 100)),
        comp("Text", text="", fontSize=30, color=[1, 1, 1, 0], alignment="MiddleCenter", raycastTarget=False,
             richText=True)])
    # A dialog: it slides in from a random edge when the ending shows it, and out to another before it hides.
    panel = r.obj("EndingPanel", canvas, active=False, comps=[rect((0.5, 0.5), (640, 360)),
                                                              image([0.05, 0.12, 0.2, 0.95]),
                                                              comp("DialogAnimation")])
    label(r, panel, "EndingTitle", "Mode 1 complete!", 52, box=(600, 80), pos=(0, 100))
    label(r, panel, "EndingText", "Every street of the city driven.", 28, box=(600, 50), pos=(0, 25))
    button(r, panel, "ContinueBtn", "Continue", (0.5, 0.5), (280, 70), (0, -90), [
        call(panel, "DialogAnimation", "exitAnimation"),
        call(level_obj, "LevelHandler", "HideShowGamePlayHUD", True),
        call(level_obj, "LevelHandler", "LevelComplete")], color=[0.2, 0.6, 0.3, 1])
    r.add(cutscene,
          comp("PlayableDirector", playOnAwake=False, bindings=[
              {"track": "Shot", "object": ref(shot)}, {"track": "Letterbox", "object": ref(bars)},
              {"track": "Subtitles", "object": ref(subtitle)}, {"track": "Ending", "object": ref(cutscene)}]),
          comp("CutSceneManager", playabledirector=ref(cutscene, "PlayableDirector"), timelines=[ENDING],
               LevelCompletePanel=ref(panel)))

    volume = find_in([level_obj], "FinishVolume")
    events = next(c for c in volume["components"] if c["type"] == "CustomEvents")
    events["fields"]["OnTriggerEnterEvent"] = [call(level_obj, "LevelHandler", "HideShowGamePlayHUD", False),
                                               call(cutscene, "CutSceneManager", "PlayCutsceneNum", 0)]


def scene(s, camera):
    """The level scene: the shake lens under the camera with what sets it off, the safety net, the fade."""
    lens = s.obj("ShakeLens", camera, active=False, comps=[
        comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=400, depth=0.5,
             clearColor=[0.55, 0.75, 0.95, 1]),
        comp("ShakeCamera", shakePosition=True, shakeRotation=True, shakeIntensity=0.3, shakeDecay=0.012),
        comp("DisableMe", destroy=False, time=0.6)])
    s.add(lens, comp("CustomEvents", OnEnableEvent=[call(lens, "ShakeCamera", "DoShake")]))
    # Every course runs up the road from the origin: one volume over all of them hears the sparks of a burst.
    s.obj("RocketHitListener", pos=(0, 0, 110), comps=[
        comp("BoxCollider", isTrigger=True, size=[160, 60, 320]),
        comp("CustomEvents", TriggerTagToDetect=HIT_TAG, OnTriggerEnterEvent=[call(lens, "SceneObject", "SetActive",
                                                                                   True)])])

    # A vehicle that leaves the world (over the kerb and off the edge of the grass) comes back at the start.
    vehicle = find_in(s.objects, "Vehicle")
    s.add(vehicle, comp("CircleCollider2D", radius=1.0))
    node = s.obj("RespawnNode", pos=(0, 1.5, 0))
    s.obj("FallCatcher", pos=(0, -14, 0), comps=[
        comp("BoxCollider2D", isTrigger=True, size=[2000, 4]), comp("Respawn", RespawnNode=ref(node))])

    fade = s.obj("FadeCanvas", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                           sortingOrder=30)])
    s.obj("BrightUp", fade, comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                   image([0, 0, 0, 1], raycast=False), comp("BrightUp")])
