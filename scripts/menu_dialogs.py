"""The main menu's dialogs and its developer aid, added to what make-menu.py writes: the settings card, the
not-enough-coins message and the rate dialog slide in from a random screen edge each time they show (2 s) and
the settings card and the rate dialog slide out to a random side before they hide (1.25 s); the blend-shape
lister on the turntable.

make-menu.py calls `place(s, handler, home)` once every panel exists."""

from house.scene import button, call, comp, image, rect

DIM = [0.02, 0.03, 0.07, 0.6]
CARD = [0.1, 0.12, 0.2, 0.97]
GREEN = [0.2, 0.62, 0.32, 1]
GREY = [0.35, 0.37, 0.45, 1]
GOLD = [1, 0.82, 0.25, 1]
SLIDE_OUT = 1.25  # DialogAnimation's slide-out


def component(o, type_name):
    return next(c for c in o["components"] if c["type"] == type_name)


def on_click(o):
    return component(o, "Button")["fields"]["onClick"]


def show(o, shown):
    return call(o, "SceneObject", "SetActive", shown)


def closer(s, parent, name, calls):
    """An object that, once shown, waits for the slide-out and then makes `calls` (as it hides itself again)."""
    o = s.obj(name, parent, active=False, comps=[comp("DisableMe", destroy=False, time=SLIDE_OUT)])
    s.add(o, comp("CustomEvents", OnDisableEvent=calls))
    return o


def place(s, handler, home):
    canvas = s.find("MenuCanvas")

    # ---- settings: the card slides; closing it waits for the slide-out before the panel goes ----
    card = s.find("SettingsCard")
    s.add(card, comp("DialogAnimation"))
    settings_closer = closer(s, handler, "SettingsCloser", [call(handler, "MainMenuUIHandler", "CloseSettings")])
    close = on_click(s.find("CloseSettingsBtn"))
    close[:] = [c for c in close if c.get("method") != "CloseSettings"]
    close[1:1] = [call(card, "DialogAnimation", "exitAnimation"), show(settings_closer, True)]
    # The slide-out hid the card: opening the settings again shows it, and it slides in afresh.
    on_click(s.find("SettingsBtn")).append(show(card, True))

    # ---- not enough coins: the message slides in, then stays two seconds before it fades ----
    bar = s.find("NotEnoughCoinsBar")
    s.add(bar, comp("DialogAnimation"))
    component(bar, "HideAfterSeconds")["fields"]["seconds"] = 4

    # ---- rate: "Rate us" asks first ----
    rate = s.obj("RateDialog", canvas, active=False, comps=[rect((0.5, 0.5), (560, 300)), image(CARD),
                                                             comp("DialogAnimation")])
    s.obj("RateTitle", rate, comps=[rect((0.5, 1), (520, 60), (0, -50)),
                                    comp("Text", text="Enjoying Sneakout?", fontSize=40, color=GOLD,
                                         alignment="MiddleCenter", raycastTarget=False)])
    s.obj("RateText", rate, comps=[rect((0.5, 0.5), (520, 60), (0, 20)),
                                   comp("Text", text="A few stars in the store help us a lot.", fontSize=26,
                                        color=[1, 1, 1, 1], alignment="MiddleCenter", raycastTarget=False)])
    button(s, rate, "RateNowBtn", "Rate now", (0.5, 0), (220, 64), (-125, 60), [
        call(handler, "MainMenuUIHandler", "openrateus"), call(rate, "DialogAnimation", "exitAnimation")],
        color=GREEN)
    button(s, rate, "RateLaterBtn", "Later", (0.5, 0), (220, 64), (125, 60), [
        call(rate, "DialogAnimation", "exitAnimation")], color=GREY)
    rate_btn = on_click(s.find("RateBtn"))
    rate_btn[:] = [c for c in rate_btn if c.get("method") != "openrateus"] + [show(rate, True)]

    # ---- developer aid: lists the figures' blend shapes in the log once switched on (the developer overlay's
    # inspector: select "Turntable", tick its Test) ----
    s.add(s.find("Turntable"), comp("Test", enabled=False))
