"""The playable children: the boy and the girl, each in four costumes. The main menu's turntable shows all eight
as the models draw them (content/models/Boy.gltf and Girl.gltf, each in its costume's material set); the house's
child carries both figures and shows the one chosen in the menu ("SelectedCharacter": even the boy, odd the
girl, index / 2 the costume), dressed by the costume selectors.

The primitive figures (`figure`) are what the house's child is built from before its models dress it, and what
it keeps where the models cannot be drawn."""

import json
import os

from house.scene import comp, ref
from menu import costumes

SKIN = [0.96, 0.8, 0.66, 1]
EYE = [0.08, 0.08, 0.1, 1]

# Costume colours by part, in the costume order the selectors use (0 to 3), after the models' material sets
# (scripts/menu/costumes.py names them).
BOY_COSTUMES = [
    {"name": "Red cap", "shirt": [0.2, 0.45, 0.9, 1], "pants": [0.2, 0.25, 0.45, 1], "cap": [0.9, 0.2, 0.18, 1],
     "shoes": [0.95, 0.95, 0.95, 1]},
    {"name": "Green hoodie", "shirt": [0.2, 0.62, 0.32, 1], "pants": [0.35, 0.36, 0.4, 1], "cap": [0.15, 0.45, 0.22, 1],
     "shoes": [0.15, 0.15, 0.15, 1]},
    {"name": "Yellow stripes", "shirt": [1.0, 0.82, 0.2, 1], "pants": [0.16, 0.2, 0.35, 1], "cap": [0.95, 0.7, 0.1, 1],
     "shoes": [0.3, 0.18, 0.1, 1]},
    {"name": "Blue sports", "shirt": [0.15, 0.4, 0.95, 1], "pants": [0.95, 0.95, 0.95, 1], "cap": [0.1, 0.25, 0.7, 1],
     "shoes": [0.95, 0.3, 0.2, 1]},
]
GIRL_COSTUMES = [
    {"name": "Pink dress", "shirt": [0.95, 0.45, 0.65, 1], "skirt": [0.95, 0.45, 0.65, 1], "hair": [0.35, 0.2, 0.1, 1],
     "shoes": [0.95, 0.95, 0.95, 1]},
    {"name": "Purple skirt", "shirt": [0.95, 0.95, 0.92, 1], "skirt": [0.55, 0.3, 0.8, 1], "hair": [0.95, 0.8, 0.45, 1],
     "shoes": [0.55, 0.3, 0.8, 1]},
    {"name": "Orange overalls", "shirt": [0.98, 0.55, 0.15, 1], "skirt": [0.9, 0.45, 0.1, 1], "hair": [0.2, 0.12, 0.08, 1],
     "shoes": [0.35, 0.22, 0.12, 1]},
    {"name": "Teal sporty", "shirt": [0.15, 0.65, 0.65, 1], "skirt": [0.1, 0.4, 0.45, 1], "hair": [0.9, 0.35, 0.5, 1],
     "shoes": [0.95, 0.95, 0.95, 1]},
]


def character_name(index):
    """"Boy: Red cap" for 0, "Girl: Pink dress" for 1, "Boy: Green hoodie" for 2 ..."""
    costumes = BOY_COSTUMES if index % 2 == 0 else GIRL_COSTUMES
    return ("Boy" if index % 2 == 0 else "Girl") + ": " + costumes[index // 2]["name"]


def _part(s, parent, name, shape, pos, scale, color, layer, rot=None):
    return s.obj(name, parent, pos=pos, rot=rot, scale=scale, layer=layer,
                 comps=[comp("MeshFilter", mesh=shape, color=color)])


def figure(s, parent, name, girl, costume, layer=None, active=True, pos=None, rot=None):
    """A child about 1.2 m tall facing +Z, its parts under "Body" (what the walk and run clips move)."""
    c = (GIRL_COSTUMES if girl else BOY_COSTUMES)[costume]
    root = s.obj(name, parent, pos=pos, rot=rot, layer=layer, active=active)
    body = s.obj("Body", root, layer=layer)
    for side, x in (("L", -0.09), ("R", 0.09)):
        _part(s, body, "Leg" + side, "Capsule", (x, 0.27, 0), (0.15, 0.2, 0.15), c.get("pants", SKIN), layer)
        _part(s, body, "Shoe" + side, "Box", (x, 0.04, 0.03), (0.14, 0.08, 0.22), c["shoes"], layer)
        _part(s, body, "Arm" + side, "Capsule", (x * 2.9, 0.68, 0), (0.11, 0.2, 0.11), c["shirt"], layer,
              rot=(0, 0, -8 if x < 0 else 8))
        _part(s, body, "Hand" + side, "Sphere", (x * 3.1, 0.47, 0), (0.1, 0.1, 0.1), SKIN, layer)
    _part(s, body, "Torso", "Capsule", (0, 0.7, 0), (0.36, 0.22, 0.26), c["shirt"], layer)
    if girl:
        _part(s, body, "Skirt", "Cylinder", (0, 0.5, 0), (0.42, 0.09, 0.36), c["skirt"], layer)
    _part(s, body, "Head", "Sphere", (0, 1.02, 0), (0.34, 0.34, 0.32), SKIN, layer)
    for side, x in (("L", -0.065), ("R", 0.065)):
        _part(s, body, "Eye" + side, "Sphere", (x, 1.05, 0.15), (0.05, 0.06, 0.03), EYE, layer)
    _part(s, body, "Nose", "Sphere", (0, 1.0, 0.165), (0.05, 0.05, 0.05), [0.93, 0.65, 0.55, 1], layer)
    if girl:
        _part(s, body, "Hair", "Sphere", (0, 1.08, -0.03), (0.37, 0.33, 0.34), c["hair"], layer)
        for side, x in (("L", -0.2), ("R", 0.2)):
            _part(s, body, "Pigtail" + side, "Sphere", (x, 0.98, -0.06), (0.14, 0.2, 0.14), c["hair"], layer)
    else:
        _part(s, body, "Cap", "Cylinder", (0, 1.15, -0.01), (0.35, 0.05, 0.34), c["cap"], layer)
        _part(s, body, "Brim", "Box", (0, 1.14, 0.17), (0.28, 0.025, 0.16), c["cap"], layer)
    return root


def model_figure(s, parent, name, girl, costume, content, layer=None, active=True, pos=None, rot=None):
    """The boy's or the girl's model in one costume, standing at the origin of `name`, facing +Z, idling.

    The model's nodes are written out as the object's children, as a ModelInstance builds them (named as the
    nodes, glTF's X mirrored), so that the skinned mesh's renderer is part of the scene and wears the costume's
    whole material list from the first frame; its bones are found by name below the figure. The model's "Idle"
    clip loops on it."""
    model = "Girl" if girl else "Boy"
    with open(costumes.model_file(content, model), encoding="utf-8") as f:
        gltf = json.load(f)
    nodes = gltf["nodes"]
    root = s.obj(name, parent, pos=pos, rot=rot, layer=layer, active=active,
                 comps=[comp("Animation", clip=model + "@Idle", clips=[model + "@Idle"], playAutomatically=True)])

    def build(index, under):
        node = nodes[index]
        if any(k in node for k in ("rotation", "scale", "matrix")):
            raise ValueError("%s: node %s rests turned or scaled; figures are written for joints that rest "
                             "unturned" % (model, node["name"]))
        t = node.get("translation")
        o = s.obj(node["name"], under, pos=(-t[0], t[1], t[2]) if t else None, layer=layer)
        if "mesh" in node:
            mesh = gltf["meshes"][node["mesh"]]["name"]
            kind = "SkinnedMeshRenderer" if "skin" in node else "MeshRenderer"
            fields = {"model": model, "mesh": mesh, "materials": costumes.costume_set(girl, costume, content)}
            if kind == "SkinnedMeshRenderer":
                fields["rootBone"] = ref(root)
            s.add(o, comp(kind, **fields))
        for child in node.get("children", []):
            build(child, o)

    for index in gltf["scenes"][gltf.get("scene", 0)]["nodes"]:
        build(index, root)
    return root


# How fast the child goes before it walks, and before it breaks into a run (metres a second). The house's
# child sneaks at 1.3 and runs at 2.6; the level mode's walks at 1.2 and hurries at 1.5, a brisk walk. The gap
# between going up and coming down keeps the steps steady while the speed wavers a little.
CHILD_WALK_FROM, CHILD_STAND_BELOW = 0.15, 0.1
CHILD_RUN_FROM, CHILD_WALK_BELOW = 1.9, 1.7
# A walk cycle covers a metre, so at 1 m/s it plays at speed 1. A run cycle (0.62 s) of the boy's short legs
# covers about 1.3 m, so the run plays at 0.62 / 1.3 of the speed: 1.24 times at 2.6 m/s.
CHILD_RUN_RATE = 0.48


def _model_nodes(content, model):
    """Each node of a model by its name: (its path below the model instance, whether it holds a mesh)."""
    with open(costumes.model_file(content, model), encoding="utf-8") as f:
        gltf = json.load(f)
    nodes = gltf["nodes"]
    out = {}

    def walk(index, prefix):
        node = nodes[index]
        path = prefix + node["name"]
        out[node["name"]] = (path, "mesh" in node)
        for child in node.get("children", []):
            walk(child, path + "/")

    for index in gltf["scenes"][gltf.get("scene", 0)]["nodes"]:
        walk(index, "")
    return out


def write_child_animation(content):
    """The child's controller "Player" (idle, walk and run on the speed the child goes, the boy's clips) and
    the avatars "Boy" and "Girl" that point those clips at the model on show: the boy's bones are below
    "Boy/Body/Model", the girl's, of the same names, below "Girl/Body/Model" (her mesh stands for his)."""
    def state(name, clip, transitions, rate=None):
        st = {"name": name, "clip": "Boy@" + clip, "transitions": transitions}
        if rate is not None:
            st.update(speed=rate, speedParameter="Speed")
        return st

    def to(target, mode, threshold, duration):
        return {"to": target, "conditions": [{"parameter": "Speed", "mode": mode, "threshold": threshold}],
                "duration": duration}

    ctl = {"parameters": [{"name": "Speed", "type": "Float", "default": 0}],
           "layers": [{"name": "Base Layer", "defaultState": "Idle", "weight": 1, "states": [
               state("Idle", "Idle", [to("Walk", "Greater", CHILD_WALK_FROM, 0.15)]),
               state("Walk", "Walk", [to("Idle", "Less", CHILD_STAND_BELOW, 0.2),
                                      to("Run", "Greater", CHILD_RUN_FROM, 0.15)], rate=1),
               state("Run", "Run", [to("Idle", "Less", CHILD_STAND_BELOW, 0.2),
                                    to("Walk", "Less", CHILD_WALK_BELOW, 0.2)], rate=CHILD_RUN_RATE)]}]}
    _write_json(content, "Player.json", ctl)
    boy = _model_nodes(content, "Boy")
    for fig in ("Boy", "Girl"):
        own = _model_nodes(content, fig)
        own_mesh = next(path for path, has_mesh in own.values() if has_mesh)
        bones = {}
        for name, (path, has_mesh) in boy.items():
            if has_mesh:
                bones[path] = fig + "/Body/Model/" + own_mesh
            elif name in own:
                bones[path] = fig + "/Body/Model/" + own[name][0]
        _write_json(content, os.path.join("avatars", fig + ".json"), {"root": fig, "bones": bones})


def _write_json(content, relative, data):
    path = os.path.join(content, "animators", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, sort_keys=True)
        f.write("\n")


def model_child(s, parent, name, girl, layer=None, active=True):
    """The boy or the girl as the house and the level mode carry it: the model under "Body/Model" (its
    ModelInstance builds the bones the avatar names), in its first costume until the selector dresses it."""
    root = s.obj(name, parent, layer=layer, active=active)
    body = s.obj("Body", root, layer=layer)
    s.obj("Model", body, layer=layer, comps=[comp("ModelInstance", model="Girl" if girl else "Boy")])
    return root


# The avatar that finds a grown-up model's bones below the walker's "Body/Model".
WALKER_AVATAR = "WalkerBody"


def dress_walker(s, walker, model, content):
    """A grown-up walker of the level mode (`NavMeshAgentControllerLevel`, whose moving state is "Point") as
    `model` ("Father", "Mother"): the model under "Body/Model" instead of the capsule, and the controller
    "<model>LevelWalker" with the walker's states playing the model's clips: "sit", "Idle", and "walk" and
    "Point" both walking, their pace following the speed `AnimatorLocomotion` measures (a walk cycle covers a
    metre at speed 1), so a slow walker's feet keep to the floor. False (nothing changed) without the model."""
    if not os.path.exists(costumes.model_file(content, model)):
        return False
    walker["children"] = [ch for ch in walker.get("children", []) if ch["name"] != "Body"]
    body = s.obj("Body", walker, layer=walker.get("layer"))
    s.obj("Model", body, layer=walker.get("layer"), comps=[comp("ModelInstance", model=model)])
    name = model + "LevelWalker"
    walk = {"clip": model + "@Walk", "speed": 1, "speedParameter": "Speed"}
    ctl = {"parameters": [{"name": "Speed", "type": "Float", "default": 1}],
           "layers": [{"name": "Base Layer", "defaultState": "sit", "weight": 1, "states": [
               {"name": "sit", "clip": model + "@Sit"}, {"name": "Idle", "clip": model + "@Idle"},
               dict(walk, name="walk"), dict(walk, name="Point")]}]}
    _write_json(content, name + ".json", ctl)
    _write_json(content, os.path.join("avatars", WALKER_AVATAR + ".json"), {"root": "Body/Model"})
    for c in walker["components"]:
        if c["type"] == "Animator":
            c["fields"].update(runtimeAnimatorController=name, avatar=WALKER_AVATAR)
    from house import scene
    if scene.engine_registers("AnimatorLocomotion"):
        s.add(walker, comp("AnimatorLocomotion", animator=ref(walker, "Animator"), damping=0.2))
    return True


def dress_child(s, player):
    """The house's child: the placeholder capsule makes way for the boy and the girl of the main menu's choice.
    `SelectedCharacterEnabler` shows one of them and gives the animator its skeleton; `AnimatorLocomotion`
    tells the animator how fast the child goes, so it stands, walks and runs as it moves."""
    player["children"] = [ch for ch in player.get("children", []) if ch["name"] not in ("Body", "Cap")]
    layer = player.get("layer")
    from house import scene
    if costumes.available(scene.CONTENT):
        boy = model_child(s, player, "Boy", False, layer=layer)
        girl = model_child(s, player, "Girl", True, layer=layer, active=False)
        write_child_animation(scene.CONTENT)
    else:
        boy = figure(s, player, "Boy", False, 0, layer=layer)
        girl = figure(s, player, "Girl", True, 0, layer=layer, active=False)
    # The costume selectors dress the boy's and the girl's models (their skinned meshes) in the chosen costume;
    # on the primitive figures alone they find no skinned mesh and leave the colours as they are.
    if costumes.available(scene.CONTENT):
        s.add(boy, comp("BoyCostumeSelector", BoyMaterials=costumes.boy_outfits()))
        s.add(girl, comp("GirlCostumeSelector", GirlMaterials=costumes.girl_costumes(scene.CONTENT)))
    s.add(player, comp("Animator", runtimeAnimatorController="Player", avatar="Boy"),
          comp("SelectedCharacterEnabler", boycharacter=ref(boy), girlcharacter=ref(girl), boycharacteravatar="Boy",
               girlcharacteravatar="Girl", parentAnimator=ref(player, "Animator")))
    if scene.engine_registers("AnimatorLocomotion"):
        s.add(player, comp("AnimatorLocomotion", animator=ref(player, "Animator"), damping=0.2))
    return boy, girl
