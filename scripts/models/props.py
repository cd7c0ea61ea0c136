"""Props: the items the child picks up, the puzzle objects, the furniture, the car, doors and their frames.

Each prop is built in metres at the size the house gives it, centred on its box (the house scales its boxes; the
scene puts the model under the box with the inverse scale), its front facing +Z. Doors are built along X with
their handle at the +X end."""

from . import geom, textures
from .gltf import Gltf

WOOD = ((0.6, 0.42, 0.26, 1), 0.7)
DARK_WOOD = ((0.38, 0.25, 0.15, 1), 0.7)
PAINT_WHITE = ((0.93, 0.92, 0.88, 1), 0.6)
STEEL = ((0.7, 0.72, 0.75, 1), 0.35, 0.8)
BRASS = ((0.85, 0.66, 0.25, 1), 0.35, 0.8)
BLACK = ((0.08, 0.08, 0.09, 1), 0.5)
PLASTIC_DARK = ((0.18, 0.2, 0.24, 1), 0.45)
RED = ((0.85, 0.18, 0.15, 1), 0.5)
LEAF = ((0.22, 0.6, 0.25, 1), 0.8)
LEAF2 = ((0.35, 0.72, 0.3, 1), 0.8)
SOIL = ((0.3, 0.2, 0.12, 1), 0.95)
POT = ((0.78, 0.42, 0.25, 1), 0.8)
FABRIC_GREEN = ((0.36, 0.52, 0.3, 1), 0.95)
FABRIC_LIGHT = ((0.52, 0.68, 0.42, 1), 0.95)
SCREEN = ((0.12, 0.2, 0.3, 1), 0.2, 0.0, (0.12, 0.25, 0.35))
PAPER = ((0.98, 0.97, 0.9, 1), 0.9)
LINES = ((0.45, 0.6, 0.9, 1), 0.9)
GLASS = ((0.55, 0.75, 0.9, 1), 0.1)
RUBBER = ((0.1, 0.1, 0.11, 1), 0.9)
CERAMIC = ((0.96, 0.96, 0.97, 1), 0.2)
CHROME = ((0.85, 0.86, 0.88, 1), 0.15, 0.9)


def write_static(folder, name, mesh, materials):
    g = Gltf(name)
    mats = {}
    for slot in mesh.used_slots():
        spec = materials[slot]
        color, rough = spec[0], spec[1]
        metallic = spec[2] if len(spec) > 2 else 0.0
        emissive = spec[3] if len(spec) > 3 else None
        tex = spec[4] if len(spec) > 4 else None
        mats[slot] = g.material(slot, color, roughness=rough, metallic=metallic, emissive=emissive, texture=tex)
    mi = g.mesh(mesh, name + "Mesh", mats)
    g.node(name, mesh=mi, root=True)
    g.doc["extras"] = {"materialSlots": mesh.used_slots()}
    g.write(folder)
    return {"name": name, "slots": mesh.used_slots(), "vertices": mesh.vertex_count()}


PROPS = {}


def prop(fn):
    PROPS[fn.__name__] = fn
    return fn


def M(*slots):
    return geom.Mesh(slots)


# ---- the items ----

@prop
def Notepad():
    m = M("Cover", "Paper", "Lines", "Spiral")
    geom.box(m, "Cover", (0, -0.045, 0), (0.22, 0.015, 0.28))
    geom.box(m, "Paper", (0, -0.03, 0), (0.2, 0.02, 0.26))
    for k in range(6):
        geom.box(m, "Lines", (0, -0.0195, -0.08 + 0.035 * k), (0.16, 0.001, 0.006))
    for k in range(7):
        geom.torus(m, "Spiral", (-0.08 + 0.027 * k, -0.03, 0.13), 0.012, 0.003, rot=(0, 90, 0), seg=10, sides=5)
    return m, {"Cover": RED, "Paper": PAPER, "Lines": LINES, "Spiral": STEEL}


@prop
def Cassette():
    m = M("Shell", "Label", "Window", "Reel")
    geom.rounded_box(m, "Shell", (0, -0.04, 0), (0.2, 0.03, 0.13), 0.006, seg=2)
    geom.box(m, "Label", (0, -0.0245, 0.005), (0.17, 0.001, 0.08))
    geom.box(m, "Window", (0, -0.024, 0.005), (0.08, 0.002, 0.03))
    for sx in (1, -1):
        geom.tube(m, "Reel", (sx * 0.035, -0.023, 0.005), 0.003, 0.013, 0.013, seg=10)
    return m, {"Shell": PLASTIC_DARK, "Label": ((0.95, 0.8, 0.3, 1), 0.8), "Window": GLASS, "Reel": PAPER}


@prop
def Pliers():
    m = M("Steel", "Grip")
    geom.box(m, "Steel", (0, -0.04, 0.09), (0.03, 0.012, 0.07), rot=(0, 8, 0))
    geom.box(m, "Steel", (0.01, -0.04, 0.09), (0.03, 0.012, 0.07), rot=(0, -8, 0))
    geom.tube(m, "Steel", (0, -0.04, 0.045), 0.02, 0.018, 0.018, seg=10)
    for sx in (1, -1):
        geom.limb(m, "Grip", (sx * 0.01, -0.04, 0.03), (sx * 0.045, -0.04, -0.12), 0.012, 0.014, seg=8)
    return m, {"Steel": STEEL, "Grip": RED}


@prop
def Screwdriver():
    m = M("Handle", "Steel", "Band")
    geom.limb(m, "Handle", (0, -0.03, -0.12), (0, -0.03, -0.02), 0.022, 0.02, seg=10)
    geom.tube(m, "Band", (0, -0.03, -0.07), 0.03, 0.0235, 0.0235, rot=(90, 0, 0), seg=10)
    geom.limb(m, "Steel", (0, -0.03, -0.02), (0, -0.03, 0.13), 0.005, 0.004, seg=8)
    geom.box(m, "Steel", (0, -0.03, 0.135), (0.012, 0.003, 0.015))
    return m, {"Handle": ((0.95, 0.75, 0.1, 1), 0.5), "Steel": STEEL, "Band": BLACK}


@prop
def DogFood():
    m = M("Bag", "Label", "Bone")
    geom.rounded_box(m, "Bag", (0, 0.0, 0), (0.2, 0.26, 0.09), 0.02, seg=2)
    geom.box(m, "Bag", (0, 0.14, 0), (0.18, 0.03, 0.05))
    geom.box(m, "Label", (0, 0.0, 0.046), (0.15, 0.12, 0.002))
    for sx in (1, -1):
        geom.ellipsoid(m, "Bone", (sx * 0.04, 0.0, 0.048), (0.015, 0.015, 0.004), seg=8, rings=4)
    geom.box(m, "Bone", (0, 0.0, 0.048), (0.08, 0.012, 0.004))
    return m, {"Bag": ((0.2, 0.5, 0.85, 1), 0.7), "Label": ((0.98, 0.85, 0.2, 1), 0.7), "Bone": PAPER}


@prop
def Padlock():
    """The padlock on the kids' room door, its face towards +Z: a brass body, a steel shackle, four wheels."""
    m = M("Brass", "Steel", "Wheel", "Digits")
    geom.rounded_box(m, "Brass", (0, -0.03, 0), (0.16, 0.12, 0.05), 0.015, seg=2)
    for sx in (1, -1):
        geom.tube(m, "Steel", (sx * 0.05, 0.05, 0), 0.06, 0.009, 0.009, seg=8)
    geom.torus(m, "Steel", (0, 0.08, 0), 0.05, 0.009, seg=12, sides=6, scale=(1, 0.6))
    for k in range(4):
        geom.tube(m, "Wheel", (-0.054 + 0.036 * k, -0.04, 0.028), 0.025, 0.016, 0.016, rot=(0, 0, 90), seg=10)
        geom.box(m, "Digits", (-0.054 + 0.036 * k, -0.04, 0.045), (0.012, 0.016, 0.002))
    return m, {"Brass": BRASS, "Steel": STEEL, "Wheel": PLASTIC_DARK, "Digits": PAPER}


@prop
def Recorder():
    """The tape recorder on the hall shelf (0.4 wide, 0.2 high, 0.25 deep)."""
    m = M("Case", "Speaker", "Deck", "Buttons", "Handle")
    geom.rounded_box(m, "Case", (0, 0, 0), (0.4, 0.19, 0.24), 0.03, seg=2)
    for sx in (1, -1):
        geom.tube(m, "Speaker", (sx * 0.12, -0.01, 0.121), 0.004, 0.055, 0.055, rot=(90, 0, 0), seg=14)
    geom.box(m, "Deck", (0, -0.01, 0.121), (0.12, 0.08, 0.004))
    for k in range(5):
        geom.box(m, "Buttons", (-0.08 + 0.04 * k, 0.097, 0.05), (0.03, 0.01, 0.04))
    geom.limb(m, "Handle", (-0.14, 0.1, 0), (0.14, 0.1, 0), 0.01, 0.01, seg=8)
    return m, {"Case": ((0.75, 0.2, 0.2, 1), 0.5), "Speaker": BLACK, "Deck": GLASS, "Buttons": STEEL,
               "Handle": BLACK}


@prop
def Laptop():
    """Open, its screen at the back (-Z) facing +Z; 0.4 wide, 0.3 deep."""
    m = M("Body", "Keys", "Screen")
    geom.rounded_box(m, "Body", (0, -0.015, 0.02), (0.4, 0.02, 0.28), 0.008, seg=2)
    geom.box(m, "Keys", (0, -0.004, 0.05), (0.34, 0.002, 0.13))
    geom.box(m, "Keys", (0, -0.004, 0.13), (0.1, 0.002, 0.05))
    geom.box(m, "Body", (0, 0.1, -0.13), (0.4, 0.25, 0.015), rot=(-12, 0, 0))
    geom.box(m, "Screen", (0, 0.1, -0.12), (0.36, 0.21, 0.002), rot=(-12, 0, 0))
    return m, {"Body": ((0.7, 0.72, 0.76, 1), 0.3, 0.6), "Keys": BLACK, "Screen": SCREEN}


@prop
def ChainLink():
    m = M("Steel")
    geom.torus(m, "Steel", (0, 0, 0), 0.035, 0.011, seg=14, sides=6, scale=(1.6, 1))
    return m, {"Steel": ((0.55, 0.56, 0.6, 1), 0.3, 0.9)}


# ---- furniture ----

@prop
def Bed():
    """1.6 x 0.6 x 2.2 with the headboard at +Z."""
    m = M("Frame", "Mattress", "Blanket", "Pillow")
    geom.box(m, "Frame", (0, -0.15, 0), (1.6, 0.2, 2.2))
    for sx in (1, -1):
        for sz in (1, -1):
            geom.box(m, "Frame", (sx * 0.72, -0.25, sz * 1.02), (0.1, 0.1, 0.1))
    geom.box(m, "Frame", (0, 0.15, 1.05), (1.6, 0.9, 0.1))
    geom.box(m, "Frame", (0, -0.02, -1.06), (1.6, 0.5, 0.08))
    geom.rounded_box(m, "Mattress", (0, 0.0, 0.0), (1.5, 0.18, 2.05), 0.06, seg=2)
    geom.rounded_box(m, "Blanket", (0, 0.04, -0.25), (1.56, 0.16, 1.5), 0.05, seg=2)
    geom.rounded_box(m, "Pillow", (0, 0.14, 0.72), (0.9, 0.12, 0.4), 0.05, seg=2)
    return m, {"Frame": WOOD, "Mattress": PAPER, "Blanket": ((0.9, 0.45, 0.35, 1), 0.9), "Pillow": PAPER}


@prop
def Desk():
    """1.8 x 0.8 x 0.9, drawers on the right."""
    m = M("Wood", "Legs", "Knobs")
    geom.box(m, "Wood", (0, 0.37, 0), (1.8, 0.06, 0.9))
    for sx in (1, -1):
        geom.box(m, "Legs", (sx * 0.84, -0.03, -0.38), (0.07, 0.74, 0.07))
    geom.box(m, "Legs", (0.84, -0.03, 0.38), (0.07, 0.74, 0.07))
    geom.box(m, "Wood", (-0.6, -0.03, 0.0), (0.55, 0.74, 0.86))
    for k in range(3):
        geom.box(m, "Wood", (-0.6, 0.22 - 0.24 * k, 0.435), (0.5, 0.2, 0.02))
        geom.box(m, "Knobs", (-0.6, 0.22 - 0.24 * k, 0.45), (0.1, 0.025, 0.02))
    return m, {"Wood": ((0.82, 0.7, 0.5, 1), 0.6), "Legs": WOOD, "Knobs": STEEL}


@prop
def Sofa():
    """0.9 deep (Z) x 0.8 x 2.4 wide (X), seat facing +Z."""
    m = M("Fabric", "Cushion", "Feet")
    geom.rounded_box(m, "Fabric", (0, -0.2, 0), (2.4, 0.35, 0.9), 0.08, seg=2)
    geom.rounded_box(m, "Fabric", (0, 0.15, -0.33), (2.4, 0.5, 0.24), 0.1, seg=2)
    for sx in (1, -1):
        geom.rounded_box(m, "Fabric", (sx * 1.08, 0.0, 0.02), (0.24, 0.45, 0.86), 0.1, seg=2)
        geom.rounded_box(m, "Cushion", (sx * 0.48, 0.02, 0.08), (0.92, 0.14, 0.68), 0.06, seg=2)
        geom.rounded_box(m, "Cushion", (sx * 0.48, 0.22, -0.17), (0.88, 0.36, 0.14), 0.06, seg=2)
    for sx in (1, -1):
        for sz in (1, -1):
            geom.tube(m, "Feet", (sx * 1.1, -0.37, sz * 0.36), 0.06, 0.03, 0.035, seg=8)
    return m, {"Fabric": FABRIC_GREEN, "Cushion": FABRIC_LIGHT, "Feet": DARK_WOOD}


@prop
def TV():
    """A flat screen 1.6 wide, 0.9 high, facing +Z."""
    m = M("Frame", "Screen", "Logo")
    geom.rounded_box(m, "Frame", (0, 0, 0), (1.6, 0.9, 0.08), 0.02, seg=2)
    geom.box(m, "Screen", (0, 0.02, 0.041), (1.5, 0.8, 0.002))
    geom.box(m, "Logo", (0, -0.42, 0.041), (0.08, 0.02, 0.003))
    return m, {"Frame": BLACK, "Screen": ((0.2, 0.35, 0.55, 1), 0.15, 0.0, (0.25, 0.4, 0.6)), "Logo": STEEL}


@prop
def TVStand():
    """2.0 wide, 0.7 high, 0.5 deep."""
    m = M("Wood", "Doors", "Knobs")
    geom.box(m, "Wood", (0, 0.32, 0), (2.0, 0.06, 0.5))
    geom.box(m, "Wood", (0, -0.32, 0), (2.0, 0.06, 0.5))
    for sx in (-1, 0, 1):
        geom.box(m, "Wood", (sx * 0.97, 0, 0), (0.06, 0.6, 0.5))
    for sx in (1, -1):
        geom.box(m, "Doors", (sx * 0.48, 0, 0.24), (0.9, 0.56, 0.02))
        geom.box(m, "Knobs", (sx * 0.1, 0, 0.26), (0.02, 0.12, 0.02))
    return m, {"Wood": DARK_WOOD, "Doors": WOOD, "Knobs": STEEL}


@prop
def Plants():
    """A tall pot plant, 0.6 x 1.0 x 0.6."""
    m = M("Pot", "Soil", "Leaf", "Leaf2")
    geom.tube(m, "Pot", (0, -0.32, 0), 0.36, 0.18, 0.24, seg=14)
    geom.tube(m, "Soil", (0, -0.13, 0), 0.02, 0.22, 0.22, seg=14)
    for k in range(9):
        a = k * 40
        tilt = 20 + (k % 3) * 12
        slot = "Leaf" if k % 2 else "Leaf2"
        geom.ellipsoid(m, slot, (0, 0.1 + 0.05 * (k % 3), 0), (0.08, 0.32, 0.03), rot=(tilt, a, 0), seg=8, rings=6)
    geom.ellipsoid(m, "Leaf", (0, 0.3, 0), (0.16, 0.18, 0.16), seg=10, rings=7)
    return m, {"Pot": POT, "Soil": SOIL, "Leaf": LEAF, "Leaf2": LEAF2}


@prop
def KitchenCounter():
    """5.0 wide, 0.9 high, 0.7 deep, fronts facing +Z; the sink basin sits in the middle."""
    m = M("Cabinet", "Top", "Handles", "Basin", "Tap")
    geom.box(m, "Cabinet", (0, -0.05, -0.02), (5.0, 0.8, 0.66))
    geom.box(m, "Top", (0, 0.42, 0), (5.04, 0.06, 0.72), faces="xXyYZz")
    for k in range(8):
        x = -2.19 + 0.625 * k
        geom.box(m, "Cabinet", (x, -0.05, 0.315), (0.6, 0.72, 0.02))
        geom.box(m, "Handles", (x + 0.2, 0.22, 0.33), (0.12, 0.02, 0.02))
    geom.box(m, "Basin", (0, 0.452, 0), (0.8, 0.002, 0.45))
    geom.box(m, "Basin", (0, 0.455, 0), (0.7, 0.004, 0.38))
    geom.limb(m, "Tap", (0, 0.45, -0.28), (0, 0.7, -0.28), 0.02, 0.02, seg=8)
    geom.limb(m, "Tap", (0, 0.7, -0.28), (0, 0.68, -0.1), 0.018, 0.015, seg=8)
    return m, {"Cabinet": PAINT_WHITE, "Top": ((0.35, 0.33, 0.32, 1), 0.4), "Handles": CHROME,
               "Basin": CHROME, "Tap": CHROME}


@prop
def Workbench():
    """2.4 wide, 0.9 high, 0.8 deep, with tools hung behind."""
    m = M("Top", "Frame", "Tools", "Board")
    geom.box(m, "Top", (0, 0.41, 0), (2.4, 0.08, 0.8))
    for sx in (1, -1):
        for sz in (1, -1):
            geom.box(m, "Frame", (sx * 1.12, -0.04, sz * 0.34), (0.08, 0.82, 0.08))
    geom.box(m, "Top", (0, -0.3, 0), (2.3, 0.04, 0.7))
    geom.box(m, "Frame", (0, -0.2, 0), (0.5, 0.16, 0.4))
    geom.box(m, "Tools", (0.7, 0.5, 0.1), (0.3, 0.1, 0.2))
    return m, {"Top": WOOD, "Frame": ((0.25, 0.3, 0.4, 1), 0.5), "Tools": RED, "Board": DARK_WOOD}


@prop
def HallCupboard():
    """0.3 deep (Z) x 1.2 x 1.2: the body, its front left open for the flap."""
    m = M("Wood", "Shelf")
    geom.box(m, "Wood", (0, 0, -0.14), (1.2, 1.2, 0.02))
    geom.box(m, "Wood", (0, 0.59, 0), (1.2, 0.02, 0.3))
    geom.box(m, "Wood", (0, -0.59, 0), (1.2, 0.02, 0.3))
    for sx in (1, -1):
        geom.box(m, "Wood", (sx * 0.59, 0, 0), (0.02, 1.2, 0.3))
    geom.box(m, "Shelf", (0, 0.1, 0), (1.16, 0.02, 0.28))
    return m, {"Wood": ((0.78, 0.66, 0.48, 1), 0.6), "Shelf": WOOD}


@prop
def CupboardFlap():
    """1.1 x 1.1, 0.05 thick, a knob at +X."""
    m = M("Wood", "Knob")
    geom.box(m, "Wood", (0, 0, 0), (1.1, 1.1, 0.05))
    geom.box(m, "Wood", (0, 0, 0.03), (0.9, 0.9, 0.02))
    geom.ellipsoid(m, "Knob", (0.45, 0, 0.05), (0.03, 0.03, 0.03), seg=8, rings=5)
    return m, {"Wood": ((0.72, 0.58, 0.4, 1), 0.6), "Knob": BRASS}


@prop
def RecorderShelf():
    """0.8 wide, 1.0 high, 0.3 deep: a small open shelf."""
    m = M("Wood")
    geom.box(m, "Wood", (0, 0.48, 0), (0.8, 0.04, 0.3))
    geom.box(m, "Wood", (0, -0.48, 0), (0.8, 0.04, 0.3))
    geom.box(m, "Wood", (0, 0.0, 0), (0.76, 0.03, 0.28))
    for sx in (1, -1):
        geom.box(m, "Wood", (sx * 0.38, 0, 0), (0.04, 1.0, 0.3))
    geom.box(m, "Wood", (0, 0, -0.14), (0.8, 1.0, 0.02))
    return m, {"Wood": WOOD}


@prop
def Car():
    """The family car, 1.9 wide, 4.2 long, front at +Z."""
    m = M("Paint", "Glass", "Tyre", "Hub", "Lights", "Rear", "Trim")
    geom.rounded_box(m, "Paint", (0, 0.6, 0), (1.9, 0.62, 4.2), 0.16, seg=3)
    geom.rounded_box(m, "Paint", (0, 1.13, -0.25), (1.7, 0.5, 2.2), 0.18, seg=3)
    geom.box(m, "Glass", (0, 1.14, 0.88), (1.5, 0.4, 0.04), rot=(-35, 0, 0))
    geom.box(m, "Glass", (0, 1.14, -1.38), (1.5, 0.38, 0.04), rot=(30, 0, 0))
    for sx in (1, -1):
        geom.box(m, "Glass", (sx * 0.855, 1.15, -0.25), (0.01, 0.34, 1.8))
        geom.ellipsoid(m, "Lights", (sx * 0.68, 0.7, 2.1), (0.18, 0.09, 0.03), seg=10, rings=5)
        geom.box(m, "Rear", (sx * 0.68, 0.72, -2.1), (0.3, 0.1, 0.02))
        for z in (1.35, -1.35):
            geom.tube(m, "Tyre", (sx * 0.86, 0.34, z), 0.24, 0.34, 0.34, rot=(0, 0, 90), seg=18)
            geom.tube(m, "Hub", (sx * 0.985, 0.34, z), 0.01, 0.18, 0.18, rot=(0, 0, 90), seg=12)
    geom.box(m, "Trim", (0, 0.42, 2.11), (1.8, 0.12, 0.04))
    geom.box(m, "Trim", (0, 0.42, -2.11), (1.8, 0.12, 0.04))
    geom.box(m, "Trim", (0, 0.66, 2.11), (0.7, 0.14, 0.02))
    return m, {"Paint": ((0.8, 0.14, 0.14, 1), 0.3, 0.3), "Glass": ((0.4, 0.55, 0.7, 1), 0.1),
               "Tyre": RUBBER, "Hub": CHROME, "Lights": ((1, 0.97, 0.8, 1), 0.2, 0.0, (0.5, 0.48, 0.4)),
               "Rear": ((0.9, 0.1, 0.1, 1), 0.3, 0.0, (0.4, 0.05, 0.05)), "Trim": ((0.2, 0.2, 0.22, 1), 0.5)}


@prop
def Kennel():
    """1.4 x 1.2 x 1.4 with its door at +Z."""
    m = M("Wall", "Roof", "Door")
    geom.box(m, "Wall", (0, -0.2, 0), (1.3, 0.8, 1.3))
    geom.box(m, "Roof", (0.36, 0.38, 0), (0.82, 0.06, 1.42), rot=(0, 0, -32))
    geom.box(m, "Roof", (-0.36, 0.38, 0), (0.82, 0.06, 1.42), rot=(0, 0, 32))
    geom.prism(m, "Wall", [(-0.65, 0.2), (0.65, 0.2), (0, 0.56)], 1.3)
    geom.box(m, "Door", (0, -0.28, 0.652), (0.5, 0.6, 0.01))
    geom.ellipsoid(m, "Door", (0, 0.02, 0.652), (0.25, 0.2, 0.005), lat=(0, 90), seg=12, rings=4)
    return m, {"Wall": ((0.72, 0.45, 0.28, 1), 0.8), "Roof": ((0.6, 0.18, 0.15, 1), 0.7),
               "Door": ((0.08, 0.05, 0.04, 1), 0.9)}


@prop
def Bowl():
    m = M("Bowl", "Food")
    geom.tube(m, "Bowl", (0, 0, 0), 0.08, 0.18, 0.22, seg=16)
    geom.ellipsoid(m, "Food", (0, 0.04, 0), (0.17, 0.03, 0.17), lat=(0, 90), seg=14, rings=4)
    return m, {"Bowl": ((0.25, 0.5, 0.85, 1), 0.4), "Food": ((0.55, 0.35, 0.2, 1), 0.9)}


@prop
def WateringCan():
    m = M("Can", "Spout")
    geom.tube(m, "Can", (0, 0, 0), 0.22, 0.1, 0.09, seg=12)
    geom.limb(m, "Spout", (0, -0.05, 0.08), (0, 0.12, 0.28), 0.02, 0.012, seg=8)
    geom.torus(m, "Can", (0, 0.13, -0.02), 0.06, 0.012, rot=(0, 90, 0), seg=12, sides=5)
    return m, {"Can": ((0.25, 0.65, 0.35, 1), 0.4), "Spout": ((0.2, 0.55, 0.3, 1), 0.4)}


@prop
def Doorbell():
    m = M("Plate", "Button")
    geom.rounded_box(m, "Plate", (0, 0, -0.02), (0.09, 0.14, 0.03), 0.01, seg=2)
    geom.tube(m, "Button", (0, 0.01, 0.0), 0.02, 0.025, 0.025, rot=(90, 0, 0), seg=12)
    return m, {"Plate": PAINT_WHITE, "Button": ((0.95, 0.75, 0.2, 1), 0.3, 0.0, (0.3, 0.2, 0.0))}


@prop
def Phone():
    """A wall phone, 0.2 wide, 0.3 high."""
    m = M("Body", "Handset", "Keys")
    geom.rounded_box(m, "Body", (0, 0, -0.02), (0.16, 0.26, 0.05), 0.02, seg=2)
    geom.rounded_box(m, "Handset", (-0.045, 0, 0.02), (0.05, 0.24, 0.04), 0.018, seg=2)
    for k in range(9):
        geom.box(m, "Keys", (0.02 + 0.025 * (k % 3), 0.05 - 0.03 * (k // 3), 0.006), (0.016, 0.016, 0.006))
    return m, {"Body": ((0.92, 0.88, 0.8, 1), 0.4), "Handset": RED, "Keys": PLASTIC_DARK}


@prop
def ControlPanel():
    """The alarm panel by the back door, 0.4 wide, 0.5 high, a screen and a keypad."""
    m = M("Case", "Screen", "Keys", "Led")
    geom.rounded_box(m, "Case", (0, 0, -0.01), (0.38, 0.48, 0.06), 0.02, seg=2)
    geom.box(m, "Screen", (0, 0.13, 0.021), (0.28, 0.12, 0.004))
    for k in range(12):
        geom.box(m, "Keys", (-0.08 + 0.08 * (k % 3), 0.0 - 0.055 * (k // 3), 0.024), (0.06, 0.04, 0.01))
    geom.ellipsoid(m, "Led", (0.15, 0.21, 0.022), (0.01, 0.01, 0.005), seg=6, rings=4)
    return m, {"Case": ((0.85, 0.86, 0.88, 1), 0.4), "Screen": ((0.2, 0.6, 0.5, 1), 0.2, 0.0, (0.1, 0.4, 0.3)),
               "Keys": PLASTIC_DARK, "Led": ((0.2, 1, 0.3, 1), 0.2, 0.0, (0.2, 1, 0.3))}


@prop
def Pinboard():
    """1.3 wide, 0.7 high cork board."""
    m = M("Frame", "Cork", "Paper")
    geom.box(m, "Frame", (0, 0, -0.005), (1.3, 0.7, 0.02))
    geom.box(m, "Cork", (0, 0, 0.006), (1.2, 0.6, 0.004))
    for x, y, w, h in ((-0.2, 0.12, 0.18, 0.14), (0.35, -0.12, 0.2, 0.16), (-0.45, -0.15, 0.14, 0.14)):
        geom.box(m, "Paper", (x, y, 0.009), (w, h, 0.002))
    return m, {"Frame": WOOD, "Cork": ((0.72, 0.55, 0.35, 1), 0.95), "Paper": PAPER}


@prop
def Note():
    """A note pinned to the board, 0.3 x 0.3, a red pin at the top."""
    m = M("Paper", "Ink", "Pin")
    geom.box(m, "Paper", (0, 0, 0), (0.26, 0.26, 0.004), rot=(0, 0, 3))
    for k in range(4):
        geom.box(m, "Ink", (-0.01, 0.06 - 0.04 * k, 0.0025), (0.18 - 0.03 * (k % 2), 0.008, 0.001))
    geom.ellipsoid(m, "Pin", (0, 0.11, 0.01), (0.015, 0.015, 0.012), seg=8, rings=5)
    return m, {"Paper": ((1, 0.97, 0.7, 1), 0.9), "Ink": ((0.2, 0.25, 0.5, 1), 0.9), "Pin": RED}


@prop
def Hedge():
    """4.0 long, 1.2 high, 0.8 deep."""
    m = M("Leaves", "Leaves2")
    for k in range(7):
        x = -1.7 + 0.57 * k
        geom.ellipsoid(m, "Leaves" if k % 2 else "Leaves2", (x, 0.0 + 0.05 * (k % 2), 0),
                       (0.42, 0.58, 0.42), seg=12, rings=8)
    geom.rounded_box(m, "Leaves", (0, -0.1, 0), (3.9, 0.9, 0.75), 0.3, seg=2)
    return m, {"Leaves": ((0.16, 0.45, 0.2, 1), 0.9), "Leaves2": ((0.22, 0.55, 0.24, 1), 0.9)}


@prop
def TrashCan():
    m = M("Bin", "Lid")
    geom.tube(m, "Bin", (0, 0, 0), 0.9, 0.26, 0.3, seg=16)
    geom.tube(m, "Lid", (0, 0.47, 0), 0.05, 0.32, 0.32, seg=16)
    geom.box(m, "Lid", (0, 0.52, 0), (0.2, 0.04, 0.05))
    return m, {"Bin": ((0.25, 0.45, 0.3, 1), 0.6), "Lid": ((0.2, 0.35, 0.25, 1), 0.6)}


@prop
def Wallet():
    m = M("Leather", "Stitch")
    geom.rounded_box(m, "Leather", (0, 0, 0), (0.2, 0.04, 0.12), 0.01, seg=2)
    geom.box(m, "Stitch", (0, 0.021, 0), (0.17, 0.002, 0.002))
    return m, {"Leather": ((0.35, 0.2, 0.1, 1), 0.6), "Stitch": ((0.9, 0.8, 0.5, 1), 0.8)}


@prop
def Nothing():
    """Draws nothing (one triangle with no area): a box that a model stands in for keeps its own mesh for its
    collider and the navmesh, and draws this instead."""
    m = M("None")
    m.add("None", [((0, 0, 0), (0, 1, 0), (0, 0))] * 3, [(0, 1, 2)])
    return m, {"None": ((1, 1, 1, 1), 1.0)}


@prop
def CeilingLamp():
    """A round lamp under the ceiling: a glowing bowl in a white rim."""
    m = M("Rim", "Glow")
    geom.tube(m, "Rim", (0, 0.0, 0), 0.04, 0.24, 0.24, seg=16)
    geom.ellipsoid(m, "Glow", (0, -0.02, 0), (0.22, 0.1, 0.22), lat=(-90, 0), seg=16, rings=5)
    return m, {"Rim": PAINT_WHITE, "Glow": ((1, 0.96, 0.85, 1), 0.3, 0.0, (0.9, 0.85, 0.7))}


@prop
def SkyDome():
    """The sky round the whole level: a dome of 70 m seen from inside, its texture's top row at the zenith
    (the scene gives it an unlit material with the sky texture)."""
    m = M("Sky")
    geom.ellipsoid(m, "Sky", (0, 0, 0), (70, 70, 70), seg=24, rings=10, lat=(-12, 90))
    d = m.data["Sky"]
    d["nrm"] = [tuple(-c for c in n) for n in d["nrm"]]
    idx = d["idx"]
    for i in range(0, len(idx), 3):
        idx[i + 1], idx[i + 2] = idx[i + 2], idx[i + 1]
    return m, {"Sky": ((1, 1, 1, 1), 1.0, 0.0, (0.0, 0.0, 0.0), ("Sky.png", textures.sky()))}


# ---- doors ----

def door_leaf(width, height=2.2, thick=0.08, color=((0.6, 0.38, 0.22, 1), 0.6), glass=False):
    def build():
        m = M("Leaf", "Panel", "Handle")
        geom.box(m, "Leaf", (0, 0, 0), (width, height, thick))
        for side in (1, -1):
            z = side * (thick / 2 + 0.005)
            pw = width - 0.24
            for y, ph in ((0.45, 0.75), (-0.5, 0.8)):
                geom.box(m, "Panel", (0, y * height / 2.2, z), (pw, ph * height / 2.2, 0.01))
            hx = width / 2 - 0.1
            geom.ellipsoid(m, "Handle", (hx, -0.05, side * (thick / 2 + 0.03)), (0.035, 0.035, 0.03), seg=10, rings=6)
            geom.box(m, "Handle", (hx, -0.05, side * (thick / 2 + 0.012)), (0.05, 0.12, 0.02))
        panel = (tuple(min(1, c * 1.12) for c in color[0][:3]) + (1,), color[1])
        return m, {"Leaf": color, "Panel": panel, "Handle": BRASS}
    return build


def door_frame(width, height=2.2, depth=0.26):
    def build():
        m = M("Frame")
        t = 0.09
        for sx in (1, -1):
            geom.box(m, "Frame", (sx * (width / 2 + t / 2), height / 2, 0), (t, height + t, depth))
        geom.box(m, "Frame", (0, height + t / 2, 0), (width + 2 * t, t, depth))
        return m, {"Frame": PAINT_WHITE}
    return build


def window(width=1.2, height=1.0):
    """A window on a wall face: a white frame with a cross bar, sky-blue glass, a sill; 0.04 deep, centred."""
    def build():
        m = M("Frame", "Glass")
        t = 0.07
        geom.box(m, "Glass", (0, 0, -0.005), (width, height, 0.01))
        for sx in (1, -1):
            geom.box(m, "Frame", (sx * (width / 2 + t / 2), 0, 0), (t, height + 2 * t, 0.04))
            geom.box(m, "Frame", (0, sx * (height / 2 + t / 2), 0), (width + 2 * t, t, 0.04))
        geom.box(m, "Frame", (0, 0, 0), (0.04, height, 0.03))
        geom.box(m, "Frame", (0, 0, 0), (width, 0.04, 0.03))
        geom.box(m, "Frame", (0, -height / 2 - t - 0.02, 0.04), (width + 2 * t + 0.1, 0.04, 0.1))
        return m, {"Frame": PAINT_WHITE, "Glass": ((0.62, 0.8, 0.95, 1), 0.05, 0.0, (0.25, 0.32, 0.4))}
    return build


for _w in (0.8, 1.4, 1.6):
    PROPS["Door%d" % round(_w * 100)] = door_leaf(_w)
    PROPS["DoorFrame%d" % round(_w * 100)] = door_frame(_w)
PROPS["Gate160"] = door_leaf(1.6, 2.2, 0.08, ((0.55, 0.38, 0.22, 1), 0.8))
PROPS["Window"] = window()


def make_all(folder):
    return [write_static(folder, name, *build()) for name, build in sorted(PROPS.items())]
