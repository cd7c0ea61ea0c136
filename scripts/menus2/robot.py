"""The classic mode's vehicle, the models' "Robot", written out node by node so that its skinned mesh is part of
the scene (a PlayerSelector can dress it when it wakes), and the paint sets the secondary menus sell.

The paints are one list for both secondary menus: "SelectedPlayer" k is paint k, in the vehicle menu (the
vehicles) and in the episode menu (the characters) alike, and the classic scenes' PlayerSelector dresses the
robot in it."""

import json
import os

from house.scene import comp, ref, write_asset

SLOTS = ["Paint", "Glass", "Tyre", "Metal", "Lights", "Eyes"]

# (name, colour of the body, metallic): index 0 keeps the model's own paint.
PAINTS = [
    ("Orange Bolt", None, 0),
    ("Lime Scout", "#7BD13A", 0.2),
    ("Red Fury", "#D8262B", 0.35),
    ("Gold Titan", "#E2B93B", 0.7),
    ("Night Shadow", "#2B2E3A", 0.5),
]


def paint_asset(index):
    return "Vehicles/Paint%d" % index


def write_paints():
    for index, (_, color, metallic) in enumerate(PAINTS):
        if color is not None:
            write_asset(paint_asset(index), "Material", {"baseColor": color, "roughness": 0.35,
                                                         "metallic": metallic})


def material_set(index):
    """The robot's whole material list in paint `index`."""
    first = "Robot@Paint" if PAINTS[index][1] is None else paint_asset(index)
    return [first] + ["Robot@" + slot for slot in SLOTS[1:]]


def material_sets():
    """Every paint as the records a PlayerSelector's CopMaterials takes."""
    return [{"Materials": material_set(k)} for k in range(len(PAINTS))]


def available(content):
    return os.path.exists(os.path.join(content, "models", "Robot.gltf"))


def robot(s, parent, name, content, paint=0, pos=None, rot=None, active=True, comps=None):
    """The robot in paint `paint` under `parent`, its nodes written out as a ModelInstance builds them (named as
    the nodes, glTF's X mirrored). Returns (root, the object with the SkinnedMeshRenderer)."""
    with open(os.path.join(content, "models", "Robot.gltf"), encoding="utf-8") as f:
        gltf = json.load(f)
    nodes = gltf["nodes"]
    root = s.obj(name, parent, pos=pos, rot=rot, active=active, comps=comps)
    skinned = []

    def build(index, under):
        node = nodes[index]
        if any(k in node for k in ("rotation", "scale", "matrix")):
            raise ValueError("Robot: node %s rests turned or scaled" % node["name"])
        t = node.get("translation")
        o = s.obj(node["name"], under, pos=(-t[0], t[1], t[2]) if t else None)
        if "mesh" in node:
            mesh = gltf["meshes"][node["mesh"]]["name"]
            fields = {"model": "Robot", "mesh": mesh, "materials": material_set(paint)}
            if "skin" in node:
                fields["rootBone"] = ref(root)
                s.add(o, comp("SkinnedMeshRenderer", **fields))
                skinned.append(o)
            else:
                s.add(o, comp("MeshRenderer", **fields))
        for child in node.get("children", []):
            build(child, o)

    for index in gltf["scenes"][gltf.get("scene", 0)]["nodes"]:
        build(index, root)
    return root, skinned[0]
