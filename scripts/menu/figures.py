"""The playable children, built from the engine's primitive shapes: the boy and the girl, each in four costumes.
The main menu's turntable shows all eight; the house's child carries both figures and shows the one chosen in
the menu ("SelectedCharacter": even the boy, odd the girl, index / 2 the costume)."""

from house.scene import comp, ref

SKIN = [0.96, 0.8, 0.66, 1]
EYE = [0.08, 0.08, 0.1, 1]

# Costume colours by part. The order is the costume order the selectors use (0 to 3).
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


def dress_child(s, player):
    """The house's child: the placeholder capsule makes way for the boy and the girl of the main menu's choice.
    `SelectedCharacterEnabler` shows one of them and gives the animator its skeleton."""
    player["children"] = [ch for ch in player.get("children", []) if ch["name"] not in ("Body", "Cap")]
    layer = player.get("layer")
    boy = figure(s, player, "Boy", False, 0, layer=layer)
    girl = figure(s, player, "Girl", True, 0, layer=layer, active=False)
    # The costume selectors dress the boy's and the girl's models (their skinned meshes) in the chosen costume;
    # on these primitive figures they find no skinned mesh and leave the colours as they are.
    from house import scene
    from menu import costumes
    if costumes.write(scene.CONTENT):
        s.add(boy, comp("BoyCostumeSelector", BoyMaterials=costumes.boy_outfits()))
        s.add(girl, comp("GirlCostumeSelector", GirlMaterials=costumes.girl_costumes(scene.CONTENT)))
    s.add(player, comp("Animator", runtimeAnimatorController="Player", avatar="Boy"),
          comp("SelectedCharacterEnabler", boycharacter=ref(boy), girlcharacter=ref(girl), boycharacteravatar="Boy",
               girlcharacteravatar="Girl", parentAnimator=ref(player, "Animator")))
    return boy, girl
