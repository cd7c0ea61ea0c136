"""The scene writer the house content is made with: objects with ids, references and event calls, data assets,
and the UI helpers. `configure` says where the content goes and which source tree decides what scenes may use."""

import json
import os
import re
import subprocess

CONTENT = None
ENGINE_ROOT = None


def configure(content, engine_root):
    global CONTENT, ENGINE_ROOT
    CONTENT, ENGINE_ROOT = content, engine_root


def engine_registers(type_name):
    """Whether the committed code lets scene files create `type_name` (its SNEAK_REFLECT registration is in
    engine/ or game/ at HEAD; work in progress in the checkout does not count)."""
    pattern = r"SNEAK_REFLECT\(\s*" + re.escape(type_name) + r"\s*,"
    try:
        found = subprocess.run(["git", "-C", ENGINE_ROOT, "grep", "-q", "-E", pattern, "HEAD", "--", "engine",
                                "game"], check=False, capture_output=True)
        if found.returncode in (0, 1):
            return found.returncode == 0
    except OSError:
        pass
    regex = re.compile(pattern)  # not a git checkout: read the files
    for top in ("engine", "game"):
        for folder, _, files in os.walk(os.path.join(ENGINE_ROOT, top)):
            for f in files:
                if f.endswith(".cpp"):
                    with open(os.path.join(folder, f), encoding="utf-8") as src:
                        if regex.search(src.read()):
                            return True
    return False



# ---------------------------------------------------------------------------------------------------------------
# A small scene writer: objects with ids, references and event calls.


class SceneFile:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def obj(self, name, parent=None, pos=None, rot=None, scale=None, layer=None, tag=None, active=True,
            comps=None, before=None):
        """A new object under `parent` (a root when None), last among its siblings or just before the sibling
        `before` (UI draws later siblings on top)."""
        o = {"id": self.next_id, "name": name}
        self.next_id += 1
        if tag:
            o["tag"] = tag
        if layer:
            o["layer"] = layer
        if not active:
            o["active"] = False
        t = {}
        if pos is not None:
            t["position"] = [round(v, 4) for v in pos]
        if rot is not None:
            t["rotation"] = [round(v, 4) for v in rot]
        if scale is not None:
            t["scale"] = [round(v, 4) for v in scale]
        if t:
            o["transform"] = t
        o["components"] = list(comps or [])
        siblings = self.objects if parent is None else parent.setdefault("children", [])
        siblings.insert(siblings.index(before) if before is not None else len(siblings), o)
        return o

    def add(self, o, *comps):
        o["components"].extend(comps)
        return o

    def find(self, name):
        """The first object of that name in the scene written so far."""
        return find_in(self.objects, name)

    def write(self, name):
        path = os.path.join(CONTENT, "scenes", name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def find_in(objects, name):
    """The first object of that name among `objects` and their children, depth first."""
    stack = list(reversed(objects))
    while stack:
        o = stack.pop()
        if o["name"] == name:
            return o
        stack.extend(reversed(o.get("children", [])))
    raise KeyError(name)


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(o, component=None):
    r = {"ref": o["id"]}
    if component:
        r["component"] = component
    return r


def call(o, component, method, arg=None):
    c = {"target": o["id"], "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def write_asset(name, type_name, fields):
    path = os.path.join(CONTENT, "assets", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"type": type_name, "fields": fields}, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------------------------------------------------------
# UI helpers. Rects follow the anchors-and-pivot model: `anchor` both anchors at one point, `stretch` fills the
# parent.

WHITE = [1, 1, 1, 1]
PANEL = [0.05, 0.06, 0.1, 0.88]
BUTTON = [0.22, 0.45, 0.75, 1]


def rect(anchor=(0.5, 0.5), size=(100, 40), pos=(0, 0), pivot=None):
    fields = {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size),
              "anchoredPosition": list(pos)}
    if pivot is not None:
        fields["pivot"] = list(pivot)
    return comp("RectTransform", **fields)


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])


def image(color, sprite=None, raycast=True, **more):
    fields = {"color": color}
    if sprite:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    fields.update(more)
    return comp("Image", **fields)


def text(value, size=28, color=WHITE, align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=color, alignment=align, raycastTarget=False)


def label(s, parent, name, value, size=28, anchor=(0.5, 0.5), box=(400, 40), pos=(0, 0), color=WHITE,
          align="MiddleCenter", active=True):
    return s.obj(name, parent, active=active, comps=[rect(anchor, box, pos), text(value, size, color, align)])


def button(s, parent, name, caption, anchor, size, pos, on_click, color=BUTTON, sprite=None, active=True):
    b = s.obj(name, parent, active=active,
              comps=[rect(anchor, size, pos), image(color, sprite), comp("Button", onClick=on_click)])
    if caption:
        s.obj("Label", b, comps=[stretch(), text(caption, 26)])
    return b

