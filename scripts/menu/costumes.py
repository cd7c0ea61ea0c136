"""The costumes of the boy and the girl: the models' own material sets (content/models/Boy.gltf and Girl.gltf,
written by scripts/make-models.py), named as scenes name a model's material, "<model>@<material>". The boy's
sets differ only in the outfit, his main material (a texture holding his shirt, shorts, cap and shoes); the
girl's differ in every slot, so her costume is the whole list."""

import json
import os

# Costume order, 0 to 3: costume k of the boy is character 2k, of the girl character 2k + 1.
BOY_SETS = ["RedCap", "GreenHoodie", "YellowStripes", "BlueSports"]
GIRL_SETS = ["PinkDress", "PurpleSkirt", "OrangeOveralls", "TealSporty"]


def model_file(content, model):
    return os.path.join(content, "models", model + ".gltf")


def available(content):
    """Whether both children's models are there to be dressed."""
    return all(os.path.exists(model_file(content, m)) for m in ("Boy", "Girl"))


def slots(model, content):
    with open(model_file(content, model), encoding="utf-8") as f:
        return json.load(f)["extras"]["materialSlots"]


def material_name(model, material):
    return "%s@%s" % (model, material)


def material_set(model, costume, content):
    """The whole material list of a costume, slot by slot (the mesh's primitives in order)."""
    return [material_name(model, costume + "_" + slot) for slot in slots(model, content)]


def boy_outfits():
    """BoyCostumeSelector's BoyMaterials: the outfit (the main material) of each costume."""
    return [material_name("Boy", s + "_Outfit") for s in BOY_SETS]


def girl_costumes(content):
    """GirlCostumeSelector's GirlMaterials: one whole material set per costume."""
    return [{"Materials": material_set("Girl", s, content)} for s in GIRL_SETS]


def costume_set(girl, costume, content):
    """The whole material list the character wears: the girl's costume, or the boy's with his outfit."""
    return material_set("Girl" if girl else "Boy", (GIRL_SETS if girl else BOY_SETS)[costume], content)
