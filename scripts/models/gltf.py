"""A small glTF 2.0 writer: one .gltf (JSON) with one .bin beside it; images are PNG bytes in the .bin.

Everything is written in a fixed order with rounded numbers, so a rerun gives the same bytes. Float data goes
into the .bin as little-endian 32-bit floats; indices as unsigned shorts (or ints past 65535 vertices); joints as
unsigned bytes."""

import json
import math
import os
import struct

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963
COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
FORMATS = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}
SIZES = {FLOAT: 4, UBYTE: 1, USHORT: 2, UINT: 4}


def r6(v):
    """Rounded for the JSON, so that float noise never reaches the files."""
    v = round(float(v), 6)
    return 0.0 if v == 0 else v


class Gltf:
    def __init__(self, name):
        self.name = name
        self.bin = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "Sneakout scripts/make-models.py"},
                    "scene": 0, "scenes": [{"name": name, "nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}

    # ---- raw data ----
    def _view(self, data, target=None, stride=None):
        while len(self.bin) % 4:
            self.bin.append(0)
        view = {"buffer": 0, "byteOffset": len(self.bin), "byteLength": len(data)}
        if target:
            view["target"] = target
        if stride:
            view["byteStride"] = stride
        self.bin.extend(data)
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, values, kind, ctype=FLOAT, target=None, minmax=False, normalized=False):
        """`values`: a flat list of numbers, or a list of tuples of the kind's width."""
        width = COMPONENTS[kind]
        flat = []
        for v in values:
            if isinstance(v, (tuple, list)):
                assert len(v) == width, (kind, v)
                flat.extend(v)
            else:
                flat.append(v)
        assert len(flat) % width == 0
        count = len(flat) // width
        fmt = FORMATS[ctype]
        if ctype == FLOAT:
            flat = [r6(v) for v in flat]
        else:
            flat = [int(v) for v in flat]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        # Vertex attributes of 1- and 2-byte components keep each element 4-byte aligned.
        stride = None
        elem = width * SIZES[ctype]
        if target == ARRAY_BUFFER and elem % 4:
            padded = (elem + 3) // 4 * 4
            rows = bytearray()
            for i in range(count):
                rows.extend(data[i * elem:(i + 1) * elem])
                rows.extend(b"\0" * (padded - elem))
            data, stride = bytes(rows), padded
        acc = {"bufferView": self._view(data, target, stride), "componentType": ctype, "count": count,
               "type": kind}
        if normalized:
            acc["normalized"] = True
        if minmax:
            cols = [flat[c::width] for c in range(width)]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1

    # ---- document parts ----
    def material(self, name, color, roughness=0.8, metallic=0.0, texture=None, emissive=None, double=False):
        m = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": [r6(c) for c in color],
                                                    "metallicFactor": r6(metallic),
                                                    "roughnessFactor": r6(roughness)}}
        if texture:
            m["pbrMetallicRoughness"]["baseColorTexture"] = {"index": self.texture(*texture)}
        if emissive:
            m["emissiveFactor"] = [r6(c) for c in emissive]
        if double:
            m["doubleSided"] = True
        if len(color) == 4 and color[3] < 1:
            m["alphaMode"] = "BLEND"
        self.doc["materials"].append(m)
        return len(self.doc["materials"]) - 1

    def texture(self, file_name, png):
        """A texture from PNG bytes kept in the model's buffer (repeat wrap, mipmapped trilinear filter), so the
        model is its .gltf and its .bin only."""
        d = self.doc
        if "images" not in d:
            d["images"], d["textures"], d["samplers"] = [], [], [{"magFilter": 9729, "minFilter": 9987,
                                                                   "wrapS": 10497, "wrapT": 10497}]
        name = file_name[:-4]
        for i, im in enumerate(d["images"]):
            if im["name"] == name:
                return i
        d["images"].append({"name": name, "bufferView": self._view(png), "mimeType": "image/png"})
        d["textures"].append({"sampler": 0, "source": len(d["images"]) - 1})
        return len(d["textures"]) - 1

    def node(self, name, translation=None, rotation=None, scale=None, mesh=None, skin=None, children=None,
             root=False):
        n = {"name": name}
        if translation and any(abs(v) > 1e-9 for v in translation):
            n["translation"] = [r6(v) for v in translation]
        if rotation and any(abs(a - b) > 1e-9 for a, b in zip(rotation, (0, 0, 0, 1))):
            n["rotation"] = [r6(v) for v in rotation]
        if scale and any(abs(v - 1) > 1e-9 for v in scale):
            n["scale"] = [r6(v) for v in scale]
        if mesh is not None:
            n["mesh"] = mesh
        if skin is not None:
            n["skin"] = skin
        if children:
            n["children"] = list(children)
        self.doc["nodes"].append(n)
        index = len(self.doc["nodes"]) - 1
        if root:
            self.doc["scenes"][0]["nodes"].append(index)
        return index

    def add_children(self, parent, children):
        self.doc["nodes"][parent].setdefault("children", []).extend(children)

    def mesh(self, mesh_data, name, materials, skinned=False):
        """A mesh from a geom.Mesh: one primitive per material slot, in the slots' order (the renderer's
        material list), morph targets if any. `materials`: slot name -> material index."""
        prims = []
        target_names = list(mesh_data.targets)
        for slot, part in mesh_data.parts():
            material = materials[slot]
            attrs = {"POSITION": self.accessor(part["pos"], "VEC3", target=ARRAY_BUFFER, minmax=True),
                     "NORMAL": self.accessor(part["nrm"], "VEC3", target=ARRAY_BUFFER),
                     "TEXCOORD_0": self.accessor(part["uv"], "VEC2", target=ARRAY_BUFFER)}
            if part.get("col"):
                attrs["COLOR_0"] = self.accessor(part["col"], "VEC4", target=ARRAY_BUFFER)
            if skinned:
                attrs["JOINTS_0"] = self.accessor(part["joints"], "VEC4", UBYTE, target=ARRAY_BUFFER)
                attrs["WEIGHTS_0"] = self.accessor(part["weights"], "VEC4", target=ARRAY_BUFFER)
            big = len(part["pos"]) > 65535
            prim = {"attributes": attrs, "material": material, "mode": 4,
                    "indices": self.accessor(part["idx"], "SCALAR", UINT if big else USHORT,
                                             target=ELEMENT_ARRAY_BUFFER)}
            if target_names:
                prim["targets"] = [{"POSITION": self.accessor(part["targets"][t], "VEC3", target=ARRAY_BUFFER,
                                                              minmax=True)} for t in target_names]
            prims.append(prim)
        m = {"name": name, "primitives": prims}
        if target_names:
            m["weights"] = [0.0] * len(target_names)
            m["extras"] = {"targetNames": target_names}
        self.doc["meshes"].append(m)
        return len(self.doc["meshes"]) - 1

    def skin(self, name, joints, inverse_binds, skeleton):
        acc = self.accessor([tuple(m) for m in inverse_binds], "MAT4")
        self.doc.setdefault("skins", []).append({"name": name, "joints": list(joints),
                                                  "inverseBindMatrices": acc, "skeleton": skeleton})
        return len(self.doc["skins"]) - 1

    def animation(self, name, channels):
        """`channels`: (node, path, times, values) with path "rotation", "translation", "scale" or
        "weights" (values per key: a tuple, or a list of weights)."""
        samplers, chans = [], []
        for node, path, times, values in channels:
            kind = {"rotation": "VEC4", "translation": "VEC3", "scale": "VEC3", "weights": "SCALAR"}[path]
            flat = []
            for v in values:
                flat.extend(v) if isinstance(v, (tuple, list)) else flat.append(v)
            samplers.append({"input": self.accessor(times, "SCALAR", minmax=True),
                             "output": self.accessor(flat, kind), "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
        self.doc.setdefault("animations", []).append({"name": name, "samplers": samplers, "channels": chans})

    def variants(self, names, mappings_by_prim):
        """KHR_materials_variants: the material sets by name, and per mesh primitive the material each set
        gives it. `mappings_by_prim`: {(mesh, primitive): [material index per variant]}."""
        self.doc.setdefault("extensionsUsed", []).append("KHR_materials_variants")
        self.doc.setdefault("extensions", {})["KHR_materials_variants"] = {"variants": [{"name": n} for n in names]}
        for (mi, pi), mats in sorted(mappings_by_prim.items()):
            groups = {}
            for v, m in enumerate(mats):
                groups.setdefault(m, []).append(v)
            prim = self.doc["meshes"][mi]["primitives"][pi]
            prim["extensions"] = {"KHR_materials_variants": {"mappings": [
                {"material": m, "variants": vs} for m, vs in sorted(groups.items())]}}

    def write(self, folder):
        while len(self.bin) % 4:
            self.bin.append(0)
        for key in ("meshes", "materials", "accessors", "bufferViews"):
            if not self.doc[key]:
                del self.doc[key]
        self.doc["buffers"] = [{"uri": self.name + ".bin", "byteLength": len(self.bin)}]
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, self.name + ".gltf"), "w", encoding="utf-8") as f:
            json.dump(self.doc, f, indent=1, sort_keys=True)
            f.write("\n")
        with open(os.path.join(folder, self.name + ".bin"), "wb") as f:
            f.write(bytes(self.bin))



# ---- small maths for rotations ----

def quat_euler(x, y, z):
    """Quaternion (x, y, z, w) of Euler degrees applied in Z, X, Y order (the engine's order: yaw last)."""
    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (s * ax[0], s * ax[1], s * ax[2], math.cos(h))
    return quat_mul(axis((0, 1, 0), y), quat_mul(axis((1, 0, 0), x), axis((0, 0, 1), z)))


def quat_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def quat_fix_sign(keys):
    """Neighbouring keys on the same half of the sphere, so linear blending takes the short way."""
    out = [keys[0]]
    for q in keys[1:]:
        p = out[-1]
        if sum(a * b for a, b in zip(p, q)) < 0:
            q = tuple(-c for c in q)
        out.append(q)
    return out
