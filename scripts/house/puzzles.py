"""The house's puzzles: the padlock on the kids' room, the notepad, the laptop and its password, the cassette and
the recorder, the chained garage door, the control panel and its PIN, and the hints that lead the way.

`place(ctx)` is called by make-house.py once the building, the HUD, the child and the camera exist; `ctx` carries
the scene file (`s`), the building (`h`), the HUD objects (`hud`), the doors by name (`doors`), the child
(`player`), the camera (`camera`) and the parent object for stand-ins (`placeholders`). It leaves
`ctx.hint_index` behind: the hint numbers by step, for the people's events that complete hints (the doorbell, the
dogs)."""

from .building import mesh, pickup
from .scene import call, comp, ref


def place(ctx):
    s, h, hud, doors = ctx.s, ctx.h, ctx.hud, ctx.doors

    # ---- kids' room: the notepad, the cassette, the laptop, the padlock ----
    notepad = pickup(s, h, "NotepadKidsRoom", (-6.2, 0.86, 2.6), [1, 1, 0.6, 1])
    cassette = pickup(s, h, "Cassette", (-5.0, 0.15, 7.4), [0.2, 0.2, 0.2, 1])
    laptop = h.box("Laptop", None, (-5.3, 0.85, 2.55), (0.5, 0.05, 0.4), [0.3, 0.3, 0.35, 1], "Interactable",
                   static=False)
    # The padlock hangs on the inside of the locked door. Until the padlock puzzle lands, looking at it and
    # pressing the hand button opens the door (the puzzle's unlock event will do the same).
    padlock = h.box("Padlock", None, (-4.15, 1.1, 4.55), (0.12, 0.2, 0.2), [0.85, 0.75, 0.2, 1], "Interactable",
                    static=False, grip=(1, 2, 2))
    s.add(padlock, comp("SimpleInteractableObj", interactEvent=[
        call(doors["KidsRoomDoor"], "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 0),
        call(padlock, "SceneObject", "SetActive", False)]))

    # ---- hall: the pliers in the cupboard, the recorder ----
    pliers = pickup(s, h, "Piler", (1.45, 0.96, 0.0), [0.8, 0.2, 0.2, 1])
    h.box("RecorderShelf", None, (-3.75, 0.5, 0.5), (0.3, 1.0, 0.8), [0.6, 0.45, 0.3, 1], "Furniture")
    recorder = h.box("Recorder", None, (-3.75, 1.1, 0.5), (0.25, 0.2, 0.4), [0.2, 0.25, 0.3, 1], "Interactable",
                     static=False)
    # The chains on the garage door. Until the chain puzzle lands, pressing the hand button on them unlocks and
    # opens the door and completes its hint.
    chains = h.box("Chains", None, (1.85, 1.1, -3.0), (0.1, 1.0, 1.2), [0.5, 0.5, 0.55, 1], "Interactable",
                   static=False)
    s.add(chains, comp("SimpleInteractableObj", interactEvent=[
        call(doors["GarageDoor"], "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 1),
        call(chains, "SceneObject", "SetActive", False)]))

    # ---- kitchen: the control panel ----
    control_panel = h.box("ControlPanel", None, (9.85, 1.3, 3.6), (0.08, 0.5, 0.4), [0.2, 0.8, 0.6, 1],
                          "Interactable", static=False)
    # Until the control panel puzzle lands, pressing the hand button on it unlocks the doors it guards (and, as
    # a stand-in for the panel, opens them), completes its hint and says so.
    s.add(control_panel, comp("SimpleInteractableObj", interactEvent=[
        call(doors["BackDoor"], "SimpleDoubleAnimationObj", "Lock", False),
        call(doors["GardenGate"], "SimpleDoubleAnimationObj", "Lock", False),
        call(hud["root"], "HintHandler", "CompleteHint", 3),
        call(hud["root"], "ShortTermInfo", "ShowInformation", "Now go and escape from this hell.")]))

    # ---- garage: the screwdriver, the pinboard with the PIN and the laptop password ----
    screwdriver = pickup(s, h, "Screwdriver", (9.4, 0.95, -0.9), [0.9, 0.6, 0.1, 1])
    pin_note = h.box("PinNote", None, (9.88, 1.5, -0.2), (0.04, 0.3, 0.3), [1, 1, 0.7, 1], "Interactable",
                     static=False)
    s.add(pin_note, comp("SimpleInteractableObj",
                         interactEvent=[call(hud["pinNote"], "SceneObject", "SetActive", True)]))
    password_note = h.box("PasswordNote", None, (9.88, 1.5, -1.0), (0.04, 0.3, 0.3), [0.8, 1, 0.8, 1],
                          "Interactable", static=False)
    s.add(password_note, comp("SimpleInteractableObj",
                              interactEvent=[call(hud["passwordNote"], "SceneObject", "SetActive", True)]))

    s.obj("PadlockView", ctx.placeholders, active=False)
    s.obj("LaptopScreen", ctx.placeholders, active=False)

    # ---- hints (positions are what the puzzles complete) ----
    hint_markers = {}
    for i, at in enumerate([(-6.2, 1.4, 2.6), (1.6, 1.6, -3.0), (0.0, 2.0, -7.6), (9.6, 2.0, 3.6),
                            (-3.75, 1.7, 0.5), (-5.3, 1.5, 2.55), (8.1, 1.7, 7.4), (15.0, 1.2, -10.6)]):
        hint_markers[i] = s.obj(f"HintMarker{i}", h.root_props, pos=at, scale=(0.2, 0.2, 0.2), active=False,
                                comps=[mesh("Sphere", [1, 0.9, 0.1, 1])])
    hints = [
        "Get out of your room: the padlock's code is on the notepad on your desk.",
        "The garage door is chained. Find the pliers in the hall cupboard and untangle the chains.",
        "Ring the doorbell by the front door to call your mother away from the kitchen.",
        "Sneak into the kitchen and enter the PIN from the garage pinboard on the control panel.",
        "Put the cassette from your room into the recorder in the hall.",
        "Unlock your laptop (the password is pinned up in the garage) and play the cassette to call your mother.",
        "Take the dog food from the kitchen and feed the dogs by the garden gate.",
        "Slip out through the garden gate and follow the markers to the street.",
    ]
    ctx.hint_index = {"padlock": 0, "chains": 1, "doorbell": 2, "controlPanel": 3, "recorder": 4, "laptop": 5,
                      "dogs": 6, "wayOut": 7}
    s.add(hud["root"], comp("HintHandler", hintObj=ref(hud["hintPanel"]), hintTxt=ref(hud["hintText"], "Text"),
                            hints=[{"hintTxt": t, "hintHUD": [ref(hint_markers[i])], "isComplete": False,
                                    "repeat": i == len(hints) - 1} for i, t in enumerate(hints)]))

    # Unused names kept for the puzzles' components: the recorder and the laptop stand still until they arrive.
    del notepad, cassette, laptop, pliers, recorder, screwdriver
