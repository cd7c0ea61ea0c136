"""The house's puzzles: the padlock on the kids' room, the notepad, the laptop and its password, the cassette and
the recorder, the chained garage door, the control panel and its PIN, and the hints that lead the way.

`place(ctx)` is called by make-house.py once the building, the HUD, the child and the camera exist; `ctx` carries
the scene file (`s`), the building (`h`), the HUD objects (`hud`), the doors by name (`doors`), the child
(`player`), the camera (`camera`) and the parent object for stand-ins (`placeholders`). It leaves
`ctx.hint_index` behind: the hint numbers by step, for the people's events that complete hints (the doorbell, the
dogs).

The escape, in order (content/README.md has the map):
 1. the kids' room: the notepad on the desk tells the padlock's code; the padlock's close-up opens the door;
    the cassette lies by the bed;
 2. the hall: the pliers in the cupboard untangle the chains on the garage door;
 3. the garage: the pinboard tells the control panel's PIN and the laptop's password;
 4. the doorbell by the front door calls the Mother away from the kitchen sink;
 5. meanwhile the control panel by the back door takes the PIN: the back door and the garden gate unlock;
 6. the cassette goes into the recorder in the hall; the laptop in the kids' room, unlocked, plays it: the
    Mother goes to the Father;
 7. the kitchen is free: the dog food from the counter calms the dogs in the garden;
 8. through the gate, the markers lead to the street and the finish."""

import math

from .building import mesh, pickup
from .scene import PANEL, WHITE, button, call, comp, image, label, rect, ref, stretch, text

DARK = [0.12, 0.12, 0.16, 1]
BRASS = [0.85, 0.68, 0.2, 1]
STEEL = [0.72, 0.74, 0.78, 1]

# Where the padlock's close-up stands: well away from the house, so that nothing of the house is in its
# picture and its wheels are the only things a tap through its camera can hit.
PADLOCK_VIEW_AT = (60.0, 1.5, 60.0)


def input_field(s, parent, name, anchor, size, pos, placeholder, limit=0, password=False, active=True):
    """A one-line text entry with its text and a grey placeholder."""
    f = s.obj(name, parent, active=active, comps=[rect(anchor, size, pos), image([0.95, 0.95, 0.92, 1])])
    shown = s.obj(name + "Text", f, comps=[stretch(), text("", 32, DARK)])
    hint = s.obj(name + "Placeholder", f, comps=[stretch(), text(placeholder, 24, [0.45, 0.45, 0.5, 1])])
    fields = {"textComponent": ref(shown, "Text"), "placeholder": ref(hint, "Text")}
    if limit:
        fields["characterLimit"] = limit
    if password:
        fields["password"] = True
    s.add(f, comp("InputField", **fields))
    return f


def hud_panel(ctx, name, size, pos=(0, 0), anchor=(0.5, 0.5), color=PANEL):
    """A HUD panel under the pause and fail panels, so those stay on top."""
    return ctx.s.obj(name, ctx.hud["root"], active=False, before=ctx.hud["pausePanel"],
                     comps=[rect(anchor, size, pos), image(color)])


def place(ctx):
    s, h, hud = ctx.s, ctx.h, ctx.hud
    ctx.hint_index = {step: i for i, (step, _, _) in enumerate(HINTS)}

    # ---- kids' room: the notepad, the cassette, the laptop, the padlock ----
    pickup(s, h, "NotepadKidsRoom", (-6.2, 0.86, 2.6), [1, 1, 0.6, 1])
    # Tapping the notepad in the inventory shows it (the HUD's inventory event calls Enable); the padlock
    # writes its code on it when the scene starts.
    s.add(hud["notepad"], comp("NotepadHandler", noteTxt=ref(hud["noteText"], "Text")))
    pickup(s, h, "Cassette", (-5.0, 0.15, 7.4), [0.2, 0.2, 0.2, 1])
    place_padlock(ctx)
    recorder = place_recorder(ctx)
    place_laptop(ctx, recorder)

    # ---- hall: the pliers in the cupboard, the chains on the garage door ----
    # Deep in the cupboard: a grip larger than the pliers, so a glance through the open flap finds them.
    pliers = pickup(s, h, "Piler", (1.45, 0.96, 0.0), [0.8, 0.2, 0.2, 1])
    next(c for c in pliers["components"] if c["type"] == "BoxCollider")["fields"] = {"size": [1.3, 2.5, 1.6]}
    place_chains(ctx)

    # ---- kitchen: the control panel by the back door; garage: the pinboard ----
    pin_text = place_pinboard(ctx)
    place_control_panel(ctx, pin_text)

    # ---- garage: the screwdriver on the workbench (the level mode's tool; here only a thing to pick up) ----
    pickup(s, h, "Screwdriver", (9.4, 0.95, -0.9), [0.9, 0.6, 0.1, 1])

    place_hints(ctx)


# ---------------------------------------------------------------------------------------------------------------
# The padlock: the lock on the inside of the kids' room door and its close-up view.


def place_padlock(ctx):
    s, h, hud, doors = ctx.s, ctx.h, ctx.hud, ctx.doors
    root = hud["root"]

    # The close-up: its own camera (drawn over the main one while it is on) looking at the padlock model.
    view = s.obj("PadlockView", h.root_props, pos=PADLOCK_VIEW_AT, active=False,
                 comps=[comp("Camera", fieldOfView=32, nearClipPlane=0.05, farClipPlane=10, depth=1,
                             clearColor=[0.16, 0.14, 0.18, 1])])
    model = s.obj("PadlockModel", view, pos=(0, -0.02, 1.2),
                  comps=[comp("Animator", runtimeAnimatorController="Padlock")])
    # The shackle lifts and swings aside when the lock opens (the "LockOpen" state of the Padlock animator).
    shackle = s.obj("Shackle", model, pos=(0, 0.18, 0))
    for name, at, size in [("ShackleLeft", (-0.13, 0.11, 0), (0.045, 0.22, 0.045)),
                           ("ShackleRight", (0.13, 0.11, 0), (0.045, 0.22, 0.045)),
                           ("ShackleTop", (0, 0.22, 0), (0.305, 0.045, 0.045))]:
        s.obj(name, shackle, pos=at, scale=size, comps=[mesh("Box", STEEL)])
    # Tapping the body (or anywhere in the view) brings up the keyboard for the code.
    body = s.obj("PadlockBody", model, scale=(0.44, 0.36, 0.12), layer="Interactable",
                 comps=[mesh("Box", BRASS), comp("BoxCollider")])

    # The padlock on the door: the controller lives here, outside the close-up, and is switched off with the
    # padlock once it opens.
    padlock = h.box("Padlock", None, (-4.15, 1.1, 4.55), (0.12, 0.2, 0.2), BRASS, "Interactable", static=False,
                    grip=(1, 2, 2))

    # Four wheels along the body's face. Each dial carries its digits 1 to 9 round the rim, and the digit under
    # the pointer on the body above it is the wheel's number: a tap turns the dial by one digit (40 degrees), so
    # digit k sits (k - 1) steps against the turn from the top and comes under the pointer after k - 1 taps.
    for i in range(4):
        x = -0.15 + 0.1 * i
        wheel = s.obj(f"PadlockWheel{i + 1}", model, pos=(x, -0.08, -0.075),
                      scale=(0.085, 0.085, 0.03), comps=[comp("BoxCollider")])
        s.obj("Dial", wheel, rot=(90, 0, 0), scale=(1, 0.5, 1), comps=[mesh("Cylinder", DARK)])
        for k in range(1, 10):
            a = math.radians(40 * (k - 1))
            s.obj(f"Digit{k}", wheel, pos=(0.34 * math.sin(a), 0.34 * math.cos(a), -0.6),
                  comps=[comp("Label", text=str(k), size=0.014, color=WHITE)])
        s.obj(f"PadlockPointer{i + 1}", model, pos=(x, -0.08 + 0.05, -0.07), scale=(0.012, 0.012, 0.01),
              comps=[mesh("Box", WHITE)])
        s.add(wheel, comp("SpinnerScript", _padlockController=ref(padlock, "PadlockController"),
                          _row=f"row{i + 1}"))

    # The view's HUD: what to do, the code entry (shown at the first tap) and the way back.
    # No backdrop of its own: taps go through to the padlock, and the inventory and pause stay in reach.
    panel = s.obj("PadlockPanel", root, active=False, before=hud["pausePanel"], comps=[stretch()])
    # The close-up's own look ray: resting on the padlock's body, it says how the code goes in; it offers no hand
    # button (the close-up has none), the body is used by a tap.
    s.add(view, comp("RaycastInteractor", interactionRange=3, playerCamera=ref(view, "Camera"),
                     interactableLayer=["Interactable"]))
    s.obj("PadlockHelpBox", panel, comps=[rect((0.5, 1), (820, 60), (0, -125)), image([0, 0, 0, 0.55],
                                                                                      raycast=False)])
    help_text = label(s, panel, "PadlockHelp", "Tap the padlock and type the code, or tap the wheels.", 24,
                      anchor=(0.5, 1), box=(800, 56), pos=(0, -125))
    s.add(body, comp("SimpleInteractableObj", canSimpleInteract=False,
                     instantInteractEvent=[call(help_text, "Text", "SetText",
                                                "The code is four digits: tap the padlock and type them, or turn "
                                                "the wheels until the pointers show them.")]))
    # The code entry stands beside the padlock, clear of the wheels, which stay in sight while typing.
    entry = input_field(s, panel, "PadlockInput", (1, 0.5), (260, 70), (-190, 60), "Code", limit=4, active=False)
    padlock_calls = call(padlock, "PadlockController", "DisablePadlock")
    button(s, panel, "PadlockBackBtn", "Back", (0, 1), (160, 60), (110, -125),
           [padlock_calls, call(panel, "SceneObject", "SetActive", False)])
    s.add(panel, comp("OpenLock", _padlockController=ref(padlock, "PadlockController"),
                      inputF=ref(entry, "InputField")))

    s.add(padlock,
          comp("PadlockController", notepad=ref(hud["notepad"], "NotepadHandler"), cameraPadlock=ref(view),
               unlock=[call(doors["KidsRoomDoor"], "SimpleDoubleAnimationObj", "Lock", False),
                       call(root, "HintHandler", "CompleteHint", ctx.hint_index["padlock"]),
                       call(panel, "SceneObject", "SetActive", False)]),
          comp("PadlockItemController", _padlockController=ref(padlock, "PadlockController")),
          comp("SimpleInteractableObj", interactEvent=[
              call(padlock, "PadlockItemController", "ShowPadlock"),
              call(panel, "SceneObject", "SetActive", True),
              call(root, "UIHandler", "DisableCFCGInteractable")]))


# ---------------------------------------------------------------------------------------------------------------
# The recorder in the hall and the laptop in the kids' room that plays its cassette.


def place_recorder(ctx):
    s, h = ctx.s, ctx.h
    h.box("RecorderShelf", None, (-3.75, 0.5, 0.5), (0.3, 1.0, 0.8), [0.6, 0.45, 0.3, 1], "Furniture")
    recorder = h.box("Recorder", None, (-3.75, 1.1, 0.5), (0.25, 0.2, 0.4), [0.2, 0.25, 0.3, 1], "Interactable",
                     static=False, grip=(1.6, 1.6, 1.2))
    # The hand button puts the cassette in; playing it is done from the laptop.
    s.add(recorder, comp("Recorder"),
          comp("SimpleInteractableObj", interactEvent=[call(recorder, "Recorder", "FatherCallsMother")]))
    return recorder


def place_laptop(ctx, recorder):
    s, h, hud = ctx.s, ctx.h, ctx.hud
    root = hud["root"]
    # A grip a little taller than the thin laptop, but no wider: a look at the notepad beside it, from any side
    # of the desk, finds the notepad and not the laptop.
    laptop = h.box("Laptop", None, (-5.3, 0.85, 2.55), (0.5, 0.05, 0.4), [0.3, 0.3, 0.35, 1], "Interactable",
                   static=False, grip=(1, 3, 1))

    screen = hud_panel(ctx, "LaptopScreen", (900, 470), pos=(0, 10), color=[0.1, 0.16, 0.28, 0.97])
    label(s, screen, "LaptopTitle", "My Laptop", 30, box=(600, 46), pos=(0, 200))

    password = s.obj("LaptopPasswordScreen", screen, comps=[stretch()])
    label(s, password, "LaptopPasswordPrompt", "Enter your password", 28, box=(600, 46), pos=(0, 90))
    field = input_field(s, password, "LaptopPasswordInput", (0.5, 0.5), (420, 64), (0, 20), "Password",
                        password=True)
    submit = button(s, password, "LaptopSubmitBtn", "Unlock", (0.5, 0.5), (220, 64), (0, -70), [])

    home = s.obj("LaptopHomePage", screen, active=False, comps=[stretch()])
    label(s, home, "LaptopWelcome", "Welcome back!", 30, box=(600, 46), pos=(0, 90))
    button(s, home, "LaptopBrowserBtn", "Browser", (0.5, 0.5), (220, 64), (-130, -10),
           [call(screen, "LaptopHandler", "OpenBrowser")])
    button(s, home, "LaptopRecorderBtn", "Recorder", (0.5, 0.5), (220, 64), (130, -10),
           [call(screen, "LaptopHandler", "OpenRecorder")])

    browser = s.obj("LaptopBrowser", screen, active=False, comps=[stretch()])
    news = label(s, browser, "LaptopNews", "", 26, box=(780, 120), pos=(0, 40))
    # A different page every time the browser opens.
    s.add(browser, comp("RandomTextSetter", TextBox=ref(news, "Text"), Texts=[
        "Local dog calmed by a bowl of food, say neighbours.",
        "Pizza delivery times fall to twenty seconds.",
        "Scientists agree: summer is for playing outside.",
        "Top ten hiding places in a family house.",
    ]))
    button(s, browser, "LaptopBrowserHomeBtn", "Home", (0.5, 0.5), (220, 64), (0, -90),
           [call(screen, "LaptopHandler", "OpenHomePage")])

    player = s.obj("LaptopRecorder", screen, active=False, comps=[stretch()])
    label(s, player, "LaptopRecorderTitle", "Recorder remote: Dad's call", 28, box=(700, 46), pos=(0, 90))
    button(s, player, "LaptopPlayBtn", "Play cassette", (0.5, 0.5), (260, 64), (0, 0),
           [call(recorder, "Recorder", "StartRecorder")])
    button(s, player, "LaptopRecorderHomeBtn", "Home", (0.5, 0.5), (220, 64), (0, -90),
           [call(screen, "LaptopHandler", "OpenHomePage")])

    button(s, screen, "LaptopCloseBtn", "Close", (1, 1), (150, 56), (-90, -40),
           [call(screen, "LaptopHandler", "CloseLaptop")], color=[0.55, 0.2, 0.2, 1])
    s.add(screen, comp("LaptopHandler", passwordInputField=ref(field, "InputField"),
                       submitButton=ref(submit, "Button"), correctPassword="meadowly472",
                       laptopPasswordScreen=ref(password), laptopHomePage=ref(home), laptopBrowser=ref(browser),
                       laptopRecorder=ref(player)))
    s.add(laptop, comp("SimpleInteractableObj", interactEvent=[
        call(screen, "SceneObject", "SetActive", True),
        call(root, "UIHandler", "DisableCFCGInteractable")]))


# ---------------------------------------------------------------------------------------------------------------
# The chains on the garage door.

CHAIN_LINKS = 5  # per strand; two strands cross over the door


def place_chains(ctx):
    s, h, doors = ctx.s, ctx.h, ctx.doors
    centre = (1.86, 1.1, -3.0)
    # The handler's box wraps the links, so the look ray finds the chains before any single link.
    chains = s.obj("Chains", h.root_props, pos=centre, layer="Interactable",
                   comps=[comp("BoxCollider", size=[0.3, 1.3, 1.4])])
    # The links are not children of the chains: the handler switches its own object off once the door is free,
    # and the links should stay where they fell.
    links_root = s.obj("ChainLinks", h.root_props)
    links = []
    # Two strands crossing over the door, each link on a kinematic body until the chains are untangled.
    slope = math.degrees(math.atan2(0.45, 0.5))
    for strand, sign in enumerate((1, -1)):
        for i in range(CHAIN_LINKS):
            t = (i - (CHAIN_LINKS - 1) / 2) / ((CHAIN_LINKS - 1) / 2)
            at = (centre[0] + 0.02 * strand, centre[1] + 0.45 * t, centre[2] + 0.5 * t * sign)
            link = s.obj(f"ChainLink{strand * CHAIN_LINKS + i + 1}", links_root, pos=at,
                         rot=(-slope * sign, 0, 0), scale=(0.05, 0.07, 0.22),
                         comps=[mesh("Box", [0.45, 0.45, 0.5, 1]), comp("BoxCollider"),
                                comp("Rigidbody", mass=0.2, isKinematic=True), comp("SimpleChain")])
            links.append(link)
    s.add(chains, comp("ChainHandler", simpleChain=[ref(link, "SimpleChain") for link in links],
                       door=ref(doors["GarageDoor"], "SimpleDoubleAnimationObj"),
                       interactEvent=[call(chains, "ChainHandler", "StartUnlockChains")]))


# ---------------------------------------------------------------------------------------------------------------
# The garage pinboard (the PIN and the laptop password) and the kitchen's control panel.


def place_pinboard(ctx):
    s, h, hud = ctx.s, ctx.h, ctx.hud
    h.box("Pinboard", None, (9.92, 1.5, -0.6), (0.03, 0.7, 1.3), [0.6, 0.45, 0.3, 1], "Furniture", static=False)
    # The notes' grip is larger than the paper, so a glance at them is enough.
    pin_note = h.box("PinNote", None, (9.88, 1.5, -0.2), (0.04, 0.3, 0.3), [1, 1, 0.7, 1], "Interactable",
                     static=False, grip=(1, 1.6, 1.6))
    s.add(pin_note, comp("SimpleInteractableObj",
                         interactEvent=[call(hud["pinNote"], "SceneObject", "SetActive", True)]))
    password_note = h.box("PasswordNote", None, (9.88, 1.5, -1.0), (0.04, 0.3, 0.3), [0.8, 1, 0.8, 1],
                          "Interactable", static=False, grip=(1, 1.6, 1.6))
    s.add(password_note, comp("SimpleInteractableObj",
                              interactEvent=[call(hud["passwordNote"], "SceneObject", "SetActive", True)]))
    return hud["pinNoteText"]


def place_control_panel(ctx, pin_text):
    s, h, hud, doors = ctx.s, ctx.h, ctx.hud, ctx.doors
    root = hud["root"]
    panel = h.box("ControlPanel", None, (9.85, 1.3, 3.6), (0.08, 0.5, 0.4), [0.2, 0.8, 0.6, 1], "Interactable",
                  static=False)
    screen = hud_panel(ctx, "ControlPanelScreen", (620, 360), pos=(0, 20), color=[0.08, 0.2, 0.18, 0.97])
    label(s, screen, "ControlPanelTitle", "Door control", 32, box=(560, 50), pos=(0, 120))
    label(s, screen, "ControlPanelPrompt", "Enter the PIN and press Enter", 24, box=(560, 40), pos=(0, 65))
    field = input_field(s, screen, "ControlPanelInput", (0.5, 0.5), (300, 70), (0, -10), "PIN", limit=4)
    button(s, screen, "ControlPanelCloseBtn", "Close", (0.5, 0.5), (200, 60), (0, -110),
           [call(screen, "SceneObject", "SetActive", False), call(root, "UIHandler", "EnableCFCGInteractable")])
    # The right PIN unlocks the back door and the garden gate; the child still opens them by hand.
    s.add(panel, comp("ControlPanel", inputField=ref(field, "InputField"), pinTxt=ref(pin_text, "Text"),
                      door=[ref(doors["BackDoor"], "SimpleDoubleAnimationObj"),
                            ref(doors["GardenGate"], "SimpleDoubleAnimationObj")]),
          comp("SimpleInteractableObj", interactEvent=[
              call(screen, "SceneObject", "SetActive", True),
              call(root, "UIHandler", "DisableCFCGInteractable"),
              call(field, "InputField", "ActivateInputField")]))


# ---------------------------------------------------------------------------------------------------------------
# The hints. The sequence moves on by one at every completion, whichever it is, so the list follows the order
# in which the steps are done. The laptop is unlocked (5) before it plays the cassette (4): hint 4 names both
# the recorder and the laptop, and hint 5, shown once the laptop is open, says to play the cassette.

# Where nobody walking the hall sees the child: the north end of the garage.
SAFE_SPOT = (5.0, 0.5, 0.8)

HINTS = [  # (step, text, where its markers stand)
    ("padlock", "Get out of your room: the padlock's code is on the notepad on your desk.",
     [(-6.2, 1.4, 2.6), (-4.3, 1.6, 4.55)]),
    ("chains", "The garage door is chained. Take the pliers from the hall cupboard and untangle the chains.",
     [(1.6, 1.6, 0.0), (1.5, 1.9, -3.0)]),
    # The bell brings the Mother down the hall: the hint sends the child to the safe spot at the garage's north
    # end (its marker) to wait until she has been to the door and back.
    ("doorbell", "Read the notes on the garage pinboard, ring the doorbell, then hide at once by the marker in "
                 "the garage while your mother comes to the door.",
     [(9.6, 2.1, -0.6), (0.0, 2.0, -7.6), SAFE_SPOT]),
    ("controlPanel", "Wait by the garage marker until your mother is back at the sink. Sneak into the kitchen "
                     "behind your mother's back and enter the PIN on the control panel by the back door.",
     [(9.6, 2.0, 3.6), SAFE_SPOT]),
    ("recorder", "Put the cassette into the recorder in the hall, then unlock your laptop with the password "
                 "from the pinboard.", [(-3.75, 1.7, 0.5), (-5.3, 1.5, 2.55)]),
    ("laptop", "Play the cassette from your laptop's recorder: your mother will go to your father.",
     [(-5.3, 1.5, 2.55)]),
    ("dogs", "Take the dog food from the kitchen counter and feed the dogs in the garden.",
     [(8.1, 1.7, 7.4), (17.2, 1.3, -9.9)]),
    ("wayOut", "Slip out through the garden gate and follow the markers to the street.", [(15.0, 1.2, -10.6)]),
]


# The names beside the edge arrows that point to each hint's markers (in the order of HINTS and their spots).
MARKER_NAMES = [
    ["Notepad", "Padlock"],
    ["Cupboard", "Chains"],
    ["Pinboard", "Doorbell", "Hide here"],
    ["Control panel", "Hide here"],
    ["Recorder", "Laptop"],
    ["Laptop"],
    ["Dog food", "Dogs"],
    ["Gate"],
]
MARKER_YELLOW = [1, 0.9, 0.1, 1]


def place_hints(ctx):
    s, h, hud = ctx.s, ctx.h, ctx.hud
    records = []
    for i, (_, hint_text, spots) in enumerate(HINTS):
        markers = []
        for k, at in enumerate(spots):
            name = f"HintMarker{i}" + ("" if k == 0 else chr(ord("a") + k))
            marker = s.obj(name, h.root_props, pos=at, scale=(0.2, 0.2, 0.2), active=False,
                           comps=[mesh("Sphere", MARKER_YELLOW)])
            # Off screen, an arrow at the edge (on a dark plate, in the markers' yellow) points the way to it.
            # Drawn under the first-time card and the panels.
            arrow = s.obj(name + "Arrow", hud["root"], active=False, before=hud["howTo"], comps=[
                rect((0, 0), (200, 36)), image([0.05, 0.06, 0.1, 0.8], raycast=False)])
            arrow_text = label(s, arrow, name + "ArrowText", MARKER_NAMES[i][k], 22, box=(196, 34),
                               color=MARKER_YELLOW)
            # The plate's centre stays 110 px in from the edges, so the whole plate is on the screen.
            s.add(marker, comp("HintMarker", edgeArrow=ref(arrow), edgeArrowText=ref(arrow_text, "Text"),
                               what=MARKER_NAMES[i][k], slot=k, edgeMargin=110.0))
            markers.append(marker)
        # The way out stays on offer once every other step is done.
        records.append({"hintTxt": hint_text, "hintHUD": [ref(m) for m in markers], "isComplete": False,
                        "repeat": i == len(HINTS) - 1})
    s.add(hud["root"], comp("HintHandler", hintObj=ref(hud["hintPanel"]), hintTxt=ref(hud["hintText"], "Text"),
                            hints=records))


def keep_hint_arrows_clear(s):
    """The objectives' edge arrows stand aside for the parents' (called once the parents are placed), and each
    marker's for those of the markers listed before it in its hint, so a hint's plates never pile up."""
    parents = [ref(s.find(who + "EdgeArrow")) for who in ("Father", "Mother")]
    for i, (_, _, spots) in enumerate(HINTS):
        names = [f"HintMarker{i}" + ("" if k == 0 else chr(ord("a") + k)) for k in range(len(spots))]
        for k, name in enumerate(names):
            hm = next(c for c in s.find(name)["components"] if c["type"] == "HintMarker")
            hm["fields"]["keepClearOf"] = parents + [ref(s.find(n + "Arrow")) for n in names[:k]]


def hide_markers_on_pickup(s):
    """A marker over an item goes for good when the item is taken (called once every pick-up is placed): the
    hint it belongs to may be shown again later, its marker is not."""
    for item, marker in [("NotepadKidsRoom", "HintMarker0"), ("Piler", "HintMarker1"), ("DogFood", "HintMarker6")]:
        o = s.find(item)
        events = next(c for c in o["components"] if c["type"] == "SimpleInventoryObject")["fields"]["interactEvent"]
        events.append(call(s.find(marker), "HintMarker", "Retire"))


# The interactables that offer the hand button when the dot is on them.
HAND_TYPES = ("SimpleInteractableObj", "SimpleDoubleAnimationObj", "SimpleInventoryObject", "ChainHandler")


def tap_to_use(s):
    """A tap on the object the centre dot is on uses it, as the hand button does (called once everything that can
    be used is placed): each interactable that offers the hand button gets a TapToUse on its tap event."""
    stack = list(s.objects)
    while stack:
        o = stack.pop()
        stack.extend(o.get("children", []))
        for c in o["components"]:
            if c["type"] not in HAND_TYPES or c.get("fields", {}).get("canSimpleInteract") is False:
                continue
            c.setdefault("fields", {}).setdefault("touchOrMouseClickInteract", []).append(call(o, "TapToUse", "Use"))
            s.add(o, comp("TapToUse"))
            break
