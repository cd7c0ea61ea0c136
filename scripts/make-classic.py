#!/usr/bin/env python3
"""Writes the classic mode's content: the level scene "GamePlay 3-New" (build index 3), the named resources it
builds its levels from (content/resources/Assets/... and Mode<m>/Level0<n>), the transform clip, and the
episode menu's shopping-mall course "GamePlay 3- ShoppingMall" (a classic level scene of its own). The JSON
it writes under content/ is what the game loads; edit this file and run it again
(python3 scripts/make-classic.py) rather than editing the output by hand.

The levels are described in content/README.md ("The classic mode").

Coordinates: metres, Y up, +Z is the way on (every course runs north from the start line at the origin).
"""

import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from house.scene import (PANEL, WHITE, SceneFile, button, call, comp, configure, engine_registers, image,  # noqa
                         label, rect, ref, stretch, text)
import classic_visuals  # noqa: E402  (the street and the mall drawn with textures)
import classic_story  # noqa: E402  (the cutscenes' part: the ending, the ladies, the shake, the fade)
from menus2 import robot as robot_model  # noqa: E402  (the robot written out, its paints)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
_args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
_args.add_argument("--engine-root", default=ROOT, help="the source tree whose engine/ decides what scenes may use")
_args.add_argument("--content", default=os.path.join(ROOT, "content"), help="where to write")
ARGS = _args.parse_args()
configure(ARGS.content, ARGS.engine_root)

HAS_LIGHT = engine_registers("Light")
HAS_AMBIENT = engine_registers("AmbientLight")
HAS_STORY = engine_registers("CutSceneManager") and engine_registers("ShakeCamera")
# The secondary menus' choice of paint dresses the robot; their home buttons lead back to the vehicle menu's modes.
HAS_SELECTOR = engine_registers("PlayerSelector")
HAS_MODES_RETURN = engine_registers("ModesReturn")


def window_draws_models():
    """Whether the committed window renderer draws model renderers (they are registered before it does)."""
    found = subprocess.run(["git", "-C", ARGS.engine_root, "grep", "-q", "MeshRenderer", "HEAD", "--",
                            "engine/platform"], check=False, capture_output=True)
    return found.returncode == 0


# The car that becomes a robot is the models' "Robot" once the window can draw it; until then, boxes.
HAS_MODELS = (engine_registers("ModelInstance") and window_draws_models() and
              os.path.exists(os.path.join(ARGS.content, "models", "Robot.gltf")))

COURSE_HALF_WIDTH = 7.0
RED = [0.85, 0.12, 0.1, 1]
CRATE = [0.75, 0.55, 0.25, 1]


def mesh(shape, color):
    return comp("MeshFilter", mesh=shape, color=color)


def box(s, name, parent, pos, size, color, solid=True, tag=None, extra=()):
    comps = [mesh("Box", color)]
    if solid:
        comps.append(comp("BoxCollider"))
    comps.extend(extra)
    return s.obj(name, parent, pos=pos, scale=size, tag=tag, comps=comps)


class ResourceFile(SceneFile):
    """A named resource: one root object (content/resources/<name>.json)."""

    def write_resource(self, name):
        assert len(self.objects) == 1, name
        path = os.path.join(ARGS.content, "resources", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"root": self.objects[0]}, f, indent=1)
            f.write("\n")


def write_clip(name, clip):
    path = os.path.join(ARGS.content, "clips", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(clip, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------------------
# Shared resources: the environment, the rocket, its shell and the sparks.


def make_environment():
    r = ResourceFile()
    env = r.obj("Environment")
    # One long road with kerbs, grass on both sides, and a few far buildings to give the eye something.
    box(r, "Road", env, (0, -0.25, 110), (2 * COURSE_HALF_WIDTH, 0.5, 280), [0.28, 0.28, 0.3, 1])
    box(r, "GrassWest", env, (-40, -0.3, 110), (66, 0.5, 280), [0.3, 0.55, 0.27, 1])
    box(r, "GrassEast", env, (40, -0.3, 110), (66, 0.5, 280), [0.3, 0.55, 0.27, 1])
    for side, x in (("West", -COURSE_HALF_WIDTH - 0.3), ("East", COURSE_HALF_WIDTH + 0.3)):
        box(r, "Kerb" + side, env, (x, 0.4, 110), (0.6, 0.8, 280), [0.85, 0.85, 0.8, 1])
    box(r, "BackWall", env, (0, 1, -25), (2 * COURSE_HALF_WIDTH + 1.2, 2, 1), [0.85, 0.85, 0.8, 1])
    for i in range(8):
        z = 10 + i * 30
        h = 6 + (i * 7) % 9
        box(r, f"Building{i}W", env, (-22, h / 2, z), (8, h, 10), [0.55, 0.58, 0.7, 1], solid=False)
        box(r, f"Building{i}E", env, (22, (h + 3) / 2, z + 12), (8, h + 3, 10), [0.7, 0.6, 0.55, 1], solid=False)
    if HAS_MODELS:
        classic_visuals.dress_street(r, env, ARGS.content)
    r.write_resource("Assets/Environment")


def make_rocket():
    r = ResourceFile()
    # The template's own rotation is the one every rocket flies with: straight up the course.
    rocket = r.obj("Rocket", comps=[
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("SphereCollider", isTrigger=True, radius=0.35),
        comp("RocketFlight", speed=25, shellResource="Assets/Shell", hitResource="Assets/HitSparks"),
        comp("DisableMe", destroy=True, time=3),
    ])
    r.obj("Body", rocket, scale=(0.25, 0.25, 0.9), comps=[mesh("Box", [0.9, 0.9, 0.85, 1])])
    r.obj("Tip", rocket, pos=(0, 0, 0.5), scale=(0.22, 0.22, 0.22), comps=[mesh("Sphere", RED)])
    r.obj("Exhaust", rocket, pos=(0, 0, -0.5), comps=[
        comp("Trail", time=0.1, minVertexDistance=0.1, startWidth=0.25, endWidth=0.0,
             startColor=[1, 0.7, 0.2, 1], endColor=[1, 0.2, 0.1, 0]),
        comp("TrailEffectManager", isMoveUp=True)])
    r.write_resource("Assets/Rocket")

    r = ResourceFile()
    # Thrown out sideways from the launcher (its forward is east).
    r.obj("Shell", rot=(0, 90, 0), scale=(0.12, 0.12, 0.25), comps=[
        mesh("Cylinder", [0.95, 0.75, 0.2, 1]), comp("BoxCollider"), comp("Rigidbody", mass=0.2),
        comp("ShellRemover_Handler")])
    r.write_resource("Assets/Shell")

    r = ResourceFile()
    r.obj("HitSparks", comps=[
        comp("ParticleSystem", looping=False, duration=0.3, playOnAwake=True, startLifetime=0.6, startSpeed=6,
             gravityModifier=0.6, startSize=0.12, startColor=[1, 0.8, 0.3, 1], maxParticles=60, rateOverTime=0,
             bursts=[{"time": 0, "count": 40, "cycles": 1}], shape={"enabled": True, "angle": 70, "radius": 0.2},
             collision={"enabled": False}),
        comp("HitParticles_Enabler")])
    if HAS_STORY:
        classic_story.sparks(r, r.objects[0])
    r.write_resource("Assets/HitSparks")


def make_transform_clip():
    # The car hops, spins once and lands as the other form.
    write_clip("Classic/RobotIntocar", {
        "length": 0.6, "wrapMode": "Once", "relative": True,
        "curves": [
            {"property": "localPosition", "interpolation": "smooth",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.3, "value": [0, 1.0, 0]},
                      {"time": 0.6, "value": [0, 0, 0]}]},
            {"property": "localEulerAngles", "interpolation": "linear",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.6, "value": [0, 360, 0]}]},
        ]})


# ---------------------------------------------------------------------------------------------------------------
# The levels. Each is a course up the road: a start line, hazards (touching one fails the level), crates to shoot
# or knock over, and the finish gate, whose volume completes the level through the level's LevelHandler.

# The layouts: the finish's distance, the hazards (x, z, width along x) and the crates (x, z). The road has a
# centre line and two lanes at x = -2.4 and 2.4 (the car is 1.8 wide); crates stand on the centre line, where
# the launcher (which always fires straight up the road) clears them, and hazards close a lane or the centre
# for a stretch, so the way through weaves. The fifth level of each mode is its end: completing it goes back to
# the main menu.
LEVELS = {
    (1, 1): {"finish": 60, "hazards": [(-5, 30, 2.5), (5, 45, 2.5)], "crates": [(0, 20)], "tutorials": True},
    (1, 2): {"finish": 70, "hazards": [(-2.4, 30, 2), (2.4, 40, 2)], "crates": [(0, 18), (0, 48)]},
    (1, 3): {"finish": 80, "hazards": [(-5, 20, 2.5), (5, 20, 2.5), (-2.4, 45, 2), (2.4, 45, 2)],
             "crates": [(0, 30), (0, 60)]},
    (1, 4): {"finish": 90, "hazards": [(-2.4, 35, 2), (2.4, 35, 2), (-5, 60, 2.5), (5, 60, 2.5), (-2.4, 80, 2),
                                       (2.4, 80, 2)],
             "crates": [(0, 25), (0, 50), (0, 70)]},
    (1, 5): {"finish": 100, "hazards": [(0, 20, 2), (-5, 30, 2.5), (5, 30, 2.5), (-2.4, 55, 2), (2.4, 55, 2),
                                        (0, 70, 2)],
             "crates": [(0, 40), (0, 85)]},
    (2, 1): {"finish": 70, "hazards": [(0, 35, 2), (-5, 50, 2.5)], "crates": [(0, 20), (0, 55)]},
    (2, 2): {"finish": 80, "hazards": [(-2.4, 25, 2), (0, 40, 2), (2.4, 55, 2)], "crates": [(0, 15), (0, 65)]},
    (2, 3): {"finish": 90, "hazards": [(0, 20, 2), (-2.4, 40, 2), (2.4, 40, 2), (0, 60, 2)],
             "crates": [(0, 30), (0, 75)]},
    (2, 4): {"finish": 100, "hazards": [(2.4, 20, 2), (-2.4, 40, 2), (2.4, 60, 2), (-2.4, 80, 2)],
             "crates": [(0, 30), (0, 50), (0, 70)]},
    (2, 5): {"finish": 110, "hazards": [(0, 25, 2), (-2.4, 45, 2), (2.4, 45, 2), (0, 65, 2), (-5, 90, 2.5),
                                        (5, 90, 2.5)],
             "crates": [(0, 15), (0, 55), (0, 78), (0, 100)]},
}

# Where the HUD's fight and transform buttons sit (canvas units from the bottom-right corner): the tutorial
# prompts of the first level ring them.
KICK_BTN = (-95, 300)
PUNCH_BTN = (-235, 240)
TRANSFORM_BTN = (-110, 450)
ROCKET_BTN = (-110, 120)


def prompt(r, canvas, name, at, caption=None):
    """A ring over one of the HUD's buttons, pulsing while its animator runs, with a caption if it needs one."""
    ring = r.obj(name, canvas, comps=[rect((1, 0), (150, 150), at), image([1, 0.9, 0.2, 0.55], "Circle", raycast=False),
                                      comp("Animator", enabled=False, runtimeAnimatorController="Pulse")])
    if caption:
        r.obj("Caption", ring, comps=[rect((0.5, 1), (360, 40), (-80, 30)), text(caption, 26, [1, 0.95, 0.4, 1])])
    return ring


def make_level(mode, number, spec, into=None):
    """One course; written as the named resource Mode<mode>/Level0<number>, or into the scene `into`."""
    r = into or ResourceFile()
    level = r.obj("Level")
    r.add(level, comp("LevelHandler"))
    finish_z = spec["finish"]
    r.obj("StartLine", level, pos=(0, 0.01, 2), scale=(2 * COURSE_HALF_WIDTH, 0.02, 0.6),
          comps=[mesh("Box", WHITE)])

    for i, (x, z, width) in enumerate(spec["hazards"]):
        hazard = box(r, f"Hazard{i + 1}", level, (x, 0.6, z), (width, 1.2, 1.2), RED, extra=[comp("LEvelFail")])
        r.obj("Stripe", hazard, pos=(0, 0.51, 0), scale=(1, 0.02, 0.3), comps=[mesh("Box", [1, 0.85, 0.1, 1])])
    for i, (x, z) in enumerate(spec["crates"]):
        box(r, f"Crate{i + 1}", level, (x, 0.75, z), (1.5, 1.5, 1.5), CRATE, tag="Target")

    # The finish gate: posts, a banner, and the volume that completes the level.
    gate = r.obj("Finish", level)  # its parts are placed in level coordinates: the gate stays at the origin
    for side, x in (("West", -COURSE_HALF_WIDTH + 0.4), ("East", COURSE_HALF_WIDTH - 0.4)):
        box(r, "Post" + side, gate, (x, 2.5, finish_z), (0.5, 5, 0.5), WHITE, solid=False)
    box(r, "Banner", gate, (0, 4.6, finish_z), (2 * COURSE_HALF_WIDTH - 0.4, 0.8, 0.3), [0.15, 0.7, 0.25, 1],
        solid=False)
    r.obj("FinishSign", gate, pos=(0, 5.8, finish_z), comps=[comp("Label", text="FINISH", size=1.2,
                                                                   color=[0.3, 1, 0.4, 1], billboard=True)])
    r.obj("FinishLine", gate, pos=(0, 0.01, finish_z), scale=(2 * COURSE_HALF_WIDTH, 0.02, 1.5),
          comps=[mesh("Box", [0.1, 0.1, 0.1, 1])])
    # The HUD pays for every completion it is told of, so the volume completes the level once and then goes:
    # driving out and back in again pays nothing more.
    finish = r.obj("FinishVolume", gate, pos=(0, 1.5, finish_z))
    r.add(finish, comp("BoxCollider", isTrigger=True, size=[2 * COURSE_HALF_WIDTH, 3, 2]),
          comp("CustomEvents", TriggerTagToDetect="PlayerC",
               OnTriggerEnterEvent=[call(level, "LevelHandler", "LevelComplete"),
                                    call(finish, "SceneObject", "SetActive", False)]))

    if spec.get("tutorials"):
        make_tutorials(r, level)
    if HAS_STORY:
        classic_story.level(r, level, mode, number, spec)
    if into is None:
        r.write_resource(f"Mode{mode}/Level0{number}")
    return level


def make_tutorials(r, level):
    """The first level teaches the transform and the fight: its own overlay rings the HUD's buttons."""
    canvas = r.obj("TutorialCanvas", level, comps=[comp("Canvas", referenceResolution=[1280, 720],
                                                        matchWidthOrHeight=0.5, sortingOrder=15)])
    transform_prompt = prompt(r, canvas, "TransformPrompt", TRANSFORM_BTN, "Tap TRANSFORM to become a robot")
    # The fight's rings need no caption: the buttons under them say KICK and PUNCH, the sign over the crate why.
    kick_prompt = prompt(r, canvas, "KickPrompt", KICK_BTN)
    punch_prompt = prompt(r, canvas, "PunchPrompt", PUNCH_BTN)
    for p in (transform_prompt, kick_prompt, punch_prompt):
        p["active"] = False

    # The car drives into the first volume and is held until the player transforms; the ring shows while the
    # player is inside.
    vehicle = r.obj("VehicleTutorial", level, pos=(0, 1.5, 10), comps=[
        comp("BoxCollider", isTrigger=True, size=[2 * COURSE_HALF_WIDTH, 3, 2]),
        comp("Tutorial_Show_Enabler", transformButton=ref(transform_prompt)),
        comp("CustomEvents", TriggerTagToDetect="PlayerC",
             OnTriggerEnterEvent=[call(transform_prompt, "SceneObject", "SetActive", True)],
             OntriggerExitEvent=[call(transform_prompt, "SceneObject", "SetActive", False)])])
    r.obj("VehicleTutorialSign", vehicle, pos=(0, 2.5, 0), comps=[
        comp("Label", text="Transform here", size=0.6, color=[1, 0.9, 0.3, 1], billboard=True)])
    # Then the robot walks into the fight prompt, in front of the first crate; its sign shows only meanwhile, so
    # that it never stands over the transform sign while the car waits.
    fight = r.obj("FightTutorial", level, pos=(0, 1.5, 16))
    sign = r.obj("FightTutorialSign", fight, pos=(0, 3.5, 0), active=False, comps=[
        comp("Label", text="Kick or punch the crate", size=0.6, color=[1, 0.9, 0.3, 1], billboard=True)])
    shown = [kick_prompt, punch_prompt, sign]
    r.add(fight, comp("BoxCollider", isTrigger=True, size=[2 * COURSE_HALF_WIDTH, 3, 3]),
          comp("Fight_Tutorial", kick=ref(kick_prompt), puch=ref(punch_prompt)),
          comp("CustomEvents", TriggerTagToDetect="PlayerC",
               OnTriggerEnterEvent=[call(o, "SceneObject", "SetActive", True) for o in shown],
               OntriggerExitEvent=[call(o, "SceneObject", "SetActive", False) for o in shown]))


# ---------------------------------------------------------------------------------------------------------------
# "GamePlay 3-New": the HUD, the player's vehicle and camera, the level music and the loader.


def box_vehicle(s, model):
    """The car and the robot as boxes, for an engine that cannot draw models yet. Returns (car, robot)."""
    car = s.obj("CarModel", model)
    s.obj("CarBody", car, pos=(0, 0, 0), scale=(1.8, 0.6, 3.6), comps=[mesh("Box", [0.15, 0.35, 0.85, 1])])
    s.obj("CarCabin", car, pos=(0, 0.5, -0.3), scale=(1.5, 0.5, 1.8), comps=[mesh("Box", [0.6, 0.8, 0.95, 1])])
    for i, (x, z) in enumerate([(-0.9, 1.2), (0.9, 1.2), (-0.9, -1.2), (0.9, -1.2)]):
        s.obj(f"Wheel{i + 1}", car, pos=(x, -0.3, z), rot=(0, 0, 90), scale=(0.6, 0.25, 0.6),
              comps=[mesh("Cylinder", [0.1, 0.1, 0.1, 1])])
    robot = s.obj("RobotModel", model, active=False)
    s.obj("Torso", robot, pos=(0, 0.9, 0), scale=(1.2, 1.2, 0.8), comps=[mesh("Box", [0.15, 0.35, 0.85, 1])])
    s.obj("Head", robot, pos=(0, 1.8, 0), scale=(0.6, 0.5, 0.6), comps=[mesh("Box", [0.75, 0.8, 0.85, 1])])
    s.obj("Visor", robot, pos=(0, 1.85, 0.31), scale=(0.45, 0.15, 0.05), comps=[mesh("Box", [0.2, 0.9, 1, 1])])
    for side, x in (("Left", -0.8), ("Right", 0.8)):
        s.obj("Arm" + side, robot, pos=(x, 0.9, 0), scale=(0.35, 1.1, 0.35), comps=[mesh("Box", [0.6, 0.6, 0.65, 1])])
        s.obj("Leg" + side, robot, pos=(x * 0.4, -0.1, 0), scale=(0.4, 1.0, 0.45),
              comps=[mesh("Box", [0.3, 0.3, 0.35, 1])])
    return car, robot


def make_vehicle(s):
    """The car that becomes a robot. Returns (vehicle, camera, launcher)."""
    rig = s.obj("PlayerRig", tag="PlayerCar")
    vehicle = s.obj("Vehicle", rig, pos=(0, 0.55, 0), tag="PlayerC", comps=[
        comp("Rigidbody", mass=1200, drag=0.5, angularDrag=5),
        comp("BoxCollider", size=[1.8, 1.1, 3.6]),
    ])
    if HAS_MODELS:
        # The car that stands up as a robot (content/models/Robot.gltf): one skinned model, whose clip
        # "RobotIntocar" folds the robot into the car; its origin is on the ground.
        # Its nodes are written out (as the instance would build them), so that the skinned mesh is in the scene
        # and the PlayerSelector paints it in the secondary menus' choice ("SelectedPlayer") when it wakes.
        model, skinned = robot_model.robot(s, vehicle, "Model", ARGS.content, pos=(0, -0.55, 0), comps=[
            comp("Animation", clips=["Robot@RobotIntocar"], playAutomatically=False, wrapMode="ClampForever")])
        if HAS_SELECTOR:
            s.add(model, comp("PlayerSelector", CopMaterials=robot_model.material_sets(),
                              obj=ref(skinned, "SkinnedMeshRenderer")))
        car = robot = None
        clip = "Robot@RobotIntocar"
    else:
        model = s.obj("Model", vehicle, comps=[comp("Animation", clips=["Classic/RobotIntocar"],
                                                     playAutomatically=False)])
        car, robot = box_vehicle(s, model)
        clip = "RobotIntocar"
    # The launcher on the roof, its spawn point ahead of the bonnet, its firing sound; two exhaust trails.
    launcher = s.obj("Launcher", vehicle, pos=(0, 0.9, 0.3), comps=[
        comp("AudioSource", clip="RocketFire", playOnAwake=False, volume=0.8)])
    s.obj("LauncherTube", launcher, scale=(0.3, 0.3, 1.2), comps=[mesh("Box", [0.3, 0.3, 0.3, 1])])
    spawn = s.obj("RocketSpawn", vehicle, pos=(0, 0.9, 2.6))
    s.add(launcher, comp("LauncherMechanics_Handler", rocketSpawn_Point=ref(spawn), rocket="Assets/Rocket",
                         fireRocket=ref(launcher, "AudioSource")))
    for side, x, up in (("Left", -0.6, True), ("Right", 0.6, False)):
        s.obj("Trail" + side, vehicle, pos=(x, -0.2, -1.9), comps=[
            comp("Trail", time=0.1, minVertexDistance=0.15, startWidth=0.25, endWidth=0.02,
                 startColor=[0.5, 0.85, 1, 0.9], endColor=[0.5, 0.85, 1, 0]),
            comp("TrailEffectManager", isMoveUp=up)])

    camera = s.obj("Main Camera", tag="MainCamera", pos=(0, 3, -7))
    s.add(camera, comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=400,
                       clearColor=[0.55, 0.75, 0.95, 1]),
          comp("AudioListener"),
          comp("ThirdPersonCamera", target=ref(vehicle), lookSensitivity=1, clipRadius=0.2, cameraStates=[
              {"name": "Default", "height": 2.2, "distance": 7, "right": 0, "minPitch": -10, "maxPitch": 45,
               "smooth": 8}]))
    s.add(vehicle, comp("ClassicVehicle", body=ref(vehicle, "Rigidbody"), cameraObject=ref(camera),
                        carModel=ref(car) if car else None, robotModel=ref(robot) if robot else None,
                        transformAnimation=ref(model, "Animation"), transformClip=clip,
                        carSpeed=10, robotSpeed=4.5, reach=3.5, hitResource="Assets/HitSparks"))
    return vehicle, camera, launcher


def make_hud(s, vehicle, launcher, title=None):
    """The HUD; `title` names a scene that is one course of its own (the mall): no next level, a fixed title."""
    root = s.obj("GamePlayHUD", comps=[comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                            sortingOrder=10)])
    touch = s.obj("TouchControls", root, comps=[stretch(), comp("TouchControlGroup")])
    s.obj("LookArea", touch, comps=[comp("RectTransform", anchorMin=[0.4, 0], anchorMax=[0.75, 1], sizeDelta=[0, 0]),
                                     image([1, 1, 1, 0]), comp("TouchLookArea", sensitivity=0.25)])
    # A dark disc under a white knob: the stick reads on the mall's white floor as on the asphalt.
    stick = s.obj("MoveJoystick", touch, comps=[rect((0, 0), (200, 200), (150, 150)),
                                                image([0.08, 0.1, 0.16, 0.35], "Circle")])
    knob = s.obj("Knob", stick, comps=[rect((0.5, 0.5), (80, 80)), image([1, 1, 1, 0.75], "Knob", raycast=False)])
    s.add(stick, comp("TouchJoystick", range=60, handle=ref(knob, "RectTransform")))

    info_box = s.obj("InfoBox", root, comps=[rect((0, 1), (300, 120), (170, -75)), image([0, 0, 0, 0.45])])
    level_text = label(s, info_box, "LevelText", title or "Mode 1 - Level 1", 28, box=(280, 40), pos=(0, 35))
    coins_text = label(s, info_box, "CoinsText", "Coins: 0", 26, box=(280, 36), pos=(0, 0),
                       color=[1, 0.85, 0.25, 1])
    cleared_text = label(s, info_box, "ClearedText", "Levels cleared: 0", 22, box=(280, 32), pos=(0, -34),
                         color=[0.8, 0.9, 1, 1])
    s.add(root, comp("ClassicLevelInfo", levelText=None if title else ref(level_text, "Text"),
                     coinsText=ref(coins_text, "Text"),
                     clearedText=ref(cleared_text, "Text")))

    click = call(root, "GamePlayHud", "PlayClickSound")
    home = [click, call(root, "GamePlayHud", "OnHomePressed")]
    if HAS_MODES_RETURN:
        s.add(root, comp("ModesReturn", buildList="Vehicle"))
        home.append(call(root, "ModesReturn", "Arm"))
    # The vehicle's buttons, under the right thumb.
    button(s, touch, "RocketBtn", "FIRE", (1, 0), (150, 150), ROCKET_BTN,
           [call(launcher, "LauncherMechanics_Handler", "rocketLauncher_Clicked")], color=[0.8, 0.25, 0.15, 0.9],
           sprite="Circle")
    button(s, touch, "TransformBtn", "TRANSFORM", (1, 0), (130, 130), TRANSFORM_BTN,
           [click, call(vehicle, "ClassicVehicle", "Transform")], color=[0.25, 0.45, 0.8, 0.9], sprite="Circle")
    button(s, touch, "KickBtn", "KICK", (1, 0), (120, 120), KICK_BTN,
           [call(vehicle, "ClassicVehicle", "Kick")], color=[0.85, 0.5, 0.15, 0.9], sprite="Circle")
    button(s, touch, "PunchBtn", "PUNCH", (1, 0), (120, 120), PUNCH_BTN,
           [call(vehicle, "ClassicVehicle", "Punch")], color=[0.85, 0.5, 0.15, 0.9], sprite="Circle")
    # The pause button clicks after pausing, so its click plays through the pause like the panel's own.
    button(s, root, "PauseBtn", "II", (1, 1), (80, 80), (-60, -50), [call(root, "GamePlayHud", "OnPausePressed"),
                                                                     click])

    # The panels, on top of the buttons.
    pause = s.obj("PausePanel", root, active=False, comps=[stretch(), image(PANEL), comp("PausePanelSoundHandler")])
    label(s, pause, "PausedTitle", "Paused", 60, box=(600, 90), pos=(0, 200))
    button(s, pause, "ResumeBtn", "Resume", (0.5, 0.5), (300, 70), (0, 80),
           [click, call(root, "GamePlayHud", "OnResumePressed")])
    button(s, pause, "RestartBtn", "Restart", (0.5, 0.5), (300, 70), (0, -5),
           [click, call(root, "GamePlayHud", "OnRestartPressed")])
    button(s, pause, "HomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -90), home)

    complete = s.obj("LevelCompletePanel", root, active=False, comps=[stretch(), image([0.05, 0.2, 0.1, 0.9])])
    label(s, complete, "CompleteTitle", "Level Complete", 64, box=(800, 100), pos=(0, 190))
    label(s, complete, "CompleteReward", "+200 Coins", 36, box=(600, 50), pos=(0, 110), color=[1, 0.85, 0.25, 1])
    if not title:
        button(s, complete, "NextBtn", "Next level", (0.5, 0.5), (300, 70), (0, 20),
               [click, call(root, "GamePlayHud", "OnNextPressed")], color=[0.2, 0.6, 0.3, 1])
    button(s, complete, "CompleteRestartBtn", "Play again", (0.5, 0.5), (300, 70), (0, -65),
           [click, call(root, "GamePlayHud", "OnRestartPressed")])
    button(s, complete, "CompleteHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -150), home)

    fail = s.obj("FailPanel", root, active=False, comps=[stretch(), image([0.25, 0.05, 0.05, 0.9])])
    label(s, fail, "FailTitle", "Level Failed", 64, box=(800, 100), pos=(0, 160))
    button(s, fail, "FailRestartBtn", "Try again", (0.5, 0.5), (300, 70), (0, -20),
           [click, call(root, "GamePlayHud", "OnRestartPressed")])
    button(s, fail, "FailHomeBtn", "Home", (0.5, 0.5), (300, 70), (0, -110), home)

    # A level the game does not ship: said on screen, then back to the menu.
    error = s.obj("LevelErrorPanel", root, active=False, comps=[stretch(), image([0.1, 0.1, 0.12, 0.95])])
    error_text = label(s, error, "LevelErrorText", "", 34, box=(1000, 160))

    s.add(root, comp("GamePlayHud", PauseDialog=ref(pause), LevelComplete=ref(complete), LevelFail=ref(fail)))
    return root, error, error_text


def make_scene():
    s = SceneFile()
    if HAS_LIGHT:
        s.obj("Sun", rot=(50, -30, 0), comps=[comp("Light", color=[1, 0.97, 0.9, 1], intensity=0.95)])
    if HAS_AMBIENT:
        s.obj("Ambient", comps=[comp("AmbientLight", color=[0.5, 0.5, 0.55, 1], intensity=1)])
    if HAS_MODELS and engine_registers("Fog"):
        classic_visuals.dress_scene(s)
    vehicle, camera, launcher = make_vehicle(s)
    hud, error, error_text = make_hud(s, vehicle, launcher)
    s.obj("LevelMusic", comps=[comp("AudioSource", clip="Background", loop=True, playOnAwake=True, volume=0.4)])
    if HAS_STORY:
        classic_story.scene(s, camera)
    # Last, so that the HUD and the vehicle are there when the level's objects wake.
    s.obj("LevelLoader", comps=[comp("LevelLoader", errorPanel=ref(error), errorText=ref(error_text, "Text"),
                                     secondsBeforeMenu=3)])
    s.write("GamePlay 3-New")


# The episode menu's fifth episode: one course down the aisle of a shopping mall, built into its own scene.
MALL = {"finish": 90, "hazards": [(-2.4, 22, 2), (2.4, 22, 2), (0, 42, 2), (-5, 42, 2.5), (2.4, 62, 2)],
        "crates": [(0, 32), (-2.4, 75)]}
MALL_SHOPS = ["SHOES", "TOYS", "PIZZA", "BOOKS", "PHONES", "SWEETS", "SPORTS", "MUSIC"]


def make_mall_hall(s):
    hall = s.obj("ShoppingMall")
    tiles = [0.82, 0.8, 0.76, 1]
    box(s, "Floor", hall, (0, -0.25, 60), (2 * COURSE_HALF_WIDTH, 0.5, 180), tiles)
    box(s, "Aisle", hall, (0, 0.005, 60), (6, 0.01, 180), [0.7, 0.66, 0.6, 1], solid=False)
    for side, x in (("West", -COURSE_HALF_WIDTH - 0.3), ("East", COURSE_HALF_WIDTH + 0.3)):
        box(s, "Planter" + side, hall, (x, 0.4, 60), (0.6, 0.8, 180), [0.3, 0.55, 0.3, 1])
    box(s, "BackWall", hall, (0, 2, -20), (2 * COURSE_HALF_WIDTH + 14, 4, 1), [0.9, 0.88, 0.84, 1])
    colours = [[0.85, 0.35, 0.3, 1], [0.3, 0.55, 0.85, 1], [0.95, 0.7, 0.2, 1], [0.45, 0.7, 0.4, 1]]
    for i in range(8):
        for k, (side, x) in enumerate((("W", -11), ("E", 11))):
            z = 6 + i * 14 + k * 7
            shop = MALL_SHOPS[(i * 2 + k) % len(MALL_SHOPS)]
            front = box(s, f"Shop{i}{side}", hall, (x, 2.5, z), (6, 5, 12), colours[(i + k) % 4], solid=False)
            s.obj("Window", front, pos=(0.5 if side == "W" else -0.5, -0.1, 0), scale=(0.02, 0.5, 0.8),
                  comps=[mesh("Box", [0.7, 0.85, 0.95, 1])])
            s.obj("Sign", hall, pos=(x * 0.8, 5.6, z), comps=[comp("Label", text=shop, size=0.9,
                                                                  color=[1, 1, 0.9, 1], billboard=True)])
        box(s, f"Pillar{i}W", hall, (-COURSE_HALF_WIDTH - 1.2, 3, 12 + i * 14), (0.8, 6, 0.8), WHITE, solid=False)
        box(s, f"Pillar{i}E", hall, (COURSE_HALF_WIDTH + 1.2, 3, 12 + i * 14), (0.8, 6, 0.8), WHITE, solid=False)
    s.obj("MallSign", hall, pos=(0, 8, -12), comps=[comp("Label", text="SHOPPING MALL", size=2,
                                                         color=[1, 0.85, 0.3, 1], billboard=True)])
    if HAS_MODELS:
        classic_visuals.dress_mall(s, hall, ARGS.content)


def make_mall_scene():
    s = SceneFile()
    if HAS_LIGHT:
        s.obj("Sun", rot=(60, -20, 0), comps=[comp("Light", color=[1, 0.98, 0.94, 1], intensity=0.9)])
    if HAS_AMBIENT:
        s.obj("Ambient", comps=[comp("AmbientLight", color=[0.6, 0.6, 0.62, 1], intensity=1)])
    make_mall_hall(s)
    vehicle, camera, launcher = make_vehicle(s)
    make_hud(s, vehicle, launcher, title="Episode 5 - Mall")
    s.obj("LevelMusic", comps=[comp("AudioSource", clip="Background", loop=True, playOnAwake=True, volume=0.4)])
    if HAS_STORY:
        classic_story.scene(s, camera)
    # Last, so that the HUD is there when the course's handler wakes.
    make_level(0, 0, MALL, into=s)
    s.write("GamePlay 3- ShoppingMall")


def main():
    if HAS_SELECTOR:
        robot_model.write_paints()
    make_environment()
    make_rocket()
    if not HAS_MODELS:
        make_transform_clip()
    for (mode, number), spec in sorted(LEVELS.items()):
        make_level(mode, number, spec)
    make_scene()
    make_mall_scene()
    missing = [n for n, ok in [("Light", HAS_LIGHT), ("AmbientLight", HAS_AMBIENT), ("the Robot model", HAS_MODELS)]
               if not ok]
    if missing:
        print("make-classic: the engine does not register " + ", ".join(missing) + " yet; the scene leaves them out",
              file=sys.stderr)


if __name__ == "__main__":
    main()
