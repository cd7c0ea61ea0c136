"""The figures with a skeleton, a skin and clips: the children, the parents, the pizza boy, the walker, the two
dogs and the car that becomes a robot.

Every figure faces +Z with its feet at the origin; its left hand is on +X. Each part of the body is bound whole to
one bone (stiff parts, as in a small stylised game), so the clips are only bone rotations plus the hips' offset.
The bind pose stands with the arms hanging down; every joint rests unrotated."""

import math

from . import geom
from .gltf import Gltf, quat_euler, quat_fix_sign
from . import textures

HUMAN_BONES = [  # (name, parent)
    ("Hips", None), ("Spine", "Hips"), ("Chest", "Spine"), ("Neck", "Chest"), ("Head", "Neck"),
    ("LeftUpperArm", "Chest"), ("LeftLowerArm", "LeftUpperArm"), ("LeftHand", "LeftLowerArm"),
    ("RightUpperArm", "Chest"), ("RightLowerArm", "RightUpperArm"), ("RightHand", "RightLowerArm"),
    ("LeftUpperLeg", "Hips"), ("LeftLowerLeg", "LeftUpperLeg"), ("LeftFoot", "LeftLowerLeg"),
    ("RightUpperLeg", "Hips"), ("RightLowerLeg", "RightUpperLeg"), ("RightFoot", "RightLowerLeg"),
]
MORPHS = ["MouthOpen", "Blink"]


# ---------------------------------------------------------------------------------------------------------------
# Skinned figures in general


class Rig:
    """Joints by name with their model-space rest positions."""

    def __init__(self, bones, positions):
        self.bones = bones
        self.names = [b for b, _ in bones]
        self.parent = dict(bones)
        self.pos = positions

    def index(self, name):
        return self.names.index(name)

    def local(self, name):
        p = self.parent[name]
        a = self.pos[name]
        if p is None:
            return a
        b = self.pos[p]
        return tuple(a[i] - b[i] for i in range(3))


def write_skinned(folder, name, rig, mesh, material_sets, clips, extras=None):
    """`material_sets`: [(set name, {slot: material spec})]; the first set is the mesh's own. A material spec:
    (color, roughness) or (color, roughness, (texture file, png)). Every set names a material per slot, so a
    set is the renderer's whole material list."""
    g = Gltf(name)
    slots = mesh.used_slots()
    set_mats = []
    for set_name, specs in material_sets:
        mats = {}
        for slot in slots:
            spec = specs[slot]
            mat_name = slot if len(material_sets) == 1 else f"{set_name}_{slot}"
            existing = [i for i, m in enumerate(g.doc["materials"]) if m["name"] == mat_name]
            mats[slot] = existing[0] if existing else _material(g, mat_name, spec)
        set_mats.append(mats)
    mesh_index = g.mesh(mesh, name + "Mesh", set_mats[0], skinned=True)
    joints = {}
    for bone, parent in rig.bones:
        joints[bone] = g.node(bone, translation=rig.local(bone))
    for bone, parent in rig.bones:
        if parent:
            g.add_children(joints[parent], [joints[bone]])
    inverse_binds = []
    for bone, _ in rig.bones:
        x, y, z = rig.pos[bone]
        # Column-major: the rest is a pure translation, so its inverse moves back by the joint's position.
        inverse_binds.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    skin = g.skin(name + "Skeleton", [joints[b] for b, _ in rig.bones], inverse_binds, joints[rig.names[0]])
    mesh_node = g.node(name + "Mesh", mesh=mesh_index, skin=skin)
    g.node(name, children=[mesh_node, joints[rig.names[0]]], root=True)
    if len(material_sets) > 1:
        g.variants([n for n, _ in material_sets],
                   {(mesh_index, pi): [set_mats[v][slot] for v in range(len(material_sets))]
                    for pi, slot in enumerate(slots)})
    for clip in clips:
        _write_clip(g, rig, joints, mesh_node, mesh, clip)
    extras = dict(extras or {})
    extras["materialSlots"] = slots
    extras["materialSets"] = {n: [g.doc["materials"][set_mats[i][s]]["name"] for s in slots]
                              for i, (n, _) in enumerate(material_sets)}
    g.doc["extras"] = extras
    g.write(folder)
    return {"name": name, "slots": slots, "sets": [n for n, _ in material_sets],
            "clips": [c.name for c in clips], "morphs": list(mesh.targets), "joints": rig.names,
            "vertices": mesh.vertex_count()}


def _material(g, name, spec):
    color, rough = spec[0], spec[1]
    tex = spec[2] if len(spec) > 2 else None
    emissive = spec[3] if len(spec) > 3 else None
    return g.material(name, color, roughness=rough, texture=tex, emissive=emissive)


class Clip:
    """A clip sampled from `pose(t)` at `keys` + 1 evenly spaced times over `length` seconds. `pose` returns
    ({bone: (x, y, z) degrees}, root offset (x, y, z) metres, {morph: weight}). A looping clip's last key equals
    its first. `events`: [(time, function)] kept in the animation's extras for the clip players."""

    def __init__(self, name, length, pose, keys=12, loop=True, events=()):
        self.name, self.length, self.pose, self.keys, self.loop, self.events = name, length, pose, keys, loop, events


def _write_clip(g, rig, joints, mesh_node, mesh, clip):
    times = [clip.length * k / clip.keys for k in range(clip.keys + 1)]
    samples = [clip.pose(k / clip.keys) for k in range(clip.keys + 1)]
    if clip.loop:
        samples[-1] = samples[0]
    bones = sorted({b for rots, _, _ in samples for b in rots}, key=rig.index)
    channels = []
    root = rig.names[0]

    def rot_of(v):
        return v[0] if isinstance(v[0], (tuple, list)) else v

    for b in bones:
        keys = quat_fix_sign([quat_euler(*rot_of(s[0].get(b, (0, 0, 0)))) for s in samples])
        channels.append((joints[b], "rotation", times, keys))
        # A bone may also slide from its rest: ((x, y, z) degrees, (dx, dy, dz) metres).
        moves = [s[0].get(b, (0, 0, 0)) for s in samples]
        if b != root and any(isinstance(v[0], (tuple, list)) for v in moves):
            rest = rig.local(b)
            channels.append((joints[b], "translation", times,
                             [tuple(rest[i] + (v[1][i] if isinstance(v[0], (tuple, list)) else 0) for i in range(3))
                              for v in moves]))
    if any(any(abs(v) > 1e-9 for v in s[1]) for s in samples):
        rest = rig.pos[root]
        channels.append((joints[root], "translation", times,
                         [tuple(rest[i] + s[1][i] for i in range(3)) for s in samples]))
    if mesh.targets and any(s[2] for s in samples):
        channels.append((mesh_node, "weights", times,
                         [[s[2].get(t, 0.0) for t in mesh.targets] for s in samples]))
    channels.sort(key=lambda c: (c[0], c[1]))
    g.animation(clip.name, channels)
    anim = g.doc["animations"][-1]
    # The clip players read the wrap mode and the events from here; a clip that does not loop holds its last
    # pose (a fall stays down).
    anim["extras"] = {"length": round(clip.length, 6), "wrapMode": "Loop" if clip.loop else "ClampForever"}
    if clip.events:
        anim["extras"]["events"] = [{"time": t, "function": f, "string": "", "float": 0, "int": 0}
                                    for t, f in clip.events]


# ---------------------------------------------------------------------------------------------------------------
# Humanoids


class Body:
    """Proportions in metres for a figure of height `h`; `child` makes the head bigger and the legs shorter."""

    def __init__(self, h, child=False, build=1.0):
        s = h / 1.8
        self.h, self.s, self.child = h, s, child
        if child:
            self.ankle, self.knee, self.hip = 0.055, 0.29, 0.54
            self.spine, self.chest, self.shoulder, self.neck_top = 0.6, 0.72, 0.84, 0.88
            self.head_r, self.head_y = 0.15, 1.03
            self.shoulder_w, self.elbow, self.wrist = 0.15, 0.66, 0.5
            self.hip_w, self.leg_r, self.arm_r, self.hand_r = 0.075, 0.052, 0.038, 0.042
            self.waist, self.chest_r, self.depth = 0.125, 0.135, 0.72
            self.foot = (0.085, 0.07, 0.17)
        else:
            self.ankle, self.knee, self.hip = 0.09 * s, 0.5 * s, 0.93 * s
            self.spine, self.chest, self.shoulder, self.neck_top = 1.02 * s, 1.22 * s, 1.44 * s, 1.52 * s
            self.head_r, self.head_y = 0.138 * s, 1.655 * s
            self.shoulder_w, self.elbow, self.wrist = 0.2 * s * build, 1.13 * s, 0.86 * s
            self.hip_w, self.leg_r, self.arm_r, self.hand_r = 0.1 * s, 0.088 * s, 0.06 * s, 0.06 * s
            self.waist, self.chest_r, self.depth = 0.15 * s * build, 0.185 * s * build, 0.66
            self.foot = (0.1 * s, 0.08 * s, 0.26 * s)

    def rig(self):
        sw = self.shoulder_w
        p = {"Hips": (0, self.hip, 0), "Spine": (0, self.spine, 0), "Chest": (0, self.chest, 0),
             "Neck": (0, self.shoulder + 0.02 * self.s, 0), "Head": (0, self.neck_top, 0)}
        for side, sx in (("Left", 1), ("Right", -1)):
            p[side + "UpperArm"] = (sx * sw, self.shoulder - 0.03 * self.s, 0)
            p[side + "LowerArm"] = (sx * (sw + 0.02 * self.s), self.elbow, 0)
            p[side + "Hand"] = (sx * (sw + 0.025 * self.s), self.wrist, 0)
            p[side + "UpperLeg"] = (sx * self.hip_w, self.hip - 0.02 * self.s, 0)
            p[side + "LowerLeg"] = (sx * self.hip_w, self.knee, 0.005)
            p[side + "Foot"] = (sx * self.hip_w, self.ankle, 0)
        return Rig(HUMAN_BONES, p)


class Look:
    """Which slot each part of a humanoid is drawn with, and its shape choices."""

    def __init__(self, top, bottom, lower_leg, shoes, skin="Skin", hair="Hair", eyes="Eyes", dark="Dark",
                 sleeves="short", hair_style="short", skirt=None, extras=(), uv=None, belly=0.0,
                 moustache=False, brows=True, lashes=False):
        self.top, self.bottom, self.lower_leg, self.shoes = top, bottom, lower_leg, shoes
        self.skin, self.hair, self.eyes, self.dark = skin, hair, eyes, dark
        self.sleeves, self.hair_style, self.skirt, self.extras = sleeves, hair_style, skirt, extras
        self.uv = uv or {}
        self.belly, self.moustache, self.brows, self.lashes = belly, moustache, brows, lashes


def humanoid(b, look, slots):
    rig = b.rig()
    m = geom.Mesh(slots, MORPHS)
    J = rig.index
    P = rig.pos
    s = b.s if not b.child else 0.67
    uv = look.uv
    FULL = geom.FULL

    # Legs and feet.
    for side in ("Left", "Right"):
        hip, knee, ankle = P[side + "UpperLeg"], P[side + "LowerLeg"], P[side + "Foot"]
        geom.limb(m, look.bottom, (hip[0], hip[1] + 0.02 * s, 0), knee, b.leg_r * 1.05, b.leg_r * 0.85,
                  J(side + "UpperLeg"), uv=uv.get(look.bottom, FULL))
        geom.limb(m, look.lower_leg, knee, (ankle[0], ankle[1] + 0.02 * s, 0), b.leg_r * 0.85, b.leg_r * 0.6,
                  J(side + "LowerLeg"), uv=uv.get(look.lower_leg, FULL))
        fx, fy, fz = b.foot
        geom.rounded_box(m, look.shoes, (ankle[0], fy / 2, ankle[2] + fz * 0.28), (fx, fy, fz), min(fx, fy) * 0.45,
                         J(side + "Foot"), uv=uv.get(look.shoes, FULL))

    # Pelvis, waist and chest: rounded, a little deeper at the chest.
    hip_y = b.hip
    geom.ellipsoid(m, look.bottom, (0, hip_y + 0.01 * s, 0), (b.waist * 1.02, 0.09 * s, b.waist * b.depth * 1.02),
                   J("Hips"), uv=uv.get(look.bottom, FULL))
    geom.tube(m, look.top, (0, (hip_y + b.chest) / 2 + 0.01 * s, 0), b.chest - hip_y, b.waist, b.chest_r * 0.96,
              J("Spine"), depth_ratio=b.depth, caps=(False, False), uv=uv.get(look.top, FULL))
    if look.belly:
        geom.ellipsoid(m, look.top, (0, (hip_y + b.chest) / 2 + 0.02 * s, b.waist * b.depth * 0.35),
                       (b.waist * 0.95, 0.17 * s, b.waist * b.depth * (0.75 + look.belly)), J("Spine"),
                       uv=uv.get(look.top, FULL))
    geom.tube(m, look.top, (0, (b.chest + b.shoulder) / 2, 0), b.shoulder - b.chest, b.chest_r * 0.96, b.chest_r,
              J("Chest"), depth_ratio=b.depth, caps=(False, False), uv=uv.get(look.top, FULL))
    geom.ellipsoid(m, look.top, (0, b.shoulder, 0), (b.chest_r, 0.06 * s, b.chest_r * b.depth), J("Chest"),
                   lat=(0, 90), rings=4, uv=uv.get(look.top, FULL))
    if look.skirt:
        slot, length, flare = look.skirt
        top_y = hip_y + 0.1 * s
        geom.tube(m, slot, (0, top_y - length / 2, 0), length, b.waist * flare, b.waist * 1.03, J("Hips"),
                  depth_ratio=0.85, caps=(False, False), uv=uv.get(slot, FULL))

    # Neck and head with its face.
    geom.tube(m, look.skin, (0, (b.shoulder + b.neck_top) / 2 + 0.01 * s, 0), b.neck_top - b.shoulder + 0.04 * s,
              0.045 * s, 0.04 * s, J("Neck"), caps=(False, False))
    r, hy = b.head_r, b.head_y
    geom.ellipsoid(m, look.skin, (0, hy, 0), (r * 0.95, r * 1.04, r), J("Head"), seg=16, rings=10)
    for sx in (1, -1):
        geom.ellipsoid(m, look.skin, (sx * r * 0.93, hy - 0.05 * r, -0.05 * r), (r * 0.14, r * 0.24, r * 0.16),
                       J("Head"), seg=8, rings=5)
    face(m, look, r, hy, J("Head"), b.child)
    hair(m, look, r, hy, J("Head"), s)

    # Arms and hands.
    for side, sx in (("Left", 1), ("Right", -1)):
        sh, el, wr = P[side + "UpperArm"], P[side + "LowerArm"], P[side + "Hand"]
        sleeve = look.top
        geom.limb(m, sleeve, sh, el, b.arm_r * 1.25, b.arm_r * 1.05, J(side + "UpperArm"),
                  uv=uv.get(sleeve, FULL))
        fore = look.top if look.sleeves == "long" else look.skin
        geom.limb(m, fore, el, wr, b.arm_r * 0.95, b.arm_r * 0.8, J(side + "LowerArm"), uv=uv.get(fore, FULL))
        geom.ellipsoid(m, look.skin, (wr[0], wr[1] - b.hand_r * 0.9, 0.005), (b.hand_r * 0.8, b.hand_r * 1.15,
                                                                             b.hand_r * 0.95),
                       J(side + "Hand"), seg=10, rings=6)

    for extra in look.extras:
        extra(m, rig, b)
    return rig, m


def face(m, look, r, hy, head, child):
    """Eyes (white with dark pupils: facing is plain from across a room), brows, a nose and a mouth. The
    morph targets open the mouth and close the eyes."""
    big = 1.25 if child else 1.0
    for sx in (1, -1):
        ex, ey, ez = sx * r * 0.36, hy + r * 0.12, r * 0.84
        eye_c = (ex, ey, ez)

        def blink(p, ey=ey):
            return (0.0, (ey - p[1]) * 0.92, 0.0)
        geom.ellipsoid(m, look.eyes, eye_c, (r * 0.2 * big, r * 0.25 * big, r * 0.13), head, seg=10, rings=6,
                       morph={"Blink": blink})
        geom.ellipsoid(m, look.dark, (ex, ey - r * 0.02, ez + r * 0.1), (r * 0.1 * big, r * 0.14 * big, r * 0.05),
                       head, seg=8, rings=5, morph={"Blink": blink})
        if look.brows:
            geom.box(m, look.hair, (ex, ey + r * 0.32 * big, ez + r * 0.02), (r * 0.34, r * 0.07, r * 0.08), head,
                     rot=(0, 0, -sx * 8), uv=look.uv.get(look.hair, geom.FULL))
        if look.lashes:
            geom.box(m, look.dark, (ex + sx * r * 0.16, ey + r * 0.2, ez + r * 0.05), (r * 0.12, r * 0.04, r * 0.04),
                     head, rot=(0, 0, sx * 30))
    geom.ellipsoid(m, look.skin, (0, hy - r * 0.1, r * 0.97), (r * 0.11, r * 0.12, r * 0.12), head, seg=8, rings=5)
    my = hy - r * 0.44

    def mouth(p, my=my):
        return (0.0, (p[1] - my) * 3.0, -0.0)
    geom.ellipsoid(m, look.dark, (0, my, r * 0.86), (r * 0.26, r * 0.06, r * 0.08), head, seg=10, rings=5,
                   morph={"MouthOpen": mouth})
    if look.moustache:
        geom.ellipsoid(m, look.hair, (0, hy - r * 0.3, r * 0.93), (r * 0.34, r * 0.08, r * 0.09), head, seg=10,
                       rings=5, uv=look.uv.get(look.hair, geom.FULL))


def hair(m, look, r, hy, head, s):
    style, slot = look.hair_style, look.hair
    huv = look.uv.get(slot, geom.FULL)
    if style in ("short", "cap", "spiky"):
        geom.ellipsoid(m, slot, (0, hy + r * 0.12, -r * 0.06), (r * 1.02, r * 0.98, r * 1.02), head, seg=16, rings=8,
                       lat=(-5, 90), uv=huv)
        geom.ellipsoid(m, slot, (0, hy - r * 0.2, -r * 0.35), (r * 0.92, r * 0.75, r * 0.7), head, seg=12, rings=6, uv=huv)
        if style == "spiky":
            for k in range(5):
                a = -50 + 25 * k
                geom.tube(m, slot, (math.sin(math.radians(a)) * r * 0.5, hy + r * 1.0, r * 0.25), r * 0.4, r * 0.16,
                          0.0, head, rot=(25, 0, -a * 0.6), seg=6, caps=(True, False))
    if style == "cap":
        # The cap sits on the hair, its brim over the eyes.
        cap = look.uv.get("cap_slot", slot)
        geom.ellipsoid(m, cap, (0, hy + r * 0.2, -r * 0.02), (r * 1.1, r * 0.95, r * 1.1), head, seg=16, rings=6,
                       lat=(0, 90), uv=look.uv.get("cap", geom.FULL))
        geom.ellipsoid(m, cap, (0, hy + r * 0.28, r * 0.95), (r * 0.85, r * 0.06, r * 0.55), head, seg=14, rings=4,
                       uv=look.uv.get("cap", geom.FULL))
    elif style == "bob":
        geom.ellipsoid(m, slot, (0, hy + r * 0.08, -r * 0.08), (r * 1.1, r * 1.1, r * 1.08), head, seg=16, rings=9,
                       lat=(-35, 90))
        geom.ellipsoid(m, slot, (0, hy - r * 0.35, -r * 0.45), (r * 1.0, r * 0.8, r * 0.66), head, seg=12, rings=6)
    elif style == "pigtails":
        geom.ellipsoid(m, slot, (0, hy + r * 0.1, -r * 0.05), (r * 1.05, r * 1.02, r * 1.05), head, seg=16, rings=8,
                       lat=(-10, 90))
        for sx in (1, -1):
            geom.ellipsoid(m, slot, (sx * r * 1.12, hy - r * 0.05, -r * 0.2), (r * 0.28, r * 0.55, r * 0.3), head,
                           seg=10, rings=6, rot=(0, 0, sx * 20))
            accent = look.uv.get("accent_slot")
            if accent:
                geom.ellipsoid(m, accent, (sx * r * 1.0, hy + r * 0.38, -r * 0.15), (r * 0.16, r * 0.12, r * 0.16),
                               head, seg=8, rings=5)
    elif style == "bun":
        geom.ellipsoid(m, slot, (0, hy + r * 0.1, -r * 0.05), (r * 1.04, r * 1.02, r * 1.05), head, seg=16, rings=8,
                       lat=(-15, 90))
        geom.ellipsoid(m, slot, (0, hy + r * 0.75, -r * 0.55), (r * 0.45, r * 0.42, r * 0.45), head, seg=12,
                       rings=7)
    elif style == "ponytail":
        geom.ellipsoid(m, slot, (0, hy + r * 0.1, -r * 0.05), (r * 1.04, r * 1.02, r * 1.05), head, seg=16, rings=8,
                       lat=(-15, 90))
        geom.ellipsoid(m, slot, (0, hy - r * 0.25, -r * 1.05), (r * 0.3, r * 0.75, r * 0.3), head, seg=10, rings=6,
                       rot=(-20, 0, 0))
    elif style == "balding":
        geom.ellipsoid(m, slot, (0, hy + r * 0.02, -r * 0.1), (r * 1.03, r * 0.85, r * 1.0), head, seg=16, rings=7,
                       lat=(-20, 65))


# ---- the clips every humanoid has ----

def _sin(t, k=1.0, ph=0.0):
    return math.sin(2 * math.pi * (k * t + ph))


def _cos(t, k=1.0, ph=0.0):
    return math.cos(2 * math.pi * (k * t + ph))


# The TV poses sit on the sofa behind the spot the figure stands on (the Father stands at the TV spot, 0.45 m
# in front of the sofa, and sits back into it).
TV_SEAT_BACK = 0.7


def human_clips(b):
    h = b.hip
    seat = 0.46 * b.s if not b.child else 0.34
    sit_drop = -(h - seat - 0.06 * b.s)

    def arms_down(d, out=4):
        d.setdefault("LeftUpperArm", (0, 0, out))
        d.setdefault("RightUpperArm", (0, 0, -out))
        return d

    def idle(t):
        d = {"Chest": (1.5 * _sin(t), 0, 0), "Head": (1.5 * _sin(t, 1, 0.25), 6 * _sin(t), 0),
             "LeftUpperArm": (0, 0, 5 + 1.5 * _sin(t)), "RightUpperArm": (0, 0, -5 - 1.5 * _sin(t)),
             "LeftLowerArm": (-8, 0, 0), "RightLowerArm": (-8, 0, 0)}
        blink = max(0.0, 1 - abs(t - 0.55) * 25)
        return d, (0, 0.004 * b.s * _sin(t), 0), {"Blink": blink}

    # A walk cycle covers a metre: two steps of half a metre each, whatever the legs' length.
    leg = h - b.ankle
    walk_stride = math.degrees(math.asin(min(0.9, 0.25 / leg)))

    def walk(t, stride=walk_stride, arm=22, knee=38, bob=0.014, lean=3):
        p = 2 * math.pi * t
        d = {"LeftUpperLeg": (-stride * math.sin(p), 0, 0), "RightUpperLeg": (stride * math.sin(p), 0, 0),
             "LeftLowerLeg": (5 + knee * max(0.0, math.cos(p)), 0, 0),
             "RightLowerLeg": (5 + knee * max(0.0, -math.cos(p)), 0, 0),
             "LeftFoot": (stride * 0.4 * math.sin(p) - 5, 0, 0), "RightFoot": (-stride * 0.4 * math.sin(p) - 5, 0, 0),
             "LeftUpperArm": (arm * math.sin(p), 0, 6), "RightUpperArm": (-arm * math.sin(p), 0, -6),
             "LeftLowerArm": (-15 - 8 * max(0.0, -math.sin(p)), 0, 0),
             "RightLowerArm": (-15 - 8 * max(0.0, math.sin(p)), 0, 0),
             "Hips": (0, 6 * math.sin(p), 0), "Spine": (lean, -4 * math.sin(p), 0), "Chest": (0, -5 * math.sin(p), 0),
             "Head": (-lean, 2 * math.sin(p), 0)}
        return d, (0, bob * b.h * math.cos(2 * p), 0), {}

    def run(t):
        d, off, w = walk(t, stride=42, arm=45, knee=75, bob=0.025, lean=12)
        d["LeftLowerArm"] = (-80, 0, 0)
        d["RightLowerArm"] = (-80, 0, 0)
        return d, off, {"MouthOpen": 0.3}

    def crouch_pose(d):
        d.update({"LeftUpperLeg": (-75, 0, -6), "RightUpperLeg": (-75, 0, 6), "LeftLowerLeg": (115, 0, 0),
                  "RightLowerLeg": (115, 0, 0), "LeftFoot": (-40, 0, 0), "RightFoot": (-40, 0, 0),
                  "Spine": (28, 0, 0), "Chest": (8, 0, 0), "Head": (-30, 0, 0),
                  "LeftUpperArm": (-35, 0, 10), "RightUpperArm": (-35, 0, -10), "LeftLowerArm": (-45, 0, 0),
                  "RightLowerArm": (-45, 0, 0)})
        return d

    def crouch(t):
        d = crouch_pose({})
        d["Chest"] = (8 + 1.5 * _sin(t), 0, 0)
        return d, (0, -0.33 * h, -0.05 * b.s), {}

    def crouch_walk(t):
        d = crouch_pose({})
        p = 2 * math.pi * t
        d["LeftUpperLeg"] = (-75 - 18 * math.sin(p), 0, -6)
        d["RightUpperLeg"] = (-75 + 18 * math.sin(p), 0, 6)
        d["LeftLowerLeg"] = (115 - 12 * math.sin(p), 0, 0)
        d["RightLowerLeg"] = (115 + 12 * math.sin(p), 0, 0)
        return d, (0, -0.33 * h + 0.01 * b.h * math.cos(2 * p), -0.05 * b.s), {}

    def yell(t):
        d = {"Spine": (8, 0, 0), "Chest": (6 + 3 * _sin(t, 2), 0, 0), "Head": (-12 + 6 * _sin(t, 2), 0, 0),
             "RightUpperArm": (-105 + 18 * _sin(t, 2), 0, -10), "RightLowerArm": (-35 - 10 * _sin(t, 2), 0, 0),
             "LeftUpperArm": (0, 0, 40), "LeftLowerArm": (0, 0, -95), "LeftHand": (0, 0, -20)}
        return d, (0, 0, 0), {"MouthOpen": 0.7 + 0.3 * _sin(t, 4)}

    def sit_pose(lean=-6):
        return {"LeftUpperLeg": (-88, 0, -4), "RightUpperLeg": (-88, 0, 4), "LeftLowerLeg": (88, 0, 0),
                "RightLowerLeg": (88, 0, 0), "Spine": (lean, 0, 0),
                "LeftUpperArm": (-28, 0, 8), "RightUpperArm": (-28, 0, -8), "LeftLowerArm": (-52, 0, 0),
                "RightLowerArm": (-52, 0, 0)}

    def sit(t):
        d = sit_pose()
        d["Chest"] = (1.5 * _sin(t), 0, 0)
        d["Head"] = (2 * _sin(t, 1, 0.3), 8 * _sin(t), 0)
        return d, (0, sit_drop, -0.04 * b.s), {"Blink": max(0.0, 1 - abs(t - 0.3) * 25)}

    def watch_tv(t):
        d = sit_pose(lean=-14)
        d.update({"Chest": (-4 + 1.5 * _sin(t), 0, 0), "Head": (10, 0, 0),
                  "LeftUpperArm": (-15, 0, 30), "LeftLowerArm": (-60, 0, 0),
                  "RightUpperArm": (-15, 0, -30), "RightLowerArm": (-60, 0, 0)})
        return d, (0, sit_drop - 0.02 * b.s, -TV_SEAT_BACK * b.s), {"Blink": max(0.0, 1 - abs(t - 0.7) * 25)}

    def watch_tv_lean(t):
        d = sit_pose(lean=22)
        d.update({"Chest": (10, 0, 0), "Head": (-22, 0, 0),
                  "LeftUpperArm": (-55, 0, 12), "LeftLowerArm": (-70, 0, 0),
                  "RightUpperArm": (-130 + 20 * _sin(t, 2), 0, -15), "RightLowerArm": (-30, 0, 0)})
        return d, (0, sit_drop, -(TV_SEAT_BACK - 0.08) * b.s), {"MouthOpen": 0.5 + 0.5 * _sin(t, 2)}

    def watering(t):
        d = arms_down({"Spine": (8, 0, 0), "Head": (18, 0, 0), "RightUpperArm": (-55, 0, -8),
                       "RightLowerArm": (-25, 0, 0), "RightHand": (25 + 15 * _sin(t), 0, 0),
                       "LeftUpperArm": (-10, 0, 12), "LeftLowerArm": (-30, 0, 0)})
        return d, (0, 0, 0), {}

    def washing(t):
        d = {"Spine": (14, 0, 0), "Head": (20, 0, 0),
             "RightUpperArm": (-48 + 8 * _sin(t), 0, -5), "RightLowerArm": (-50 + 10 * _cos(t), 10 * _sin(t), 0),
             "LeftUpperArm": (-42 - 6 * _sin(t), 0, 5), "LeftLowerArm": (-55, 0, 0)}
        return d, (0, 0, 0), {}

    def falling(t):
        # Stumbles, arms up, then falls on the back with the legs forward.
        a = min(1.0, t / 0.3)
        f = max(0.0, min(1.0, (t - 0.2) / 0.55))
        f = f * f * (3 - 2 * f)
        d = {"Hips": (-88 * f, 0, 0), "Spine": (-15 * a * (1 - f), 0, 0), "Head": (25 * f, 0, 0),
             "LeftUpperArm": (-140 * a * (1 - f) - 20 * f, 0, 30 + 40 * f),
             "RightUpperArm": (-140 * a * (1 - f) - 20 * f, 0, -30 - 40 * f),
             "LeftLowerArm": (-30, 0, 0), "RightLowerArm": (-30, 0, 0),
             "LeftUpperLeg": (-20 * a * (1 - f) + 8 * f, 0, 0), "RightUpperLeg": (10 * f, 0, 0),
             "LeftLowerLeg": (20 * f, 0, 0), "RightLowerLeg": (15 * f, 0, 0)}
        return d, (0, -(h - 0.11 * b.s) * f, -0.35 * b.h * f), {"MouthOpen": a * (1 - f) * 0.9}

    def point(t):
        d = arms_down({"RightUpperArm": (-85 + 3 * _sin(t), 20, -5), "RightLowerArm": (-5, 0, 0),
                       "Head": (0, -12, 0), "Chest": (0, -10, 0)})
        return d, (0, 0, 0), {"MouthOpen": 0.3 + 0.3 * _sin(t, 3)}

    def talk(t):
        d = {"LeftUpperArm": (-15, 0, 10), "LeftLowerArm": (-55 + 15 * _sin(t, 2), 0, 0),
             "RightUpperArm": (-15, 0, -10), "RightLowerArm": (-55 - 15 * _sin(t, 2), 0, 0),
             "Head": (4 * _sin(t, 2), 6 * _sin(t), 0)}
        return d, (0, 0, 0), {"MouthOpen": 0.45 + 0.45 * _sin(t, 4)}

    def wave(t):
        d = arms_down({"RightUpperArm": (0, 0, -150), "RightLowerArm": (0, 0, -15 + 28 * _sin(t, 2)),
                       "Head": (0, 0, 6), "Chest": (0, 0, 3)})
        return d, (0, 0, 0), {"MouthOpen": 0.35}

    return [Clip("Idle", 3.0, idle, keys=24), Clip("Walk", 1.0, walk, keys=16), Clip("Run", 0.62, run, keys=12),
            Clip("Crouch", 2.0, crouch), Clip("CrouchWalk", 1.2, crouch_walk, keys=16), Clip("Yell", 1.0, yell),
            Clip("Sit", 3.0, sit, keys=24), Clip("WatchTV", 3.0, watch_tv, keys=24),
            Clip("WatchTVLean", 2.0, watch_tv_lean, keys=16), Clip("Watering", 2.0, watering, keys=16),
            Clip("Washing", 1.2, washing, keys=12),
            Clip("falling", 1.6, falling, keys=20, loop=False, events=[(1.6, "AnimationEndEvent")]),
            Clip("Point", 1.5, point), Clip("Talk", 1.5, talk, keys=16), Clip("Wave", 1.2, wave, keys=12)]


# ---- the people ----

SKIN = [(1.0, 0.82, 0.68, 1), (0.86, 0.64, 0.48, 1), (0.62, 0.44, 0.32, 1), (0.95, 0.76, 0.6, 1)]
EYES = ((0.98, 0.98, 0.98, 1), 0.3)
DARK = ((0.12, 0.08, 0.07, 1), 0.5)


def m(color, rough=0.75):
    return (tuple(color) + (() if len(color) == 4 else (1,)), rough)


BOY_ATLAS = {  # UV rectangles of the boy's outfit texture
    "top": (0.0, 0.0, 0.5, 0.5), "bottom": (0.5, 0.0, 1.0, 0.5), "cap": (0.0, 0.5, 0.5, 1.0),
    "shoes": (0.5, 0.5, 1.0, 0.75), "hair": (0.5, 0.75, 1.0, 1.0)}

BOY_COSTUMES = [  # name, shirt, shirt pattern, trousers, cap, shoes, hair
    ("RedCap", (0.86, 0.2, 0.18), "plain", (0.22, 0.32, 0.6), (0.86, 0.2, 0.18), (0.95, 0.95, 0.95), (0.3, 0.18, 0.1)),
    ("GreenHoodie", (0.25, 0.62, 0.32), "stripe", (0.75, 0.66, 0.45), (0.95, 0.8, 0.2), (0.3, 0.3, 0.35), (0.12, 0.08, 0.05)),
    ("YellowStripes", (0.98, 0.8, 0.2), "stripes", (0.15, 0.15, 0.18), (0.15, 0.3, 0.75), (0.85, 0.2, 0.2), (0.85, 0.6, 0.25)),
    ("BlueSports", (0.2, 0.45, 0.9), "number", (0.95, 0.95, 0.95), (0.95, 0.95, 0.95), (0.2, 0.2, 0.2), (0.45, 0.25, 0.12)),
]


def boy_atlas(shirt, pattern, trousers, cap, shoes, hair):
    """The boy's outfit texture: shirt (with its pattern), trousers, cap, shoes and hair in one 128 x 128 image,
    so that one material is a whole costume."""
    def px(x, y):
        n = 0.96 + 0.06 * textures.value_noise(x, y, 8, 5, 128)
        if y < 64 and x < 64:  # shirt
            c = shirt
            if pattern == "stripe" and 24 <= y < 34:
                c = (0.95, 0.95, 0.95)
            elif pattern == "stripes" and (y // 6) % 2:
                c = textures.shade(shirt, 0.7)
            elif pattern == "number" and _seven(x, y):
                c = (1, 1, 1)
            elif y >= 58:
                c = textures.shade(shirt, 0.8)  # the hem
        elif y < 64:  # trousers
            c = trousers
            if (x - 64) % 32 in (15, 16):
                c = textures.shade(trousers, 0.8)  # the seams
        elif x < 64:  # cap
            c = cap
            if (x // 8) % 2 == 0 and y < 72:
                c = textures.shade(cap, 0.85)
        elif y < 96:
            c = shoes if y < 90 else (0.95, 0.95, 0.95)  # shoes with white soles
        else:
            c = textures.shade(hair, 0.9 + 0.2 * textures.hash01(x // 2, y, 9))
        return textures.shade(c, n)
    return textures.png(128, 128, px)


def _seven(x, y):
    """A big 7 on the sports shirt, front and back."""
    for cx in (16, 48):
        lx, ly = x - cx, y - 18
        if 0 <= ly < 4 and -7 <= lx <= 7:
            return True
        if 4 <= ly < 26 and abs(lx - (7 - (ly - 4) * 0.45)) < 2.2:
            return True
    return False


GIRL_COSTUMES = [  # name, top, skirt, hair, shoes, accent
    ("PinkDress", (0.95, 0.45, 0.65), (0.95, 0.45, 0.65), (0.35, 0.2, 0.1), (0.9, 0.9, 0.9), (1.0, 0.85, 0.2)),
    ("PurpleSkirt", (0.98, 0.98, 0.98), (0.55, 0.3, 0.75), (0.1, 0.07, 0.05), (0.55, 0.3, 0.75), (0.55, 0.3, 0.75)),
    ("OrangeOveralls", (0.98, 0.6, 0.15), (0.3, 0.45, 0.75), (0.85, 0.55, 0.25), (0.4, 0.25, 0.15), (0.2, 0.7, 0.4)),
    ("TealSporty", (0.15, 0.7, 0.7), (0.2, 0.2, 0.25), (0.95, 0.85, 0.55), (0.95, 0.35, 0.4), (0.95, 0.35, 0.4)),
]


def make_boy(folder):
    b = Body(1.2, child=True)
    uv = {"Outfit": None}
    slots = ["Outfit", "Skin", "Eyes", "Dark"]
    look = Look(top="Outfit", bottom="OutfitB", lower_leg="Skin", shoes="OutfitS", hair="OutfitH", hair_style="cap",
                sleeves="short")
    # One material, four regions: each part maps into its own rectangle of the outfit texture.
    look_slots = {"Outfit": "top", "OutfitB": "bottom", "OutfitS": "shoes", "OutfitH": "hair"}
    mesh_slots = slots + ["OutfitB", "OutfitS", "OutfitH", "OutfitC"]
    look.uv = {s: BOY_ATLAS[r] for s, r in look_slots.items()}
    look.uv["cap"] = BOY_ATLAS["cap"]
    look.uv["cap_slot"] = "OutfitC"
    rig, mesh = humanoid(b, look, mesh_slots)
    _merge_slots(mesh, "Outfit", ["OutfitB", "OutfitS", "OutfitH", "OutfitC"])
    sets = []
    for i, (name, *colors) in enumerate(BOY_COSTUMES):
        png = boy_atlas(*colors)
        sets.append((name, {"Outfit": ((1, 1, 1, 1), 0.8, (f"Boy_{name}.png", png)), "Skin": m(SKIN[0], 0.6),
                            "Eyes": EYES, "Dark": DARK}))
    return write_skinned(folder, "Boy", rig, mesh, sets, human_clips(b),
                         extras={"costumeSlot": "Outfit", "height": 1.2})


def _merge_slots(mesh, into, others):
    """Moves the vertices of `others` into the slot `into` (parts drawn with one material)."""
    dst = mesh.data[into]
    for o in others:
        src = mesh.data[o]
        base = len(dst["pos"])
        for key in ("pos", "nrm", "uv", "joints", "weights", "col"):
            dst[key].extend(src[key])
        for t in mesh.targets:
            dst["targets"][t].extend(src["targets"][t])
        dst["idx"].extend(i + base for i in src["idx"])
        mesh.slots.remove(o)
        del mesh.data[o]


def make_girl(folder):
    b = Body(1.18, child=True)
    b.waist *= 0.95
    slots = ["Top", "Skirt", "Hair", "Skin", "Shoes", "Eyes", "Dark", "Accent"]
    look = Look(top="Top", bottom="Skin", lower_leg="Skin", shoes="Shoes", hair="Hair", hair_style="pigtails",
                skirt=("Skirt", 0.26, 1.55), lashes=True)
    look.uv = {"accent_slot": "Accent"}
    rig, mesh = humanoid(b, look, slots)
    sets = []
    for name, top, skirt, hair_c, shoes, accent in GIRL_COSTUMES:
        sets.append((name, {"Top": m(top), "Skirt": m(skirt), "Hair": m(hair_c, 0.6), "Skin": m(SKIN[3], 0.6),
                            "Shoes": m(shoes, 0.5), "Eyes": EYES, "Dark": DARK, "Accent": m(accent, 0.5)}))
    return write_skinned(folder, "Girl", rig, mesh, sets, human_clips(b), extras={"height": 1.18})


def make_adult(folder, name, h, look, colors, build=1.0, sets_extra=(), extra_clips=()):
    b = Body(h, build=build)
    slots = list(colors)
    rig, mesh = humanoid(b, look, slots)
    sets = [(name, colors)] + list(sets_extra)
    return write_skinned(folder, name, rig, mesh, sets, human_clips(b) + list(extra_clips), extras={"height": h})


def belt(slot):
    def add(m_, rig, b):
        geom.tube(m_, slot, (0, b.hip + 0.07 * b.s, 0), 0.05 * b.s, b.waist * 1.04, b.waist * 1.04,
                  rig.index("Hips"), depth_ratio=b.depth, caps=(False, False))
    return add


def apron(slot):
    def add(m_, rig, b):
        # On the front of the flared skirt (0.55 m from 0.1 m above the hips, 1.03 to 1.5 times the waist).
        geom.box(m_, slot, (0, b.hip + 0.1 * b.s - 0.28 * b.s, b.waist * 1.27 * 0.85 + 0.012),
                 (b.waist * 1.3, 0.5 * b.s, 0.015), rig.index("Hips"), rot=(-6, 0, 0))
        geom.box(m_, slot, (0, b.chest, b.chest_r * b.depth * 0.98), (b.chest_r * 0.9, 0.26 * b.s, 0.015),
                 rig.index("Chest"))
    return add


def pizza_box(slot, logo):
    def add(m_, rig, b):
        geom.box(m_, slot, (0, b.chest - 0.16 * b.s, b.chest_r * b.depth + 0.2 * b.s), (0.38 * b.s, 0.05, 0.38 * b.s),
                 rig.index("Spine"))
        geom.ellipsoid(m_, logo, (0, b.chest - 0.16 * b.s + 0.026, b.chest_r * b.depth + 0.2 * b.s),
                       (0.1 * b.s, 0.004, 0.1 * b.s), rig.index("Spine"), seg=12, rings=3)
    return add


def cap_logo(slot):
    return None


def make_people(folder):
    out = [make_boy(folder), make_girl(folder)]
    out.append(make_adult(folder, "Father", 1.8, Look(
        top="Shirt", bottom="Trousers", lower_leg="Trousers", shoes="Shoes", hair_style="balding", sleeves="short",
        belly=0.35, moustache=True, extras=[belt("Belt")]), {
        "Shirt": m((0.3, 0.5, 0.78)), "Trousers": m((0.3, 0.28, 0.26)), "Skin": m(SKIN[1], 0.6),
        "Hair": m((0.22, 0.15, 0.1), 0.6), "Shoes": m((0.35, 0.2, 0.1), 0.5), "Eyes": EYES, "Dark": DARK,
        "Belt": m((0.15, 0.1, 0.08), 0.4)}, build=1.08))
    out.append(make_adult(folder, "Mother", 1.7, Look(
        top="Dress", bottom="Skin", lower_leg="Skin", shoes="Shoes", hair_style="bun", sleeves="short",
        skirt=("Dress", 0.55, 1.5), lashes=True, extras=[apron("Apron")]), {
        "Dress": m((0.7, 0.25, 0.35)), "Apron": m((0.97, 0.95, 0.9)), "Skin": m(SKIN[0], 0.6),
        "Hair": m((0.45, 0.22, 0.1), 0.6), "Shoes": m((0.3, 0.15, 0.15), 0.5), "Eyes": EYES, "Dark": DARK},
        build=0.9))
    pizza_look = Look(top="Uniform", bottom="Trousers", lower_leg="Trousers", shoes="Shoes", hair_style="cap",
                      sleeves="short", extras=[pizza_box("PizzaBox", "Logo")])
    pizza_look.uv = {"cap_slot": "Cap"}

    def carry(t):
        # Both hands under the pizza box, held out at the waist.
        return ({"LeftUpperArm": (-12, 0, 4), "RightUpperArm": (-12, 0, -4), "LeftLowerArm": (-78, 0, 0),
                 "RightLowerArm": (-78, 0, 0), "Head": (3 * _sin(t), 8 * _sin(t), 0), "Chest": (1.5 * _sin(t), 0, 0)},
                (0, 0, 0), {"Blink": max(0.0, 1 - abs(t - 0.5) * 25)})
    out.append(make_adult(folder, "PizzaBoy", 1.72, pizza_look, {
        "Uniform": m((0.92, 0.2, 0.15)), "Trousers": m((0.15, 0.15, 0.2)), "Skin": m(SKIN[2], 0.6),
        "Hair": m((0.08, 0.06, 0.05), 0.6), "Shoes": m((0.95, 0.95, 0.95), 0.5), "Eyes": EYES, "Dark": DARK,
        "Cap": m((0.95, 0.8, 0.15), 0.6), "PizzaBox": m((0.85, 0.72, 0.5), 0.9), "Logo": m((0.9, 0.2, 0.15), 0.7)},
        build=0.95, extra_clips=[Clip("Carry", 3.0, carry, keys=24)]))
    walker_sets = []
    for i, (top, bottom, hair_c) in enumerate([((0.3, 0.6, 0.45), (0.25, 0.25, 0.4), (0.6, 0.4, 0.2)),
                                               ((0.85, 0.5, 0.2), (0.2, 0.3, 0.5), (0.1, 0.08, 0.05)),
                                               ((0.6, 0.35, 0.7), (0.2, 0.2, 0.2), (0.9, 0.8, 0.55)),
                                               ((0.9, 0.9, 0.88), (0.45, 0.35, 0.25), (0.5, 0.5, 0.5))]):
        walker_sets.append((f"Walker{i + 1}", {"Top": m(top), "Skirt": m(bottom), "Skin": m(SKIN[i], 0.6),
                                               "Hair": m(hair_c, 0.6), "Shoes": m((0.25, 0.2, 0.18), 0.5),
                                               "Eyes": EYES, "Dark": DARK}))
    b = Body(1.68, build=0.9)
    look = Look(top="Top", bottom="Skin", lower_leg="Skin", shoes="Shoes", hair_style="ponytail",
                skirt=("Skirt", 0.5, 1.45), lashes=True)
    rig, mesh = humanoid(b, look, ["Top", "Skirt", "Skin", "Hair", "Shoes", "Eyes", "Dark"])
    out.append(write_skinned(folder, "Walker", rig, mesh, walker_sets, human_clips(b), extras={"height": 1.68}))
    return out


# ---------------------------------------------------------------------------------------------------------------
# Dogs

DOG_BONES = [("Root", None), ("Spine", "Root"), ("Neck", "Spine"), ("Head", "Neck"), ("Jaw", "Head"),
             ("Tail", "Root"), ("TailTip", "Tail"), ("FrontLeftLeg", "Spine"), ("FrontRightLeg", "Spine"),
             ("BackLeftLeg", "Root"), ("BackRightLeg", "Root"), ("LeftEar", "Head"), ("RightEar", "Head")]


def make_dog(folder, name, size, coat, patch, collar, spotted=False, floppy=True):
    s = size
    leg_h = 0.3 * s
    body_y = leg_h + 0.1 * s
    pos = {"Root": (0, body_y, -0.16 * s), "Spine": (0, body_y, 0.16 * s), "Neck": (0, body_y + 0.08 * s, 0.26 * s),
           "Head": (0, body_y + 0.26 * s, 0.34 * s), "Jaw": (0, body_y + 0.2 * s, 0.42 * s),
           "Tail": (0, body_y + 0.06 * s, -0.32 * s), "TailTip": (0, body_y + 0.18 * s, -0.42 * s),
           "FrontLeftLeg": (0.09 * s, body_y - 0.02 * s, 0.2 * s), "FrontRightLeg": (-0.09 * s, body_y - 0.02 * s, 0.2 * s),
           "BackLeftLeg": (0.09 * s, body_y - 0.02 * s, -0.2 * s), "BackRightLeg": (-0.09 * s, body_y - 0.02 * s, -0.2 * s),
           "LeftEar": (0.08 * s, body_y + 0.36 * s, 0.32 * s), "RightEar": (-0.08 * s, body_y + 0.36 * s, 0.32 * s)}
    rig = Rig(DOG_BONES, pos)
    J = rig.index
    slots = ["Coat", "Patch", "Nose", "Eyes", "Collar", "Tongue"]
    mesh = geom.Mesh(slots, ["MouthOpen"])
    by = body_y
    geom.ellipsoid(mesh, "Coat", (0, by, -0.12 * s), (0.14 * s, 0.13 * s, 0.24 * s), J("Root"))
    geom.ellipsoid(mesh, "Coat", (0, by + 0.02 * s, 0.14 * s), (0.15 * s, 0.15 * s, 0.18 * s), J("Spine"))
    geom.ellipsoid(mesh, "Patch", (0, by - 0.04 * s, 0.18 * s), (0.11 * s, 0.11 * s, 0.13 * s), J("Spine"))
    geom.limb(mesh, "Coat", (0, by + 0.05 * s, 0.24 * s), (0, by + 0.22 * s, 0.32 * s), 0.075 * s, 0.07 * s, J("Neck"))
    hy, hz = by + 0.28 * s, 0.36 * s
    geom.ellipsoid(mesh, "Coat", (0, hy, hz), (0.1 * s, 0.1 * s, 0.11 * s), J("Head"))
    geom.ellipsoid(mesh, "Patch", (0, hy - 0.03 * s, hz + 0.1 * s), (0.06 * s, 0.05 * s, 0.08 * s), J("Head"))
    geom.ellipsoid(mesh, "Nose", (0, hy - 0.01 * s, hz + 0.18 * s), (0.025 * s, 0.02 * s, 0.02 * s), J("Head"),
                   seg=8, rings=5)
    for sx in (1, -1):
        geom.ellipsoid(mesh, "Eyes", (sx * 0.05 * s, hy + 0.04 * s, hz + 0.085 * s), (0.02 * s, 0.022 * s, 0.012 * s),
                       J("Head"), seg=8, rings=5)
    # The lower jaw opens for the bark; the tongue shows with it.
    geom.ellipsoid(mesh, "Patch", (0, hy - 0.07 * s, hz + 0.09 * s), (0.045 * s, 0.02 * s, 0.07 * s), J("Jaw"),
                   seg=10, rings=5)
    geom.ellipsoid(mesh, "Tongue", (0, hy - 0.055 * s, hz + 0.1 * s), (0.03 * s, 0.008 * s, 0.05 * s), J("Jaw"),
                   seg=8, rings=4)
    for side, sx in (("Left", 1), ("Right", -1)):
        ear = pos[side + "Ear"]
        if floppy:
            geom.ellipsoid(mesh, "Patch", (ear[0] + sx * 0.02 * s, ear[1] - 0.06 * s, ear[2] - 0.01 * s),
                           (0.025 * s, 0.075 * s, 0.045 * s), J(side + "Ear"), rot=(0, 0, sx * 20), seg=8, rings=5)
        else:
            geom.tube(mesh, "Patch", (ear[0], ear[1] + 0.03 * s, ear[2]), 0.09 * s, 0.04 * s, 0.0, J(side + "Ear"),
                      rot=(0, 0, -sx * 12), seg=6, depth_ratio=0.5, caps=(True, False))
    geom.tube(mesh, "Collar", (0, by + 0.1 * s, 0.27 * s), 0.03 * s, 0.082 * s, 0.08 * s, J("Neck"), rot=(-35, 0, 0),
              caps=(False, False))
    geom.ellipsoid(mesh, "Collar", (0, by + 0.04 * s, 0.33 * s), (0.018 * s, 0.018 * s, 0.01 * s), J("Neck"), seg=8,
                   rings=4)
    geom.limb(mesh, "Coat", pos["Tail"], pos["TailTip"], 0.03 * s, 0.025 * s, J("Tail"), seg=8)
    geom.limb(mesh, "Patch", pos["TailTip"], (0, by + 0.24 * s, -0.44 * s), 0.025 * s, 0.015 * s, J("TailTip"), seg=8)
    for leg in ("FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg"):
        top = pos[leg]
        foot = (top[0], 0.03 * s, top[2])
        geom.limb(mesh, "Coat", top, foot, 0.045 * s, 0.035 * s, J(leg), seg=10)
        geom.ellipsoid(mesh, "Patch", (foot[0], 0.025 * s, foot[2] + 0.02 * s), (0.04 * s, 0.025 * s, 0.055 * s),
                       J(leg), seg=8, rings=4)
    if spotted:
        for k, (x, y, z, r) in enumerate([(0.1, 0.05, -0.1, 0.07), (-0.11, 0.02, 0.0, 0.06), (0.05, 0.1, 0.1, 0.05),
                                          (-0.06, 0.1, -0.2, 0.06)]):
            bone = J("Root") if z < -0.02 else J("Spine")
            geom.ellipsoid(mesh, "Patch", (x * s, by + y * s, z * s), (r * s, r * s * 0.7, r * s), bone, seg=8, rings=5)

    def idle(t):
        return ({"Tail": (0, 25 * _sin(t, 4), 0), "TailTip": (0, 15 * _sin(t, 4, 0.2), 0),
                 "Head": (3 * _sin(t), 10 * _sin(t, 1, 0.1), 0), "Spine": (1.5 * _sin(t, 2), 0, 0)},
                (0, 0.003 * s * _sin(t, 2), 0), {})

    def bark(t):
        open_ = max(0.0, _sin(t, 2))
        return ({"Neck": (-15 * open_, 0, 0), "Head": (-10 * open_, 0, 0), "Jaw": (35 * open_, 0, 0),
                 "FrontLeftLeg": (-8 * open_, 0, 0), "FrontRightLeg": (-8 * open_, 0, 0),
                 "Spine": (-5 * open_, 0, 0), "Tail": (-20, 20 * _sin(t, 4), 0)},
                (0, 0.015 * s * open_, -0.01 * s * open_), {"MouthOpen": open_})

    def eat(t):
        chomp = max(0.0, _sin(t, 3))
        return ({"Neck": (55, 0, 0), "Head": (25, 0, 0), "Jaw": (20 * chomp, 0, 0), "Spine": (8, 0, 0),
                 "FrontLeftLeg": (-8, 0, 0), "FrontRightLeg": (-8, 0, 0),
                 "Tail": (0, 30 * _sin(t, 3), 0), "TailTip": (0, 20 * _sin(t, 3, 0.2), 0)}, (0, -0.02 * s, 0), {})

    def walk(t):
        a = 25 * _sin(t)
        return ({"FrontLeftLeg": (-a, 0, 0), "BackRightLeg": (-a, 0, 0), "FrontRightLeg": (a, 0, 0),
                 "BackLeftLeg": (a, 0, 0), "Tail": (0, 20 * _sin(t, 2), 0), "Head": (3 * _sin(t, 2), 0, 0)},
                (0, 0.01 * s * _cos(t, 2), 0), {})

    clips = [Clip("Idle", 2.0, idle, keys=24), Clip("Bark", 0.8, bark, keys=16), Clip("Eat", 1.5, eat, keys=18),
             Clip("Walk", 0.7, walk, keys=12)]
    sets = [(name, {"Coat": m(coat, 0.9), "Patch": m(patch, 0.9), "Nose": m((0.08, 0.06, 0.06), 0.3),
                    "Eyes": m((0.05, 0.04, 0.04), 0.2), "Collar": m(collar, 0.5), "Tongue": m((0.9, 0.4, 0.45), 0.4)})]
    return write_skinned(folder, name, rig, mesh, sets, clips, extras={"height": round(by + 0.38 * s, 3)})


def make_dogs(folder):
    return [make_dog(folder, "Dog1", 1.25, (0.62, 0.42, 0.22), (0.36, 0.22, 0.12), (0.85, 0.15, 0.15)),
            make_dog(folder, "Dog2", 0.95, (0.95, 0.93, 0.88), (0.15, 0.12, 0.1), (0.15, 0.35, 0.85), spotted=True,
                     floppy=False)]


# ---------------------------------------------------------------------------------------------------------------
# The classic mode's car that stands up as a robot. The bind pose is the car; "RobotIntocar" plays from the
# robot (time 0) to the car (its end), so playing it backwards turns the car into the robot again.

ROBOT_BONES = [("Root", None), ("Chassis", "Root"), ("Cabin", "Chassis"), ("Head", "Chassis"),
               ("LeftArm", "Chassis"), ("RightArm", "Chassis"), ("LeftLeg", "Root"), ("RightLeg", "Root"),
               ("FrontLeftWheel", "LeftArm"), ("FrontRightWheel", "RightArm"), ("BackLeftWheel", "LeftLeg"),
               ("BackRightWheel", "RightLeg")]


def make_robot(folder):
    pos = {"Root": (0, 0.35, -0.8), "Chassis": (0, 0.35, -0.8), "Cabin": (0, 0.75, -0.1), "Head": (0, 0.5, 0.9),
           "LeftArm": (0.55, 0.45, 0.85), "RightArm": (-0.55, 0.45, 0.85), "LeftLeg": (0.55, 0.4, -0.95),
           "RightLeg": (-0.55, 0.4, -0.95), "FrontLeftWheel": (0.78, 0.32, 1.15), "FrontRightWheel": (-0.78, 0.32, 1.15),
           "BackLeftWheel": (0.78, 0.32, -1.15), "BackRightWheel": (-0.78, 0.32, -1.15)}
    rig = Rig(ROBOT_BONES, pos)
    J = rig.index
    slots = ["Paint", "Glass", "Tyre", "Metal", "Lights", "Eyes"]
    mesh = geom.Mesh(slots)
    geom.rounded_box(mesh, "Paint", (0, 0.5, 0.05), (1.5, 0.42, 3.6), 0.12, J("Chassis"))
    geom.rounded_box(mesh, "Metal", (0, 0.3, 0.05), (1.46, 0.12, 3.5), 0.05, J("Chassis"))
    geom.rounded_box(mesh, "Paint", (0, 0.88, -0.15), (1.3, 0.4, 1.7), 0.14, J("Cabin"))
    geom.box(mesh, "Glass", (0, 0.9, 0.72), (1.16, 0.3, 0.04), J("Cabin"), rot=(-30, 0, 0))
    geom.box(mesh, "Glass", (0, 0.9, -1.0), (1.16, 0.28, 0.04), J("Cabin"), rot=(25, 0, 0))
    for sx in (1, -1):
        geom.box(mesh, "Glass", (sx * 0.655, 0.9, -0.15), (0.02, 0.26, 1.4), J("Cabin"))
        geom.ellipsoid(mesh, "Lights", (sx * 0.5, 0.55, 1.84), (0.14, 0.08, 0.04), J("Chassis"), seg=10, rings=5)
        geom.box(mesh, "Lights", (sx * 0.5, 0.55, -1.74), (0.26, 0.08, 0.04), J("Chassis"))
    # The head rests folded inside the bonnet in the car; the arms are the front wings, the legs the back ones.
    geom.rounded_box(mesh, "Metal", (0, 0.5, 0.9), (0.52, 0.38, 0.4), 0.08, J("Head"))
    geom.box(mesh, "Paint", (0, 0.72, 0.9), (0.08, 0.1, 0.3), J("Head"))
    for sx in (1, -1):
        geom.box(mesh, "Eyes", (sx * 0.12, 0.56, 1.1), (0.12, 0.07, 0.02), J("Head"))
        geom.box(mesh, "Paint", (sx * 0.28, 0.5, 0.9), (0.05, 0.2, 0.2), J("Head"))
    for side, sx in (("Left", 1), ("Right", -1)):
        geom.rounded_box(mesh, "Paint", (sx * 0.62, 0.5, 1.15), (0.28, 0.36, 0.8), 0.08, J(side + "Arm"))
        geom.rounded_box(mesh, "Paint", (sx * 0.62, 0.5, -1.15), (0.28, 0.36, 0.8), 0.08, J(side + "Leg"))
        for wheel, z in (("FrontLeftWheel" if sx > 0 else "FrontRightWheel", 1.15),
                         ("BackLeftWheel" if sx > 0 else "BackRightWheel", -1.15)):
            geom.tube(mesh, "Tyre", (sx * 0.78, 0.32, z), 0.22, 0.32, 0.32, J(wheel), rot=(0, 0, 90), seg=16)
            geom.tube(mesh, "Metal", (sx * 0.9, 0.32, z), 0.02, 0.16, 0.16, J(wheel), rot=(0, 0, 90), seg=12)

    def robot_into_car(t):
        # t 0: the robot stands on its back wings, its roof for a chest, the head out of the bonnet on top and
        # the front wings for arms; t 1: the car. Smoothstep between.
        f = t * t * (3 - 2 * t)
        r = 1 - f
        rots = {"Root": (-90 * r, 180 * r, 0), "Head": ((-90 * r, 0, 0), (0, 0.2 * r, 1.15 * r)),
                "LeftArm": ((0, 0, 12 * r), (0.18 * r, 0, 0.1 * r)),
                "RightArm": ((0, 0, -12 * r), (-0.18 * r, 0, 0.1 * r)),
                "LeftLeg": ((0, 0, 0), (0.05 * r, 0, -0.1 * r)), "RightLeg": ((0, 0, 0), (-0.05 * r, 0, -0.1 * r)),
                "Cabin": ((0, 0, 0), (0, 0.12 * r, 0)),
                "FrontLeftWheel": (0, 0, 0), "FrontRightWheel": (0, 0, 0),
                "BackLeftWheel": (360 * f, 0, 0), "BackRightWheel": (360 * f, 0, 0)}
        return rots, (0, 1.05 * r, 0), {}

    clips = [Clip("RobotIntocar", 3.0, robot_into_car, keys=30, loop=False)]
    sets = [("Robot", {"Paint": m((0.95, 0.55, 0.1), 0.35), "Glass": ((0.45, 0.65, 0.8, 1), 0.1),
                       "Tyre": m((0.1, 0.1, 0.11), 0.9), "Metal": m((0.6, 0.62, 0.66), 0.3),
                       "Lights": ((1.0, 0.95, 0.7, 1), 0.2, None, (0.8, 0.75, 0.5)),
                       "Eyes": ((0.3, 0.9, 1.0, 1), 0.2, None, (0.3, 0.9, 1.0))})]
    return write_skinned(folder, "Robot", rig, mesh, sets, clips, extras={"length": 3.6})


def make_all(folder):
    return make_people(folder) + make_dogs(folder) + [make_robot(folder)]
