#!/usr/bin/env python3
"""Checks glTF files the way a strict loader would: buffer and view lengths, accessors inside their views,
POSITION bounds, indices inside the vertices, skins (joints, inverse binds, weights), animations (increasing
key times, output counts), the node tree, materials, textures and images, morph targets and material variants;
and that each triangle winds the way its normals face. Prints each fault as `<file>: <what>` and exits 1 when
there was one.

    python3 scripts/models/validate.py content/models
"""

import json
import math
import os
import struct
import sys

WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}
CTYPES = {5120: ("b", 1), 5121: ("B", 1), 5122: ("h", 2), 5123: ("H", 2), 5125: ("I", 4), 5126: ("f", 4)}


class Checker:
    def __init__(self, path):
        self.path = path
        self.errors = []
        with open(path, encoding="utf-8") as f:
            self.doc = json.load(f)
        self.buffers = []

    def fail(self, what):
        self.errors.append(f"{self.path}: {what}")

    def run(self):
        d = self.doc
        if d.get("asset", {}).get("version") != "2.0":
            self.fail("asset.version is not 2.0")
        folder = os.path.dirname(self.path)
        for i, b in enumerate(d.get("buffers", [])):
            uri = b.get("uri", "")
            data = b""
            if not uri or "/" in uri or "\\" in uri or uri.startswith("."):
                self.fail(f"buffer {i}: uri {uri!r} is not a file beside the model")
            else:
                try:
                    with open(os.path.join(folder, uri), "rb") as f:
                        data = f.read()
                except OSError as e:
                    self.fail(f"buffer {i}: {e}")
            if len(data) != b.get("byteLength"):
                self.fail(f"buffer {i}: byteLength {b.get('byteLength')} but the file has {len(data)} bytes")
            self.buffers.append(data)
        for i, v in enumerate(d.get("bufferViews", [])):
            if not 0 <= v.get("buffer", -1) < len(self.buffers):
                self.fail(f"bufferView {i}: no buffer {v.get('buffer')}")
                continue
            end = v.get("byteOffset", 0) + v["byteLength"]
            if end > len(self.buffers[v["buffer"]]):
                self.fail(f"bufferView {i}: ends at {end}, past its buffer")
        self.accessor_cache = {}
        for i in range(len(d.get("accessors", []))):
            self.read(i)
        self.check_nodes()
        self.check_meshes()
        self.check_skins()
        self.check_animations()
        self.check_materials(folder)
        return self.errors

    def read(self, i):
        if i in self.accessor_cache:
            return self.accessor_cache[i]
        d = self.doc
        accs = d.get("accessors", [])
        if not isinstance(i, int) or not 0 <= i < len(accs):
            self.fail(f"accessor {i} does not exist")
            return None
        a = accs[i]
        width = WIDTH.get(a.get("type"))
        if width is None or a.get("componentType") not in CTYPES:
            self.fail(f"accessor {i}: bad type {a.get('type')} / {a.get('componentType')}")
            return None
        fmt, size = CTYPES[a["componentType"]]
        count = a.get("count", 0)
        if count < 1:
            self.fail(f"accessor {i}: count {count}")
        values = [0.0] * (count * width)
        if "bufferView" in a:
            v = d["bufferViews"][a["bufferView"]]
            elem = width * size
            stride = v.get("byteStride", elem)
            if stride < elem or stride % size:
                self.fail(f"accessor {i}: stride {stride} for elements of {elem} bytes")
            off = a.get("byteOffset", 0)
            if (v.get("byteOffset", 0) + off) % size:
                self.fail(f"accessor {i}: misaligned")
            need = off + stride * (count - 1) + elem
            if need > v["byteLength"]:
                self.fail(f"accessor {i}: needs {need} bytes of a view of {v['byteLength']}")
                return None
            buf = self.buffers[v["buffer"]] if v["buffer"] < len(self.buffers) else b""
            base = v.get("byteOffset", 0) + off
            values = []
            for k in range(count):
                values.extend(struct.unpack_from("<%d%s" % (width, fmt), buf, base + k * stride))
        rows = [tuple(values[k * width:(k + 1) * width]) for k in range(count)]
        if a["componentType"] == 5126 and any(not math.isfinite(x) for x in values):
            self.fail(f"accessor {i}: not finite")
        for key, pick in (("min", min), ("max", max)):
            if key in a:
                want = [pick(r[c] for r in rows) for c in range(width)]
                if len(a[key]) != width or any(abs(x - y) > 1e-5 for x, y in zip(a[key], want)):
                    self.fail(f"accessor {i}: {key} {a[key]} but the data give {want}")
        self.accessor_cache[i] = rows
        return rows

    def check_nodes(self):
        nodes = self.doc.get("nodes", [])
        parent = {}
        for i, n in enumerate(nodes):
            for c in n.get("children", []):
                if not 0 <= c < len(nodes):
                    self.fail(f"node {i}: child {c} does not exist")
                elif c in parent:
                    self.fail(f"node {c} has two parents")
                else:
                    parent[c] = i
            if "rotation" in n and abs(math.sqrt(sum(x * x for x in n["rotation"])) - 1) > 1e-4:
                self.fail(f"node {i}: rotation is not a unit quaternion")
            if "mesh" in n and not 0 <= n["mesh"] < len(self.doc.get("meshes", [])):
                self.fail(f"node {i}: mesh {n['mesh']} does not exist")
            if "skin" in n and not 0 <= n["skin"] < len(self.doc.get("skins", [])):
                self.fail(f"node {i}: skin {n['skin']} does not exist")
        for i in range(len(nodes)):
            seen, k = set(), i
            while k in parent:
                if k in seen:
                    self.fail(f"node {i}: its parents make a loop")
                    break
                seen.add(k)
                k = parent[k]
        for s in self.doc.get("scenes", []):
            for r in s.get("nodes", []):
                if r in parent:
                    self.fail(f"scene root {r} has a parent")
        self.parent = parent

    def check_meshes(self):
        d = self.doc
        nodes = d.get("nodes", [])
        skinned_meshes = {n["mesh"]: n.get("skin") for n in nodes if "mesh" in n}
        for mi, mesh in enumerate(d.get("meshes", [])):
            targets = None
            for pi, p in enumerate(mesh.get("primitives", [])):
                where = f"mesh {mi} ({mesh.get('name')}) primitive {pi}"
                attrs = p.get("attributes", {})
                if "POSITION" not in attrs:
                    self.fail(f"{where}: no POSITION")
                    continue
                pa = d["accessors"][attrs["POSITION"]]
                if "min" not in pa or "max" not in pa:
                    self.fail(f"{where}: POSITION without min and max")
                counts = {k: d["accessors"][v]["count"] for k, v in attrs.items()}
                if len(set(counts.values())) != 1:
                    self.fail(f"{where}: attribute counts differ {counts}")
                n = counts["POSITION"]
                pos = self.read(attrs["POSITION"])
                nrm = self.read(attrs["NORMAL"]) if "NORMAL" in attrs else None
                if nrm and any(abs(math.sqrt(sum(c * c for c in v)) - 1) > 1e-3 for v in nrm):
                    self.fail(f"{where}: normals are not unit length")
                idx = [r[0] for r in self.read(p["indices"])] if "indices" in p else list(range(n))
                if len(idx) % 3:
                    self.fail(f"{where}: {len(idx)} indices are not whole triangles")
                if idx and max(idx) >= n:
                    self.fail(f"{where}: index {max(idx)} past {n} vertices")
                if "indices" in p and d["accessors"][p["indices"]]["componentType"] not in (5121, 5123, 5125):
                    self.fail(f"{where}: indices are not unsigned integers")
                if nrm and pos and idx and max(idx) < n:
                    self.check_winding(where, pos, nrm, idx)
                if "material" in p and not 0 <= p["material"] < len(d.get("materials", [])):
                    self.fail(f"{where}: material {p['material']} does not exist")
                if "JOINTS_0" in attrs:
                    skin = skinned_meshes.get(mi)
                    if skin is None:
                        self.fail(f"{where}: joints but no node gives the mesh a skin")
                    else:
                        joints = len(d["skins"][skin]["joints"])
                        jr = self.read(attrs["JOINTS_0"])
                        wr = self.read(attrs.get("WEIGHTS_0", -1)) if "WEIGHTS_0" in attrs else None
                        if wr is None:
                            self.fail(f"{where}: JOINTS_0 without WEIGHTS_0")
                        else:
                            for j, w in zip(jr, wr):
                                if any(jj >= joints and ww > 0 for jj, ww in zip(j, w)):
                                    self.fail(f"{where}: joint {max(j)} past the skin's {joints}")
                                    break
                                if abs(sum(w) - 1) > 1e-3 or min(w) < 0:
                                    self.fail(f"{where}: weights {w} do not sum to 1")
                                    break
                t = p.get("targets", [])
                if targets is None:
                    targets = len(t)
                elif targets != len(t):
                    self.fail(f"{where}: {len(t)} morph targets where the first primitive has {targets}")
                for ti, tt in enumerate(t):
                    for k, acc in tt.items():
                        if d["accessors"][acc]["count"] != n:
                            self.fail(f"{where}: target {ti} {k} count differs from the vertices")
                ext = p.get("extensions", {}).get("KHR_materials_variants")
                if ext:
                    variants = len(d.get("extensions", {}).get("KHR_materials_variants", {}).get("variants", []))
                    for mp in ext["mappings"]:
                        if not 0 <= mp["material"] < len(d.get("materials", [])) or \
                                any(not 0 <= v < variants for v in mp["variants"]):
                            self.fail(f"{where}: a material variant mapping points nowhere")
            names = mesh.get("extras", {}).get("targetNames")
            if names is not None and len(names) != (targets or 0):
                self.fail(f"mesh {mi}: {len(names)} target names for {targets} targets")
            if "weights" in mesh and len(mesh["weights"]) != (targets or 0):
                self.fail(f"mesh {mi}: {len(mesh['weights'])} default weights for {targets} targets")

    def check_winding(self, where, pos, nrm, idx):
        wrong = 0
        tris = len(idx) // 3
        for t in range(tris):
            a, b, c = idx[3 * t:3 * t + 3]
            pa, pb, pc = pos[a], pos[b], pos[c]
            e1 = [pb[i] - pa[i] for i in range(3)]
            e2 = [pc[i] - pa[i] for i in range(3)]
            g = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
            n = [nrm[a][i] + nrm[b][i] + nrm[c][i] for i in range(3)]
            if sum(g[i] * n[i] for i in range(3)) < 0:
                wrong += 1
        if tris and wrong > tris * 0.02:
            self.fail(f"{where}: {wrong} of {tris} triangles wind against their normals")

    def check_skins(self):
        d = self.doc
        nodes = d.get("nodes", [])
        for si, s in enumerate(d.get("skins", [])):
            joints = s.get("joints", [])
            if not joints or any(not 0 <= j < len(nodes) for j in joints) or len(set(joints)) != len(joints):
                self.fail(f"skin {si}: joints {joints} are not distinct nodes")
                continue
            if "inverseBindMatrices" in s:
                m = self.read(s["inverseBindMatrices"])
                if m is not None and len(m) != len(joints):
                    self.fail(f"skin {si}: {len(m)} inverse bind matrices for {len(joints)} joints")
                if d["accessors"][s["inverseBindMatrices"]]["type"] != "MAT4":
                    self.fail(f"skin {si}: inverse bind matrices are not MAT4")
            root = s.get("skeleton")
            if root is not None:
                for j in joints:
                    k = j
                    while k != root and k in self.parent:
                        k = self.parent[k]
                    if k != root:
                        self.fail(f"skin {si}: joint {j} is not below the skeleton root {root}")
                        break

    def check_animations(self):
        d = self.doc
        nodes = d.get("nodes", [])
        for ai, an in enumerate(d.get("animations", [])):
            where = f"animation {ai} ({an.get('name')})"
            samplers = an.get("samplers", [])
            seen = set()
            for ch in an.get("channels", []):
                t = ch.get("target", {})
                key = (t.get("node"), t.get("path"))
                if key in seen:
                    self.fail(f"{where}: two channels on {key}")
                seen.add(key)
                if not 0 <= t.get("node", -1) < len(nodes):
                    self.fail(f"{where}: channel on node {t.get('node')}, which does not exist")
                    continue
                if not 0 <= ch.get("sampler", -1) < len(samplers):
                    self.fail(f"{where}: channel sampler {ch.get('sampler')} does not exist")
                    continue
                sm = samplers[ch["sampler"]]
                times = [r[0] for r in self.read(sm["input"]) or []]
                if any(b <= a for a, b in zip(times, times[1:])) or (times and times[0] < 0):
                    self.fail(f"{where}: key times do not increase")
                ia = d["accessors"][sm["input"]]
                if "min" not in ia or "max" not in ia:
                    self.fail(f"{where}: input without min and max")
                out = self.read(sm["output"]) or []
                per = 1
                if t["path"] == "weights":
                    mesh = nodes[t["node"]].get("mesh")
                    prims = d["meshes"][mesh]["primitives"] if mesh is not None else []
                    per = len(prims[0].get("targets", [])) if prims else 0
                    if per == 0:
                        self.fail(f"{where}: weights on a node without morph targets")
                        continue
                want = {"rotation": "VEC4", "translation": "VEC3", "scale": "VEC3", "weights": "SCALAR"}[t["path"]]
                if d["accessors"][sm["output"]]["type"] != want:
                    self.fail(f"{where}: {t['path']} output is not {want}")
                if len(out) != len(times) * per:
                    self.fail(f"{where}: {len(out)} outputs for {len(times)} keys")
                if t["path"] == "rotation" and any(abs(math.sqrt(sum(c * c for c in q)) - 1) > 1e-3 for q in out):
                    self.fail(f"{where}: rotation keys are not unit quaternions")

    def check_materials(self, folder):
        d = self.doc
        images = d.get("images", [])
        for i, im in enumerate(images):
            if "bufferView" in im:
                views = d.get("bufferViews", [])
                if not 0 <= im["bufferView"] < len(views) or im.get("mimeType") not in ("image/png", "image/jpeg"):
                    self.fail(f"image {i}: bufferView {im['bufferView']} or its mimeType is wrong")
                    continue
                v = views[im["bufferView"]]
                start = v.get("byteOffset", 0)
                head = self.buffers[v["buffer"]][start:start + 8] if v["buffer"] < len(self.buffers) else b""
                if im["mimeType"] == "image/png" and head != b"\x89PNG\r\n\x1a\n":
                    self.fail(f"image {i}: its bytes are not a PNG")
                continue
            uri = im.get("uri", "")
            if "/" in uri or "\\" in uri or uri.startswith(".") or not os.path.isfile(os.path.join(folder, uri)):
                self.fail(f"image {i}: {uri!r} is not a file beside the model")
            else:
                with open(os.path.join(folder, uri), "rb") as f:
                    if f.read(8) != b"\x89PNG\r\n\x1a\n":
                        self.fail(f"image {i}: {uri} is not a PNG")
        for i, t in enumerate(d.get("textures", [])):
            if not 0 <= t.get("source", -1) < len(images):
                self.fail(f"texture {i}: no image {t.get('source')}")
            if "sampler" in t and not 0 <= t["sampler"] < len(d.get("samplers", [])):
                self.fail(f"texture {i}: no sampler {t['sampler']}")
        for i, m in enumerate(d.get("materials", [])):
            pbr = m.get("pbrMetallicRoughness", {})
            tex = pbr.get("baseColorTexture")
            if tex and not 0 <= tex["index"] < len(d.get("textures", [])):
                self.fail(f"material {i}: texture {tex['index']} does not exist")
            c = pbr.get("baseColorFactor", [1, 1, 1, 1])
            if len(c) != 4 or any(not 0 <= x <= 1 for x in c):
                self.fail(f"material {i}: base colour {c} outside 0..1")


def check_folder(folder):
    """Every .gltf in `folder` and below."""
    errors, names = [], []
    for top, dirs, files in os.walk(folder):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(".gltf"):
                path = os.path.join(top, f)
                names.append(os.path.relpath(path, folder))
                errors += Checker(path).run()
    return names, errors


def main():
    folders = sys.argv[1:] or [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content",
                                            "models")]
    bad = False
    for folder in folders:
        names, errors = check_folder(folder)
        for e in errors:
            print(e)
        bad = bad or bool(errors) or not names
        print(f"{folder}: {len(names)} models, {len(errors)} faults")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
