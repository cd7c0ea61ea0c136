"""The house's building blocks: floors, walls with door gaps, doors that swing, boxes and pickups."""

from .scene import comp, call


WALL_H = 3.0
WALL_T = 0.2
FENCE_H = 1.6
DOOR_H = 2.2
DOOR_T = 0.08

COLORS = {
    "kids": [0.55, 0.75, 0.95, 1],
    "hall": [0.85, 0.8, 0.7, 1],
    "living": [0.75, 0.62, 0.5, 1],
    "kitchen": [0.9, 0.9, 0.85, 1],
    "garage": [0.55, 0.55, 0.58, 1],
    "outer": [0.8, 0.72, 0.62, 1],
    "door": [0.55, 0.35, 0.2, 1],
    "locked": [0.45, 0.2, 0.15, 1],
    "fence": [0.45, 0.32, 0.2, 1],
    "grass": [0.32, 0.58, 0.28, 1],
    "street": [0.3, 0.3, 0.32, 1],
    "path": [0.7, 0.66, 0.6, 1],
}


def mesh(shape, color, static=False, visible=True):
    fields = {"mesh": shape, "color": color}
    if static:
        fields["isStatic"] = True
    if not visible:
        fields["visible"] = False
    return comp("MeshFilter", **fields)


class House:
    def __init__(self, s):
        self.s = s
        self.root_geometry = s.obj("Geometry")
        self.root_doors = s.obj("Doors")
        self.root_props = s.obj("Props")

    def box(self, name, parent, center, size, color, layer, static=True, collider=True, rot=None, grip=None):
        """A box. `grip` makes a small thing's collider larger than its looks (per axis), so the look ray
        finds it without pixel-perfect aiming."""
        comps = [mesh("Box", color, static)]
        if collider:
            comps.append(comp("BoxCollider", size=list(grip)) if grip else comp("BoxCollider"))
        return self.s.obj(name, parent or self.root_props, pos=center, rot=rot, scale=size, layer=layer,
                          comps=comps)

    def floor(self, name, x0, x1, z0, z1, color):
        return self.box(name, self.root_geometry, ((x0 + x1) / 2, -0.1, (z0 + z1) / 2), (x1 - x0, 0.2, z1 - z0),
                        color, "Ground")

    def wall(self, name, a, b, gaps=(), color=None, height=WALL_H, layer="Obstruction"):
        """An axis-aligned wall from a to b (x, z) with door gaps given as (centre, width) along it."""
        (ax, az), (bx, bz) = a, b
        along_x = az == bz
        lo, hi = (min(ax, bx), max(ax, bx)) if along_x else (min(az, bz), max(az, bz))
        pieces, start = [], lo
        for centre, width in sorted(gaps):
            pieces.append((start, centre - width / 2))
            start = centre + width / 2
        pieces.append((start, hi))
        for i, (p0, p1) in enumerate(pieces):
            if p1 - p0 < 0.01:
                continue
            mid = (p0 + p1) / 2
            if along_x:
                center, size = (mid, height / 2, az), (p1 - p0, height, WALL_T)
            else:
                center, size = (ax, height / 2, mid), (WALL_T, height, p1 - p0)
            self.box(f"{name}_{i}", self.root_geometry, center, size, color or COLORS["outer"], layer)

    def door(self, name, wall_axis, at, centre, width, swing, hinge=-1, locked=False, simple=True,
             color=None, extra_events=()):
        """A door leaf in a wall gap. wall_axis "z": the wall runs along Z at x = at; "x": along X at z = at.
        The leaf turns 90 degrees about its hinge side (-1: the low end of the gap, +1: the high end) and swings
        to the `swing` side (+1: towards +x or +z)."""
        y = DOOR_H / 2
        if wall_axis == "z":
            start = (at, y, centre)
            size = (DOOR_T, DOOR_H, width)
            hinge_pos = centre + hinge * width / 2
            end = (at + swing * width / 2, y, hinge_pos)
        else:
            start = (centre, y, at)
            size = (width, DOOR_H, DOOR_T)
            hinge_pos = centre + hinge * width / 2
            end = (hinge_pos, y, at + swing * width / 2)
        d = self.s.obj(name, self.root_doors, pos=start, scale=size, layer="Door",
                       comps=[mesh("Box", color or (COLORS["locked"] if locked else COLORS["door"])),
                              comp("BoxCollider")])
        self.s.add(d, comp("SimpleDoubleAnimationObj",
                           interactEvent=[call(d, "SimpleDoubleAnimationObj", "AnimateObj")] + list(extra_events),
                           isSimpleDoor=simple, canParentOpen=False,
                           startPosition=list(start), startRotation=[0, 0, 0], startScale=list(size),
                           endPosition=[round(v, 4) for v in end], endRotation=[0, 90, 0], endScale=list(size),
                           isLocked=locked))
        return d



def pickup(s, h, item_id, at, color, parent=None):
    o = h.box(item_id, parent, at, (0.3, 0.12, 0.3), color, "Pickup", static=False)
    s.add(o, comp("SimpleInventoryObject", inventoryItem="Items/" + item_id,
                  interactEvent=[call(o, "SimpleInventoryObject", "PickObject")]))
    return o

