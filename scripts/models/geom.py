"""Mesh building: ellipsoids, tapered cylinders, boxes and extrusions, each in a material slot and (for skinned
models) bound whole to one bone. Shapes take an Euler rotation in degrees and a centre; UVs map each shape's own
parametrisation into a rectangle of the slot's texture (the whole texture by default)."""

import math


def rot_matrix(deg):
    """Rows of the rotation for Euler degrees (x, y, z), applied Z, then X, then Y."""
    x, y, z = (math.radians(a) for a in deg)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    return mat_mul(ry, mat_mul(rx, rz))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return tuple(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def normalize(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / n for c in v)


class Mesh:
    def __init__(self, slots, targets=()):
        """`slots`: the material slot names in order; `targets`: morph target names."""
        self.slots = list(slots)
        self.targets = list(targets)
        self.data = {s: {"pos": [], "nrm": [], "uv": [], "joints": [], "weights": [], "idx": [], "col": [],
                         "targets": {t: [] for t in self.targets}} for s in self.slots}

    def parts(self):
        for s in self.slots:
            d = self.data[s]
            if d["idx"]:
                if not any(c != (1, 1, 1, 1) for c in d["col"]):
                    d = dict(d, col=None)
                yield s, d

    def used_slots(self):
        return [s for s, _ in self.parts()]

    def add(self, slot, verts, tris, bone=0, morph=None, color=(1, 1, 1, 1)):
        """`verts`: (position, normal, uv); `tris`: index triples into verts. `morph`: {target: f(position) ->
        offset} for the vertices of this shape."""
        d = self.data[slot]
        base = len(d["pos"])
        for p, n, uv in verts:
            d["pos"].append(tuple(p))
            d["nrm"].append(normalize(n))
            d["uv"].append(tuple(uv))
            d["joints"].append((bone, 0, 0, 0))
            d["weights"].append((1.0, 0.0, 0.0, 0.0))
            d["col"].append(tuple(color))
            for t in self.targets:
                d["targets"][t].append(tuple(morph[t](p)) if morph and t in morph else (0.0, 0.0, 0.0))
        for a, b, c in tris:
            d["idx"].extend((base + a, base + b, base + c))

    def vertex_count(self):
        return sum(len(d["pos"]) for d in self.data.values())


def _place(verts, center, rot):
    m = rot_matrix(rot) if rot else None
    out = []
    for p, n, uv in verts:
        if m:
            p, n = apply(m, p), apply(m, n)
        out.append(((p[0] + center[0], p[1] + center[1], p[2] + center[2]), n, uv))
    return out


def _uv(rect, u, v):
    u0, v0, u1, v1 = rect
    return (u0 + (u1 - u0) * u, v0 + (v1 - v0) * v)


FULL = (0.0, 0.0, 1.0, 1.0)


def ellipsoid(mesh, slot, center, radii, bone=0, rot=None, seg=14, rings=9, lat=(-90.0, 90.0), uv=FULL,
              morph=None, color=(1, 1, 1, 1)):
    """An ellipsoid (or a band of it between two latitudes, in degrees)."""
    rx, ry, rz = radii
    verts, tris = [], []
    for i in range(rings + 1):
        a = math.radians(lat[0] + (lat[1] - lat[0]) * i / rings)
        for j in range(seg + 1):
            b = 2 * math.pi * j / seg
            d = (math.cos(a) * math.sin(b), math.sin(a), math.cos(a) * math.cos(b))
            p = (rx * d[0], ry * d[1], rz * d[2])
            n = (d[0] / rx, d[1] / ry, d[2] / rz)
            verts.append((p, n, _uv(uv, j / seg, 1 - i / rings)))
    for i in range(rings):
        for j in range(seg):
            a0, a1 = i * (seg + 1) + j, (i + 1) * (seg + 1) + j
            tris.append((a0, a0 + 1, a1 + 1))
            tris.append((a0, a1 + 1, a1))
    placed = _place(verts, center, rot)
    mesh.add(slot, placed, _drop_degenerate(placed, tris), bone, _local_morph(morph, center), color)


def _local_morph(morph, center):
    return morph


def _drop_degenerate(verts, tris):
    out = []
    for t in tris:
        a, b, c = (verts[k][0] for k in t)
        e1 = tuple(b[i] - a[i] for i in range(3))
        e2 = tuple(c[i] - a[i] for i in range(3))
        cr = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(x * x for x in cr) > 1e-14:
            out.append(t)
    return out


def tube(mesh, slot, center, height, r_bottom, r_top, bone=0, rot=None, seg=14, caps=(True, True), uv=FULL,
         depth_ratio=1.0, color=(1, 1, 1, 1), smooth=True):
    """A tapered cylinder along its own Y from -height/2 to +height/2; `depth_ratio` flattens it along Z
    (an elliptical section), so a torso or a foot need not be round."""
    verts, tris = [], []
    h2 = height / 2
    slope = (r_bottom - r_top) / height if height else 0
    for i, (y, r) in enumerate(((-h2, r_bottom), (h2, r_top))):
        for j in range(seg + 1):
            b = 2 * math.pi * j / seg
            s, c = math.sin(b), math.cos(b)
            p = (r * s, y, r * c * depth_ratio)
            n = (s, slope * max(r_bottom, r_top), c / depth_ratio) if smooth else (s, 0, c)
            verts.append((p, n, _uv(uv, j / seg, i)))
    for j in range(seg):
        tris.append((j, j + 1, seg + 1 + j + 1))
        tris.append((j, seg + 1 + j + 1, seg + 1 + j))
    for k, (on, y, r, ny) in enumerate(((caps[0], -h2, r_bottom, -1), (caps[1], h2, r_top, 1))):
        if not on or r <= 0:
            continue
        centre = len(verts)
        verts.append(((0, y, 0), (0, ny, 0), _uv(uv, 0.5, 0.5)))
        for j in range(seg + 1):
            b = 2 * math.pi * j / seg
            verts.append(((r * math.sin(b), y, r * math.cos(b) * depth_ratio), (0, ny, 0),
                          _uv(uv, 0.5 + 0.5 * math.sin(b), 0.5 + 0.5 * math.cos(b))))
        for j in range(seg):
            a, b2 = centre + 1 + j, centre + 2 + j
            tris.append((centre, a, b2) if ny > 0 else (centre, b2, a))
    placed = _place(verts, center, rot)
    mesh.add(slot, placed, _drop_degenerate(placed, tris), bone, None, color)


def limb(mesh, slot, top, bottom, r_top, r_bottom, bone=0, seg=12, color=(1, 1, 1, 1), caps=True, uv=FULL):
    """A rounded tapered limb from `top` to `bottom` (points in model space), with ball ends."""
    dx, dy, dz = (bottom[i] - top[i] for i in range(3))
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    centre = tuple((top[i] + bottom[i]) / 2 for i in range(3))
    # Turn the tube's +Y to point from bottom to top.
    ux, uy, uz = -dx / length, -dy / length, -dz / length
    pitch = math.degrees(math.atan2(math.sqrt(ux * ux + uz * uz), uy))
    yaw = math.degrees(math.atan2(ux, uz))
    rot = (pitch, yaw, 0) if abs(pitch) > 1e-6 else None
    tube(mesh, slot, centre, length, r_bottom, r_top, bone, rot, seg, caps=(False, False), uv=uv, color=color)
    if caps:
        ellipsoid(mesh, slot, top, (r_top, r_top, r_top), bone, seg=seg, rings=6, uv=uv, color=color)
        ellipsoid(mesh, slot, bottom, (r_bottom, r_bottom, r_bottom), bone, seg=seg, rings=6, uv=uv, color=color)


def box(mesh, slot, center, size, bone=0, rot=None, uv=FULL, tile=None, color=(1, 1, 1, 1), faces="all"):
    """A box with flat faces. `tile`: metres per texture repeat (world-scaled UVs), else each face spans `uv`.
    `faces`: "all" or a string of the faces to keep among "xXyYzZ" (lower case: the negative side)."""
    sx, sy, sz = (s / 2 for s in size)
    verts, tris = [], []
    spec = [("X", (1, 0, 0), (0, 0, -1), (0, 1, 0), (sz, sy)), ("x", (-1, 0, 0), (0, 0, 1), (0, 1, 0), (sz, sy)),
            ("Y", (0, 1, 0), (1, 0, 0), (0, 0, -1), (sx, sz)), ("y", (0, -1, 0), (1, 0, 0), (0, 0, 1), (sx, sz)),
            ("Z", (0, 0, 1), (1, 0, 0), (0, 1, 0), (sx, sy)), ("z", (0, 0, -1), (-1, 0, 0), (0, 1, 0), (sx, sy))]
    for key, n, u, v, (hu, hv) in spec:
        if faces != "all" and key not in faces:
            continue
        base = len(verts)
        c = (n[0] * sx, n[1] * sy, n[2] * sz)
        for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(c[i] + u[i] * hu * cu + v[i] * hv * cv for i in range(3))
            if tile:
                t = (((cu + 1) * hu) / tile, ((cv + 1) * hv) / tile)
            else:
                t = _uv(uv, (cu + 1) / 2, (cv + 1) / 2)
            verts.append((p, n, t))
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    mesh.add(slot, _place(verts, center, rot), tris, bone, None, color)


def rounded_box(mesh, slot, center, size, radius, bone=0, rot=None, seg=3, uv=FULL, color=(1, 1, 1, 1)):
    """A box with rounded edges: a superellipsoid-like grid whose corners are quarter circles of `radius`."""
    sx, sy, sz = (s / 2 - radius for s in size)
    verts, tris = [], []
    # A sphere of `radius` cut into octants and pushed out to the box's corners; the repeated angles at 0 and
    # at each quarter turn make the straight runs between the corners.
    lats = [-90 + 90 * i / seg for i in range(seg + 1)] + [90 * i / seg for i in range(seg + 1)]
    longs = [(q, q * 90 + 90 * i / seg) for q in range(4) for i in range(seg + 1)] + [(0, 0.0)]
    rows, cols = len(lats), len(longs)
    for i, la in enumerate(lats):
        a = math.radians(la)
        oy = sy if i > seg else -sy
        for j, (qi, lo) in enumerate(longs):
            b = math.radians(lo)
            d = (math.cos(a) * math.sin(b), math.sin(a), math.cos(a) * math.cos(b))
            ox = sx if qi in (0, 1) else -sx
            oz = sz if qi in (0, 3) else -sz
            p = (ox + radius * d[0], oy + radius * d[1], oz + radius * d[2])
            verts.append((p, d, _uv(uv, j / (cols - 1), 1 - i / (rows - 1))))
    for i in range(rows - 1):
        for j in range(cols - 1):
            a0, a1 = i * cols + j, (i + 1) * cols + j
            tris.append((a0, a0 + 1, a1 + 1))
            tris.append((a0, a1 + 1, a1))
    placed = _place(verts, center, rot)
    mesh.add(slot, placed, _drop_degenerate(placed, tris), bone, None, color)


def torus(mesh, slot, center, radius, thickness, bone=0, rot=None, seg=16, sides=8, scale=(1, 1),
          color=(1, 1, 1, 1)):
    """A ring in its own XY plane (a chain link when `scale` stretches it)."""
    verts, tris = [], []
    for i in range(seg + 1):
        a = 2 * math.pi * i / seg
        ca, sa = math.cos(a), math.sin(a)
        for j in range(sides + 1):
            b = 2 * math.pi * j / sides
            cb, sb = math.cos(b), math.sin(b)
            p = ((radius + thickness * cb) * ca * scale[0], (radius + thickness * cb) * sa * scale[1],
                 thickness * sb)
            n = (cb * ca, cb * sa, sb)
            verts.append((p, n, (i / seg, j / sides)))
    for i in range(seg):
        for j in range(sides):
            a0, a1 = i * (sides + 1) + j, (i + 1) * (sides + 1) + j
            tris.append((a0, a1, a1 + 1))
            tris.append((a0, a1 + 1, a0 + 1))
    mesh.add(slot, _place(verts, center, rot), tris, bone, None, color)


def prism(mesh, slot, outline, depth, center=(0, 0, 0), bone=0, rot=None, color=(1, 1, 1, 1), uv=FULL):
    """A flat shape extruded along Z: `outline` is a convex polygon in XY, counter-clockwise."""
    n = len(outline)
    verts, tris = [], []
    xs = [p[0] for p in outline]
    ys = [p[1] for p in outline]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    for side, z, nz in ((0, depth / 2, 1), (1, -depth / 2, -1)):
        base = len(verts)
        for x, y in outline:
            verts.append(((x, y, z), (0, 0, nz), _uv(uv, (x - x0) / ((x1 - x0) or 1), (y - y0) / ((y1 - y0) or 1))))
        for k in range(1, n - 1):
            tris.append((base, base + k, base + k + 1) if nz > 0 else (base, base + k + 1, base + k))
    for k in range(n):
        (ax, ay), (bx, by) = outline[k], outline[(k + 1) % n]
        nx, ny = by - ay, -(bx - ax)
        base = len(verts)
        for p in ((ax, ay, depth / 2), (bx, by, depth / 2), (bx, by, -depth / 2), (ax, ay, -depth / 2)):
            verts.append((p, (nx, ny, 0), _uv(uv, 0.5, 0.5)))
        tris += [(base, base + 2, base + 1), (base, base + 3, base + 2)]
    mesh.add(slot, _place(verts, center, rot), tris, bone, None, color)
