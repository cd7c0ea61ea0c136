"""The house's people and what they do: the Father at the TV, the Mother at the sink, their errands (the plants,
the pizza at the front door), the doorbell, the dogs in the garden, the punishment and its chores (the car wash
and the garden trash).

`place(ctx)` is called by make-house.py once the building, the HUD, the child and the camera exist; `ctx` carries
the scene file (`s`), the building (`h`), the HUD objects (`hud`), the doors by name (`doors`), the child
(`player`), the camera (`camera`) and the parent object for stand-ins (`placeholders`)."""

from .building import mesh, pickup
from .scene import call, comp


def place(ctx):
    s, h, hud = ctx.s, ctx.h, ctx.hud
    placeholders = ctx.placeholders

    # The doorbell by the front door. Until the doorbell lands, pressing it only completes its hint (the doorbell
    # will also ring and send the Mother to the door, and complete the hint itself).
    doorbell = h.box("Doorbell", None, (0.0, 1.4, -7.85), (0.2, 0.2, 0.08), [0.9, 0.9, 0.2, 1], "Interactable",
                     static=False, grip=(2, 2, 1))
    s.add(doorbell, comp("SimpleInteractableObj",
                         interactEvent=[call(hud["root"], "HintHandler", "CompleteHint", ctx.hint_index["doorbell"])]))

    # The kitchen: the dog food by the sink and the phone that orders the pizza.
    dogfood = pickup(s, h, "DogFood", (8.1, 1.05, 7.5), [0.7, 0.5, 0.2, 1])
    phone = h.box("Phone", None, (2.15, 1.3, 3.0), (0.08, 0.3, 0.2), [0.9, 0.3, 0.3, 1], "Interactable",
                  static=False, grip=(1, 1.5, 2))
    # Ordering a pizza on the kitchen phone starts the countdown that sends the Father to the front door.
    s.add(phone, comp("SimpleInteractableObj", interactEvent=[call(hud["root"], "UIHandler", "StartPizzaTimer")]))

    # The garden: the dogs by their kennel near the gate.
    h.box("DogKennel", None, (18.6, 0.6, -10.2), (1.4, 1.2, 1.4), [0.6, 0.3, 0.2, 1], "Furniture")
    dogs = s.obj("Dogs", h.root_props)
    h.box("Dog1", dogs, (16.9, 0.35, -10.3), (0.4, 0.5, 0.9), [0.55, 0.4, 0.25, 1], "Dog", static=False)
    h.box("Dog2", dogs, (17.6, 0.35, -9.6), (0.4, 0.5, 0.9), [0.3, 0.25, 0.2, 1], "Dog", static=False)
    s.obj("DogFoodBowl", dogs, pos=(16.2, 0.05, -10.6), scale=(0.4, 0.05, 0.4), active=False,
          comps=[mesh("Cylinder", [0.8, 0.6, 0.3, 1])])

    # The parents' figures stand where their components will take over: the Father on the sofa facing the
    # TV, the Mother at the sink.
    father = s.obj("Father", placeholders, pos=(-7.3, 0, -3.0), rot=(0, -90, 0))
    s.obj("FatherBody", father, pos=(0, 0.9, 0), scale=(0.8, 0.9, 0.8), layer="Parent",
          comps=[mesh("Capsule", [0.25, 0.4, 0.75, 1])])
    mother = s.obj("Mother", placeholders, pos=(6.0, 0, 6.7), rot=(0, 0, 0))
    s.obj("MotherBody", mother, pos=(0, 0.85, 0), scale=(0.7, 0.85, 0.7), layer="Parent",
          comps=[mesh("Capsule", [0.85, 0.4, 0.6, 1])])
    s.obj("FatherPaths", placeholders)
    s.obj("MotherPaths", placeholders)
    s.obj("PizzaBoy", placeholders, pos=(-1.0, 0, -10.0), rot=(0, 0, 0), active=False)
    s.obj("Wallet", placeholders, pos=(-6.6, 0.85, -3.6), active=False)
    s.obj("WaterCan", placeholders, pos=(-9.0, 0, 1.0), active=False)
    s.obj("PunishmentHandler", placeholders)
    s.obj("CarWash", placeholders, pos=(6.0, 0, -10.2), active=False)
    s.obj("CarWashPlayerPosition", placeholders, pos=(3.8, 0, -10.2), rot=(0, 90, 0))
    s.obj("Trash", placeholders, pos=(14.0, 0, 0.0), active=False)
    s.obj("TrashCan", placeholders, pos=(19.0, 0, 8.0))
    s.obj("TrashPlayerPosition", placeholders, pos=(12.5, 0, 0.0), rot=(0, 90, 0))
