"""The house's people and what they do: the Father at the TV, the Mother at the sink, their errands (the plants,
the pizza at the front door, the Mother's trips to the bell, to the Father and outside), their view cones, the
doorbell, the dogs in the garden, the punishment and its chores (the car wash in the front yard and the garden
trash) with the figures of the parents who watch them.

`place(ctx)` is called by make-house.py once the building, the HUD, the child and the camera exist; `ctx` carries
the scene file (`s`), the building (`h`), the HUD objects (`hud`), the doors by name (`doors`), the child
(`player`), the camera (`camera`), the parent object for stand-ins (`placeholders`) and the hint numbers by step
(`hint_index`, from the puzzles).

How the house is meant to play: both parents are dangerous only when they face you. At the TV the Father looks
at the TV wall, so the living room behind his back is safe; at the sink the Mother looks at the kitchen wall, so
the kitchen behind her back is safe. Once seen, the child is caught: they run at 3.5 m/s and look twice as far
while they chase. The danger is on their errands, when they walk the hall with their eyes ahead: every minute
the Father either waters the plants (in the living room) or walks to the kitchen to talk to the Mother; the
doorbell and the recorder send the Mother down the hall; the pizza sends the Father to the front door."""

from .building import mesh, pickup
from .scene import call, comp, image, label, rect, ref

# ---- what the parents see ----
# The cone starts at the height of the child's chest, so that it judges the direction to the child and not the
# difference in height: a child right under a parent's nose is seen. Neither the floor nor the furniture in
# between hides the child; only walls, the car and doors block the line of sight.
EYES = (0, 0.6, 0.15)
TARGET_MASK = ["Player"]
OBSTRUCTION_MASK = ["Obstruction", "Door"]
DOOR_MASK = ["Door"]
# The Father sees far down the hall when he walks it, the Mother a little less far but wider. The door test
# reaches 1.6 m in front: close enough that they only open the doors they walk through.
FATHER_SIGHT = {"radius": 5.0, "angle": 100.0}
MOTHER_SIGHT = {"radius": 4.5, "angle": 110.0}
DOOR_TEST = {"secondaryRadius": 1.6, "secondaryAngle": 90.0}

FATHER_AT_TV = (-7.5, 0.0, -3.0)
MOTHER_AT_SINK = (6.0, 0.0, 6.7)

# ---- the errands' waypoints (x, z); the navmesh finds the way between them ----
# The legs keep to the middle of the hall (x about -1), well away from the kids' door and the chained garage
# door, which the parents must never open for the child.
LIVING_DOOR_WEST = (-5.2, -3.0)
LIVING_DOOR_EAST = (-2.8, -3.0)
HALL_SOUTH = (-1.0, -5.5)
AT_FRONT_DOOR = (-1.0, -7.2)
HALL_MIDDLE = (-0.8, 1.0)
HALL_NORTH = (0.0, 4.6)
KITCHEN_DOOR_WEST = (0.8, 5.0)
KITCHEN_DOOR_EAST = (3.2, 5.0)
# The last two points of every way back to the sink bring her in from the south, so that she washes facing the
# wall again and the kitchen behind her stays safe.
SINK_APPROACH = [(6.0, 5.6), (MOTHER_AT_SINK[0], MOTHER_AT_SINK[2])]
TV_APPROACH = [(-7.5, -1.4), (FATHER_AT_TV[0], FATHER_AT_TV[2])]

FATHER_PATHS = {
    "tvToPlantsPath": [(-7.5, -1.4), (-8.6, 0.7)],
    "waterPlantsPath": [(-8.6, 1.4), (-9.3, 0.6), (-8.6, 0.7), (-8.6, 1.4)],
    "plantsToTVPath": TV_APPROACH,
    "tvToPizzaPath": [LIVING_DOOR_WEST, LIVING_DOOR_EAST, HALL_SOUTH, AT_FRONT_DOOR],
    "pizzaToTVPath": [HALL_SOUTH, LIVING_DOOR_EAST, LIVING_DOOR_WEST] + TV_APPROACH,
    # He stops a step and a half from her, between the kitchen door and the sink.
    "tvToWifePath": [LIVING_DOOR_WEST, LIVING_DOOR_EAST, HALL_MIDDLE, HALL_NORTH, KITCHEN_DOOR_WEST,
                     KITCHEN_DOOR_EAST, (4.5, 6.0)],
    "wifeToTVPath": [KITCHEN_DOOR_EAST, KITCHEN_DOOR_WEST, HALL_NORTH, HALL_MIDDLE, LIVING_DOOR_EAST,
                     LIVING_DOOR_WEST] + TV_APPROACH,
}
MOTHER_PATHS = {
    "kitchenToDoorbellPath": [KITCHEN_DOOR_EAST, KITCHEN_DOOR_WEST, HALL_NORTH, HALL_MIDDLE, HALL_SOUTH,
                              AT_FRONT_DOOR],
    "doorbellToKitchenPath": [HALL_SOUTH, HALL_MIDDLE, HALL_NORTH, KITCHEN_DOOR_WEST, KITCHEN_DOOR_EAST]
    + SINK_APPROACH,
    # Every tenth bell she goes out of the back door into the garden and calls for the child there.
    "kitchenToOutsidePath": [(8.0, 5.0), (11.6, 5.0), (13.0, 2.0)],
    "outsideToKitchenPath": [(11.6, 5.0), (8.0, 5.0)] + SINK_APPROACH,
    # She stands north of the sofa, by the Father's side.
    "kitchenToFatherPath": [KITCHEN_DOOR_EAST, KITCHEN_DOOR_WEST, HALL_NORTH, HALL_MIDDLE, LIVING_DOOR_EAST,
                            LIVING_DOOR_WEST, (-6.6, -1.2)],
    "fatherToKitchenPath": [LIVING_DOOR_WEST, LIVING_DOOR_EAST, HALL_MIDDLE, HALL_NORTH, KITCHEN_DOOR_WEST,
                            KITCHEN_DOOR_EAST] + SINK_APPROACH,
}

# ---- the chores ----
CAR_WASH = (6.0, 0.0, -10.0)  # the dirty car stands across the front yard, its west side to the child
CAR_WASH_PLAYER = ((3.4, 0.0, -10.0), (0, 90, 0))
TRASH_PLAYER = ((12.0, 0.0, 0.0), (0, 90, 0))
TRASH_BIN = (17.6, 0.0, 0.6)
# Five pieces between the back door and the hedge, each a few steps from the last.
TRASH_PIECES = [(13.4, -0.6), (14.6, 0.9), (15.8, -1.0), (14.2, -2.4), (16.4, 1.6)]
FATHER_COLOR = [0.25, 0.4, 0.75, 1]
MOTHER_COLOR = [0.85, 0.4, 0.6, 1]


def paths(s, parent, table):
    """One object per path, its waypoints as children in order."""
    out = {}
    for name, points in table.items():
        path = s.obj(name, parent)
        for i, (x, z) in enumerate(points):
            s.obj(f"{name}_{i}", path, pos=(x, 0.0, z))
        out[name] = path
    return out


SKIN = [0.95, 0.78, 0.62, 1]
EYE = [0.1, 0.1, 0.12, 1]


def face(s, body, layer="Parent"):
    """A nose and two eyes on the front (+Z) of a capsule body, so that a player sees which way a person faces.
    Placed in the body's own space (the unit capsule: 2 high, 1 wide), so they follow its scale and its poses."""
    s.obj("Nose", body, pos=(0, 0.6, 0.5), scale=(0.15, 0.1, 0.22), layer=layer, comps=[mesh("Box", SKIN)])
    for side, x in (("Left", -0.16), ("Right", 0.16)):
        s.obj(side + "Eye", body, pos=(x, 0.74, 0.42), scale=(0.1, 0.07, 0.1), layer=layer,
              comps=[mesh("Box", EYE)])


def drop_faces(s):
    """Once the figures are dressed in models (which have faces), the boxes of `face` go."""
    stack = list(s.objects)
    while stack:
        o = stack.pop()
        children = o.get("children", [])
        if o["name"] == "Body" and any(c["name"] == "Model" for c in children):
            o["children"] = [c for c in children if c["name"] not in ("Nose", "LeftEye", "RightEye")]
        stack.extend(o.get("children", []))


def figure(s, parent, name, pos, rot, color, height=0.9, active=True):
    """A person: the object stays where the agent puts it, the visible model is the child "Body" (the animators
    move that)."""
    o = s.obj(name, parent, pos=pos, rot=rot, active=active)
    body = s.obj("Body", o, pos=(0, height, 0), scale=(0.8 * height / 0.9, height, 0.8 * height / 0.9),
                 layer="Parent", comps=[mesh("Capsule", color)])
    face(s, body)
    return o


# A dark rim round the parents' labels and arrows, so they read on the pale walls and the bright sky alike.
LABEL_OUTLINE = {"outlineColor": [0.04, 0.04, 0.07, 0.9]}


def status_label(s, parent, text_value, color):
    # Above the head, big enough to read across a room.
    label = s.obj("StatusLabel", parent, pos=(0, 2.25, 0), comps=[comp("Label", text=text_value, size=0.22,
                                                                       color=color, billboard=True,
                                                                       **LABEL_OUTLINE, outlineWidth=0.018)])
    return label


def label_sight(s, hud, state, who, color, alert):
    """The status label is shown only while the camera could see it, and rests while the parent's "!" says he
    is coming; an arrow at the screen's edge, on a dark plate so it reads on any background, points to the
    parent when he is out of view but near."""
    arrow = s.obj(who + "EdgeArrow", hud["root"], active=False, before=hud["howTo"], comps=[
        rect((0, 0), (170, 40)), image([0.05, 0.06, 0.1, 0.8], raycast=False)])
    arrow_text = label(s, arrow, who + "EdgeArrowText", who, 24, box=(166, 38), color=color)
    arrow_text["components"][-1]["fields"].update(LABEL_OUTLINE, outlineWidth=2.0)
    s.add(state, comp("StatusLabelSight", obstructionMask=OBSTRUCTION_MASK, edgeArrow=ref(arrow),
                      edgeArrowText=ref(arrow_text, "Text"), who=who, arrowRange=14.0, edgeMargin=96.0,
                      restWhileShown=ref(alert)))


def view_cone(s, parent, sight, player, is_mother, handler_field, handler):
    eyes = s.obj("Eyes", parent, pos=EYES, comps=[comp(
        "FieldOfView", isMother=is_mother, **sight, **DOOR_TEST, playerRef=ref(player), targetMask=TARGET_MASK,
        obstructionMask=OBSTRUCTION_MASK, secondaryTargetMask=DOOR_MASK, **{handler_field: handler})])
    # What the cone covers, drawn on the floor in play: yellow, red while the parent chases.
    s.obj("ViewCone", parent, comps=[comp("MeshFilter", color=[1, 0.9, 0.3, 0.5]),
                                     comp("ViewCone", fieldOfView=ref(eyes, "FieldOfView"))])
    return eyes


def alert_mark(s, parent, who):
    """The moment of being seen: a red "!" over the head, a line saying who is coming and the alert sting
    (played each time the mark is shown). The handler shows it for the chase and the catch."""
    mark = s.obj("AlertMark", parent, pos=(0, 2.25, 0), active=False,
                 comps=[comp("AudioSource", clip="Alert", playOnAwake=True, loop=False, volume=1.0)])
    # Like the status line, the mark shows only where the camera could see the parent and comes down over him
    # when it would rise into the message line or the hint arrows under it; the "!" keeps above the words.
    # (Their sight is judged at the parent's chest: 1.05 m below the mark.)
    s.obj("AlertSign", mark, pos=(0, 0.5, 0), comps=[
        comp("Label", text="!", size=0.7, color=[1, 0.15, 0.1, 1], billboard=True),
        comp("StatusLabelSight", obstructionMask=OBSTRUCTION_MASK, who=who, topMargin=140.0, bodyHeight=-1.05)])
    s.obj("AlertText", mark, comps=[
        comp("Label", text=who + " saw you: run!", size=0.22, color=[1, 0.35, 0.3, 1], billboard=True),
        comp("StatusLabelSight", obstructionMask=OBSTRUCTION_MASK, who=who, topMargin=230.0, bodyHeight=-1.05)])
    return mark


# The parents stop a quarter metre short of a waypoint: they stand at the mark without treading on the furniture
# beside it, and the errands' timings (which the playthroughs wait out) are set with it.
ARRIVE = 0.25


def agent_comps():
    # Walking pace 1 m/s (the handlers set the speed); they turn quickly so that the eyes follow the way.
    return [comp("NavMeshAgent", speed=1.0, angularSpeed=360, acceleration=8, stoppingDistance=ARRIVE),
            comp("WaypointPathFollower", waypointReachDistance=0.5)]


def place(ctx):
    s, h, hud, player = ctx.s, ctx.h, ctx.hud, ctx.player
    people = s.obj("People")

    # ---- the doorbell by the front door: it rings, sends the Mother and completes its hint ----
    assert ctx.hint_index["doorbell"] == 2 and ctx.hint_index["dogs"] == 6, \
        "Doorbell and DogHandler complete hints 2 and 6; the hint list moved"
    doorbell = h.box("Doorbell", None, (0.0, 1.4, -7.85), (0.2, 0.2, 0.08), [0.9, 0.9, 0.2, 1], "Interactable",
                     static=False, grip=(2, 2, 1))
    s.add(doorbell, comp("Doorbell"),
          comp("SimpleInteractableObj", interactEvent=[call(doorbell, "Doorbell", "DoorbellSound")]))

    # ---- the kitchen: the dog food by the sink and the phone that orders the pizza ----
    pickup(s, h, "DogFood", (8.1, 1.05, 7.5), [0.7, 0.5, 0.2, 1])
    phone = h.box("Phone", None, (2.15, 1.3, 3.0), (0.08, 0.3, 0.2), [0.9, 0.3, 0.3, 1], "Interactable",
                  static=False, grip=(1, 1.5, 2))
    # Ordering a pizza on the kitchen phone starts the countdown that sends the Father to the front door.
    s.add(phone, comp("SimpleInteractableObj", interactEvent=[call(hud["root"], "UIHandler", "StartPizzaTimer")]))

    # ---- the garden: the dogs by their kennel near the gate ----
    h.box("DogKennel", None, (18.6, 0.6, -10.2), (1.4, 1.2, 1.4), [0.6, 0.3, 0.2, 1], "Furniture")
    # The dogs' volume covers the last steps to the gate, so nobody leaves without passing them: without dog food
    # the Father comes running from wherever he is.
    dogs = s.obj("Dogs", h.root_props, pos=(17.2, 0, -10.0), layer="Trigger")
    dog_body = s.obj("Body", dogs)
    s.obj("Dog1", dog_body, pos=(-0.3, 0.35, -0.3), scale=(0.4, 0.5, 0.9), layer="Dog",
          comps=[mesh("Box", [0.55, 0.4, 0.25, 1]), comp("BoxCollider")])
    s.obj("Dog2", dog_body, pos=(0.4, 0.35, 0.4), scale=(0.4, 0.5, 0.9), layer="Dog",
          comps=[mesh("Box", [0.3, 0.25, 0.2, 1]), comp("BoxCollider")])
    bowl = s.obj("DogFoodBowl", dogs, pos=(-1.0, 0.05, -0.6), scale=(0.4, 0.05, 0.4), active=False,
                 comps=[mesh("Cylinder", [0.8, 0.6, 0.3, 1])])
    s.add(dogs, comp("BoxCollider", isTrigger=True, size=[4.6, 2.0, 3.6], center=[-1.0, 1.0, -0.2]),
          comp("Animator", runtimeAnimatorController="Dogs"), comp("DogHandler", dogfood=ref(bowl)))

    # ---- the Father at the TV ----
    father = s.obj("Father", people, pos=FATHER_AT_TV, rot=(0, -90, 0))
    face(s, s.obj("Body", father, pos=(0, 0.9, 0), scale=(0.8, 0.9, 0.8), layer="Parent",
                  comps=[mesh("Capsule", FATHER_COLOR)]))
    father_state = status_label(s, father, "Father is Watching TV", [0.75, 0.85, 1, 1])
    father_alert = alert_mark(s, father, "Father")
    # The watering can swings in his hand, shown only while he waters.
    water_can = s.obj("WaterCan", father, pos=(0.4, 0.6, 0.3), scale=(0.25, 0.25, 0.35), active=False,
                      comps=[mesh("Cylinder", [0.3, 0.65, 0.35, 1])])
    father_paths = paths(s, s.obj("FatherPaths", people), FATHER_PATHS)
    # The delivery person waits on the porch; the wallet lies on the sofa's arm once the pizza is paid.
    pizza_boy = figure(s, people, "PizzaBoy", (-1.0, 0, -9.7), (0, 0, 0), [0.95, 0.75, 0.2, 1], height=0.85,
                       active=False)
    wallet = s.obj("Wallet", people, pos=(-6.6, 0.85, -3.9), scale=(0.2, 0.05, 0.12), active=False,
                   comps=[mesh("Box", [0.35, 0.2, 0.1, 1])])
    tv = s.find("TV")

    # ---- the Mother at the sink ----
    mother = s.obj("Mother", people, pos=MOTHER_AT_SINK, rot=(0, 0, 0))
    face(s, s.obj("Body", mother, pos=(0, 0.85, 0), scale=(0.7, 0.85, 0.7), layer="Parent",
                  comps=[mesh("Capsule", MOTHER_COLOR)]))
    mother_state = status_label(s, mother, "Mother is Washing Dishes", [1, 0.8, 0.9, 1])
    mother_alert = alert_mark(s, mother, "Mother")
    mother_paths = paths(s, s.obj("MotherPaths", people), MOTHER_PATHS)

    punisher = s.obj("PunishmentHandler", people)

    s.add(father, *agent_comps(), comp("Animator", runtimeAnimatorController="Father"))
    s.add(father, comp(
        "FatherHandler", State=ref(father_state, "Label"), alertMark=ref(father_alert),
        punishmentHandler=ref(punisher, "PunishmentHandler"),
        agent=ref(father, "NavMeshAgent"), agentAnimator=ref(father, "Animator"),
        myNavMove=ref(father, "WaypointPathFollower"), playerTransform=ref(player), catchDistance=2.0,
        animationPlayInterval=5.0, waterCan=ref(water_can), pizzaBoy=ref(pizza_boy), wallet=ref(wallet),
        tv=ref(tv), errandCue=ref(hud["errandCue"]), errandCueText=ref(hud["errandCueText"], "Text"),
        **{name: ref(p) for name, p in father_paths.items()}))
    label_sight(s, hud, father_state, "Father", [0.75, 0.85, 1, 1], father_alert)
    view_cone(s, father, FATHER_SIGHT, player, False, "fatherHandler", ref(father, "FatherHandler"))

    s.add(mother, *agent_comps(), comp("Animator", runtimeAnimatorController="Mother"))
    s.add(mother, comp(
        "MotherHandler", State=ref(mother_state, "Label"), alertMark=ref(mother_alert),
        punishmentHandler=ref(punisher, "PunishmentHandler"),
        playerTransform=ref(player), agent=ref(mother, "NavMeshAgent"), agentAnimator=ref(mother, "Animator"),
        myNavMove=ref(mother, "WaypointPathFollower"), catchDistance=2.0,
        **{name: ref(p) for name, p in mother_paths.items()}))
    label_sight(s, hud, mother_state, "Mother", [1, 0.8, 0.9, 1], mother_alert)
    view_cone(s, mother, MOTHER_SIGHT, player, True, "motherHandler", ref(mother, "MotherHandler"))

    # ---- the car wash: the family car stands dirty in the front yard ----
    wash_car = s.obj("WashCar", people, pos=CAR_WASH, active=False)
    s.obj("WashCarBody", wash_car, pos=(0, 0.6, 0), scale=(1.7, 0.8, 3.6), layer="Obstruction",
          comps=[mesh("Box", [0.75, 0.15, 0.15, 1]), comp("BoxCollider")])
    s.obj("WashCarTop", wash_car, pos=(0, 1.25, 0.2), scale=(1.5, 0.5, 2.0), layer="Obstruction",
          comps=[mesh("Box", [0.6, 0.75, 0.85, 1]), comp("BoxCollider")])
    for name, z in [("WheelFront", 1.2), ("WheelRear", -1.2)]:
        s.obj(name, wash_car, pos=(-0.87, 0.3, z), rot=(0, 0, 90), scale=(0.55, 0.08, 0.55),
              comps=[mesh("Cylinder", [0.1, 0.1, 0.1, 1])])
    s.obj("HeadLight", wash_car, pos=(-0.6, 0.75, 1.81), scale=(0.3, 0.15, 0.04),
          comps=[mesh("Box", [1, 1, 0.8, 1])])
    s.obj("TailLight", wash_car, pos=(-0.6, 0.75, -1.81), scale=(0.3, 0.15, 0.04),
          comps=[mesh("Box", [0.9, 0.1, 0.1, 1])])
    s.obj("SideMirror", wash_car, pos=(-0.95, 1.05, 0.9), scale=(0.12, 0.12, 0.2),
          comps=[mesh("Box", [0.2, 0.2, 0.2, 1])])
    # The mud on the side the child faces: a sheet split into a fine grid (a plane turned to face west), so each
    # vertex keeps its own dirt. Once washed down to the minimum it vanishes and the clean red side shows.
    dirt = s.obj("CarDirt", wash_car, pos=(-0.88, 0.65, 0), rot=(0, 0, 90), scale=(0.8, 1, 3.5), layer="Obstruction",
                 comps=[mesh("Plane", [0.8, 0.6, 0.45, 1]), comp("BoxCollider", size=[1, 0.04, 1])])
    # It starts filthy all over, and at most a tenth of the mud may stay: the child has to sweep the whole side,
    # not chase the last drop into the corners.
    s.add(dirt, comp("CleanableObject", meshFilter=ref(dirt, "MeshFilter"), minimumDirt=0.1, maximumRange=0.5,
                     subdivisions=14))
    # The hose and brush in the child's hands, in front of the camera: the water goes where the player looks.
    mop = s.obj("Mop", ctx.camera, pos=(0.35, -0.45, 1.3), active=False,
                comps=[comp("Animator", runtimeAnimatorController="Mop", speed=0),
                       comp("AudioSource", clip="Spray", loop=True, playOnAwake=False, volume=0.6)])
    s.obj("MopHandle", mop, pos=(0, 0, 0.2), rot=(90, 0, 0), scale=(0.05, 0.3, 0.05),
          comps=[mesh("Cylinder", [0.9, 0.8, 0.3, 1])])
    # The nozzle points up and in a little, so that the water meets the centre dot about two metres in front of
    # the child.
    spray = s.obj("WaterSpray", mop, pos=(0, 0, 0.55), rot=(-11, -9, 0), comps=[comp(
        "ParticleSystem", looping=True, playOnAwake=False, startLifetime=0.7, startSpeed=7.0,
        gravityModifier=0.1, maxParticles=300, rateOverTime=150, startSize=0.05, startColor=[0.75, 0.88, 1, 0.8],
        shape={"enabled": True, "angle": 6, "radius": 0.03},
        collision={"enabled": True, "collidesWith": ["Obstruction", "Ground", "Door"], "lifetimeLoss": 1,
                   "sendCollisionMessages": True})])
    s.add(spray, comp("ParticleCollision", particleSystem=ref(spray, "ParticleSystem")))
    # The spray switch on the HUD, above the stealth button and left of the hand button, under the right thumb;
    # the panels stay on top of it.
    wash_btn = s.obj("WashBtn", hud["root"], active=False, before=hud["pausePanel"], comps=[
        comp("RectTransform", anchorMin=[1, 0], anchorMax=[1, 0], sizeDelta=[140, 140],
             anchoredPosition=[-300, 300]),
        comp("Image", color=[0.25, 0.6, 0.95, 0.95], sprite="Circle")])
    s.obj("WashLabel", wash_btn, comps=[comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                                        comp("Text", text="Spray", fontSize=30, color=[1, 1, 1, 1],
                                             alignment="MiddleCenter", raycastTarget=False)])
    s.add(wash_btn, comp("Button", onClick=[call(wash_btn, "WaterSprayBtn", "SprayOnOff")]),
          comp("WaterSprayBtn", mopAnimator=ref(mop, "Animator"), mop=ref(mop),
               waterParticles=[ref(spray, "ParticleSystem")], audioSource=ref(mop, "AudioSource")))

    # ---- the garden trash: pieces between the back door and the hedge, and the bin ----
    bin_ = s.obj("TrashCan", people, pos=TRASH_BIN, active=False)
    s.obj("TrashCanBody", bin_, pos=(0, 0.45, 0), scale=(0.7, 0.9, 0.7), layer="Furniture",
          comps=[mesh("Cylinder", [0.3, 0.35, 0.3, 1]), comp("BoxCollider")])
    trash = s.obj("Trash", people, active=False)
    pieces = []
    for i, (x, z) in enumerate(TRASH_PIECES):
        piece = s.obj(f"TrashPiece{i + 1}", trash, pos=(x, 0.1, z), rot=(0, 25 * i, 0), scale=(0.3, 0.2, 0.25),
                      layer="Interactable",
                      comps=[mesh("Box", [0.85, 0.85, 0.75, 1] if i % 2 else [0.4, 0.35, 0.3, 1]),
                             comp("BoxCollider", size=[3, 4, 3])])  # a forgiving grip for the look ray
        s.add(piece, comp("Trash", MyDustbin=ref(bin_)),
              comp("SimpleInteractableObj", interactEvent=[call(piece, "Trash", "PickMe")]))
        pieces.append(piece)
    trash_handler = s.obj("TrashHandler", people, comps=[comp("TrashHandler",
                                                              trashes=[ref(p, "Trash") for p in pieces])])
    # The chore's progress on the HUD while either chore is out.
    s.add(trash_handler, comp("ChoreProgress", car=ref(dirt, "CleanableObject"),
                              trashHandler=ref(trash_handler, "TrashHandler"), panel=ref(hud["chorePanel"]),
                              label=ref(hud["choreText"], "Text"), fill=ref(hud["choreFill"], "Image")))

    # ---- where the child does the chores, and the parents who watch ----
    car_spot = s.obj("CarWashPlayerPosition", people, pos=CAR_WASH_PLAYER[0], rot=CAR_WASH_PLAYER[1])
    trash_spot = s.obj("TrashPlayerPosition", people, pos=TRASH_PLAYER[0], rot=TRASH_PLAYER[1])
    watchers = {}
    # Each watcher sits down for a moment where the child was brought, then steps up to watch from the side.
    for name, color, start, goal in [
            # Beside the car's far end, in sight at the right of the view but clear of the car's side.
            ("FatherCarWash", FATHER_COLOR, (1.2, 0, -9.4), (4.6, 0, -11.7)),
            ("MotherCarWash", MOTHER_COLOR, (1.2, 0, -10.8), (4.6, 0, -11.7)),
            ("FatherTrash", FATHER_COLOR, (11.0, 0, 3.4), (12.2, 0, 2.2)),
            ("MotherTrash", MOTHER_COLOR, (11.0, 0, 3.4), (12.4, 0, 2.0))]:
        w = figure(s, people, name, start, (0, 135, 0), color, active=False)
        spot = s.obj(name + "Spot", people, pos=goal)
        s.add(w, comp("NavMeshAgent", speed=1.0, angularSpeed=360, stoppingDistance=ARRIVE),
              comp("Animator", runtimeAnimatorController="Walker"),
              comp("NavMeshAgentController", destination=ref(spot), stoppingDistance=ARRIVE))
        watchers[name] = w

    # While the chore lasts the way out is shut and the objectives rest.
    disable = [s.find(n) for n in ("FinishLine", "FinalDestination1", "FinalDestination2", "FinishMarker")]
    disable += [hud["hintPanel"], pizza_boy, wallet]
    s.add(punisher, comp(
        "PunishmentHandler", washBtn=ref(wash_btn), mop=ref(mop), simpleCar=ref(s.find("Car")),
        washCar=ref(wash_car), trash=ref(trash), trashCan=ref(bin_), car=ref(dirt, "CleanableObject"),
        trashHandler=ref(trash_handler, "TrashHandler"),
        motherCarWash=ref(watchers["MotherCarWash"]), motherTrash=ref(watchers["MotherTrash"]),
        fatherCarWash=ref(watchers["FatherCarWash"]), fatherTrash=ref(watchers["FatherTrash"]),
        fatherObj=ref(father), motherObj=ref(mother), carWashPlayerPosition=ref(car_spot),
        trashPlayerPosition=ref(trash_spot), playerTransform=ref(player),
        dogHandlers=[ref(dogs, "DogHandler")], disableThese=[ref(o) for o in disable]))
