"""The costumes of the boy and the girl as material assets the costume selectors can name. The models' own
material sets (scripts/models, content/models/Boy.gltf and Girl.gltf) are the source: each material becomes
content/assets/Costumes/<Model>_<material>.json."""

import json
import os

from house.scene import write_asset

# Costume order, 0 to 3: costume k of the boy is character 2k, of the girl character 2k + 1.
BOY_SETS = ["RedCap", "GreenHoodie", "YellowStripes", "BlueSports"]
GIRL_SETS = ["PinkDress", "PurpleSkirt", "OrangeOveralls", "TealSporty"]
OUTFIT_COLORS = {"RedCap": "#D9342E", "GreenHoodie": "#33994D", "YellowStripes": "#FFD133", "BlueSports": "#2666F2"}


def _hex(factor):
    return "#" + "".join("%02X" % round(max(0.0, min(1.0, c)) * 255) for c in factor)


def write(content):
    """Writes every costume material of both children; returns False when the models are not there."""
    for model in ("Boy", "Girl"):
        path = os.path.join(content, "models", model + ".gltf")
        if not os.path.exists(path):
            return False
        with open(path, encoding="utf-8") as f:
            gltf = json.load(f)
        for material in gltf["materials"]:
            pbr = material.get("pbrMetallicRoughness", {})
            fields = {"name": material["name"], "baseColor": _hex(pbr.get("baseColorFactor", [1, 1, 1, 1])),
                      "roughness": pbr.get("roughnessFactor", 1.0), "metallic": pbr.get("metallicFactor", 0.0)}
            if "baseColorTexture" in pbr:
                # The boy's outfit is painted in a texture inside his model, which materials cannot name; the
                # costume's material carries the outfit's main colour instead.
                fields["baseColor"] = OUTFIT_COLORS[material["name"].split("_")[0]]
            write_asset(material_name(model, material["name"]), "Material", fields)
    return True


def material_name(model, material):
    return "Costumes/%s_%s" % (model, material)


def boy_outfits():
    """BoyCostumeSelector's BoyMaterials: the outfit (the main material) of each costume."""
    return [material_name("Boy", s + "_Outfit") for s in BOY_SETS]


def material_set(model, costume, content):
    """The whole material list of a costume, slot by slot."""
    with open(os.path.join(content, "models", model + ".gltf"), encoding="utf-8") as f:
        slots = json.load(f)["extras"]["materialSlots"]
    return [material_name(model, costume + "_" + slot) for slot in slots]


def girl_costumes(content):
    """GirlCostumeSelector's GirlMaterials: one whole material set per costume."""
    return [{"Materials": material_set("Girl", s, content)} for s in GIRL_SETS]
