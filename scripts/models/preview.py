#!/usr/bin/env python3
"""A model's picture without the game: reads a .gltf, poses its skin at a clip's time and draws it with a small
z-buffered rasteriser (base colours and the first texture, one light) into a PNG. For looking at the figures
while changing the generator.

    python3 scripts/models/preview.py content/models/Boy.gltf out.png --clip Walk --time 0.25 --yaw 30
    python3 scripts/models/preview.py content/models --sheet out.png      # every model, front and three-quarter
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from models import textures  # noqa: E402
from models.validate import Checker  # noqa: E402


def qmat(q):
    x, y, z, w = q
    return [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
            [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
            [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]


def trs(t, r, s):
    m = qmat(r)
    return [[m[i][0] * s[0], m[i][1] * s[1], m[i][2] * s[2], t[i]] for i in range(3)] + [[0, 0, 0, 1]]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def xform(m, p, w=1.0):
    return tuple(m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3] * w for i in range(3))


def read_png(path, data=None):
    if data is None:
        with open(path, "rb") as f:
            data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows = [raw[y * (3 * w + 1) + 1:(y + 1) * (3 * w + 1)] for y in range(h)]  # the generator writes filter 0
    return w, h, rows


class Model:
    def __init__(self, path):
        c = Checker(path)
        errors = c.run()
        if errors:
            raise SystemExit("\n".join(errors))
        self.c, self.doc, self.folder = c, c.doc, os.path.dirname(path)
        self.images = {}

    def pose(self, clip=None, time=0.0):
        d = self.doc
        nodes = d["nodes"]
        local = []
        for n in nodes:
            local.append([list(n.get("translation", (0, 0, 0))), list(n.get("rotation", (0, 0, 0, 1))),
                          list(n.get("scale", (1, 1, 1)))])
        weights = {}
        if clip is not None:
            an = [a for a in d.get("animations", []) if a["name"] == clip][0]
            for ch in an["channels"]:
                sm = an["samplers"][ch["sampler"]]
                times = [r[0] for r in self.c.read(sm["input"])]
                out = self.c.read(sm["output"])
                t = min(max(time, times[0]), times[-1])
                k = max(0, min(len(times) - 2, sum(1 for x in times if x <= t) - 1))
                f = (t - times[k]) / (times[k + 1] - times[k]) if len(times) > 1 else 0
                node, path = ch["target"]["node"], ch["target"]["path"]
                if path == "weights":
                    per = len(out) // len(times)
                    a = [out[k * per + i][0] for i in range(per)]
                    b = [out[(k + 1) * per + i][0] for i in range(per)] if len(times) > 1 else a
                    weights[node] = [x + (y - x) * f for x, y in zip(a, b)]
                    continue
                a, b = out[k], out[min(k + 1, len(out) - 1)]
                v = [x + (y - x) * f for x, y in zip(a, b)]
                if path == "rotation":
                    n = math.sqrt(sum(x * x for x in v))
                    v = [x / n for x in v]
                local[node][{"translation": 0, "rotation": 1, "scale": 2}[path]] = v
        world = [None] * len(nodes)

        def walk(i, parent):
            world[i] = mul(parent, trs(*local[i]))
            for ch in nodes[i].get("children", []):
                walk(ch, world[i])
        ident = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
        for r in d["scenes"][0]["nodes"]:
            walk(r, ident)
        tris = []
        for ni, n in enumerate(nodes):
            if "mesh" not in n:
                continue
            mesh = d["meshes"][n["mesh"]]
            skin = d["skins"][n["skin"]] if "skin" in n else None
            if skin:
                ibm = self.c.read(skin["inverseBindMatrices"])
                mats = []
                for j, m in zip(skin["joints"], ibm):
                    inv = [[m[c * 4 + r] for c in range(4)] for r in range(4)]
                    mats.append(mul(world[j], inv))
            w = weights.get(ni, mesh.get("weights", []))
            for p in mesh["primitives"]:
                at = p["attributes"]
                pos = [list(v) for v in self.c.read(at["POSITION"])]
                for ti, tgt in enumerate(p.get("targets", [])):
                    if ti < len(w) and w[ti]:
                        for v, dlt in zip(pos, self.c.read(tgt["POSITION"])):
                            for i in range(3):
                                v[i] += dlt[i] * w[ti]
                nrm = self.c.read(at["NORMAL"])
                uv = self.c.read(at["TEXCOORD_0"]) if "TEXCOORD_0" in at else None
                if skin:
                    js, ws = self.c.read(at["JOINTS_0"]), self.c.read(at["WEIGHTS_0"])
                    P, N = [], []
                    for v, nv, j, wt in zip(pos, nrm, js, ws):
                        acc, accn = [0, 0, 0], [0, 0, 0]
                        for jj, ww in zip(j, wt):
                            if ww:
                                q = xform(mats[int(jj)], v)
                                qn = xform(mats[int(jj)], nv, 0.0)
                                for i in range(3):
                                    acc[i] += q[i] * ww
                                    accn[i] += qn[i] * ww
                        P.append(acc)
                        N.append(accn)
                else:
                    P = [xform(world[ni], v) for v in pos]
                    N = [xform(world[ni], v, 0.0) for v in nrm]
                mat = d["materials"][p["material"]]
                pbr = mat.get("pbrMetallicRoughness", {})
                color = pbr.get("baseColorFactor", [1, 1, 1, 1])
                tex = None
                if "baseColorTexture" in pbr:
                    im = d["images"][d["textures"][pbr["baseColorTexture"]["index"]]["source"]]
                    key = im["name"]
                    if key not in self.images:
                        if "bufferView" in im:
                            v = d["bufferViews"][im["bufferView"]]
                            o = v.get("byteOffset", 0)
                            self.images[key] = read_png(None, self.c.buffers[v["buffer"]][o:o + v["byteLength"]])
                        else:
                            self.images[key] = read_png(os.path.join(self.folder, im["uri"]))
                    tex = self.images[key]
                emis = mat.get("emissiveFactor", [0, 0, 0])
                idx = [r[0] for r in self.c.read(p["indices"])]
                for t in range(0, len(idx), 3):
                    a, b, cc = idx[t:t + 3]
                    tris.append(((P[a], P[b], P[cc]), (N[a], N[b], N[cc]),
                                 (uv[a], uv[b], uv[cc]) if uv else None, color, tex, emis))
        return tris


def render(tris, size, yaw, pitch=10, bg=(0.85, 0.88, 0.92), box=None):
    W, H = size
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))

    def view(p):
        # The camera looks at the model's front (+Z) from +Z, turned by `yaw` round Y, tilted down by `pitch`.
        x, y, z = p
        x, z = x * cy - z * sy, x * sy + z * cy
        y, z = y * cp - z * sp, y * sp + z * cp
        return (x, y, z)
    vt = [tuple(view(p) for p in t[0]) for t in tris]
    if box is None:
        xs = [p[0] for t in vt for p in t]
        ys = [p[1] for t in vt for p in t]
        box = (min(xs), max(xs), min(ys), max(ys))
    x0, x1, y0, y1 = box
    scale = 0.9 * min(W / max(1e-6, x1 - x0), H / max(1e-6, y1 - y0))
    ox, oy = W / 2 - scale * (x0 + x1) / 2, H / 2 + scale * (y0 + y1) / 2
    zbuf = [[-1e9] * W for _ in range(H)]
    img = [[bg] * W for _ in range(H)]
    light = (0.4, 0.7, 0.6)
    ln = math.sqrt(sum(c * c for c in light))
    light = tuple(c / ln for c in light)
    for t, v in zip(tris, vt):
        pts = [(ox + scale * p[0], oy - scale * p[1], p[2]) for p in v]
        (ax, ay, az), (bx, by, bz), (qx, qy, qz) = pts
        area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax)
        if area >= 0:  # back faces (y down on screen flips the sign)
            continue
        minx, maxx = max(0, int(min(ax, bx, qx))), min(W - 1, int(max(ax, bx, qx)) + 1)
        miny, maxy = max(0, int(min(ay, by, qy))), min(H - 1, int(max(ay, by, qy)) + 1)
        n = [sum(c) / 3 for c in zip(*t[1])]
        nv = view(n)
        nl = math.sqrt(sum(c * c for c in nv)) or 1
        # The light comes from the camera's upper left.
        lam = max(0.0, (nv[0] * -0.4 + nv[1] * 0.6 + nv[2] * 0.7) / nl)
        shade = 0.35 + 0.65 * lam
        for y in range(miny, maxy + 1):
            for x in range(minx, maxx + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((bx - px) * (qy - py) - (by - py) * (qx - px)) / area
                w1 = ((qx - px) * (ay - py) - (qy - py) * (ax - px)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * az + w1 * bz + w2 * qz
                if z <= zbuf[y][x]:
                    continue
                zbuf[y][x] = z
                col = t[3]
                if t[4] and t[2]:
                    u = w0 * t[2][0][0] + w1 * t[2][1][0] + w2 * t[2][2][0]
                    vv = w0 * t[2][0][1] + w1 * t[2][1][1] + w2 * t[2][2][1]
                    tw, th, rows = t[4]
                    tx, ty = int(u * tw) % tw, int(vv * th) % th
                    r = rows[ty][3 * tx:3 * tx + 3]
                    col = (col[0] * r[0] / 255, col[1] * r[1] / 255, col[2] * r[2] / 255)
                e = t[5]
                img[y][x] = tuple(min(1.0, col[i] * shade + e[i]) for i in range(3))
    return img


def save(img, path):
    H, W = len(img), len(img[0])
    with open(path, "wb") as f:
        f.write(textures.png(W, H, lambda x, y: img[y][x]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("model")
    ap.add_argument("out")
    ap.add_argument("--clip")
    ap.add_argument("--time", type=float, default=0.0)
    ap.add_argument("--yaw", type=float, default=25)
    ap.add_argument("--size", type=int, default=256)
    ap.add_argument("--pitch", type=float, default=10)
    ap.add_argument("--sheet", action="store_true")
    ap.add_argument("--clips", help="comma-separated clips at a quarter of their length, side by side")
    a = ap.parse_args()
    if a.sheet:
        files = sorted(f for f in os.listdir(a.model) if f.endswith(".gltf"))
        cells = []
        for f in files:
            m = Model(os.path.join(a.model, f))
            tris = m.pose()
            cells.append(render(tris, (a.size, a.size), 0))
            cells.append(render(tris, (a.size, a.size), 40))
        cols = 8
        rows = (len(cells) + cols - 1) // cols
        S = a.size
        sheet = [[(1, 1, 1)] * (cols * S) for _ in range(rows * S)]
        for k, c in enumerate(cells):
            r0, c0 = (k // cols) * S, (k % cols) * S
            for y in range(S):
                sheet[r0 + y][c0:c0 + S] = c[y]
        save(sheet, a.out)
        return
    m = Model(a.model)
    if a.clips:
        names = a.clips.split(",")
        cells = []
        for n in names:
            an = [x for x in m.doc["animations"] if x["name"] == n][0]
            length = an.get("extras", {}).get("length", 1.0)
            cells.append(render(m.pose(n, length * a.time), (a.size, a.size), a.yaw))
        S = a.size
        sheet = [[(1, 1, 1)] * (len(cells) * S) for _ in range(S)]
        for k, c in enumerate(cells):
            for y in range(S):
                sheet[y][k * S:(k + 1) * S] = c[y]
        save(sheet, a.out)
        return
    save(render(m.pose(a.clip, a.time), (a.size, a.size), a.yaw, a.pitch), a.out)


if __name__ == "__main__":
    main()
