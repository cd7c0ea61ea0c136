/*
 * Checks how presses, moves and releases find a control and become clicks, drags and hover
 * answers. Most tests hand events straight to the event system under a pointer id, and each id is
 * followed separately. A hit goes to the control drawn last at that point, which is why the order
 * in which the tests create their boxes matters. The last tests come in from further out: touches
 * and keys from the input module, which the tests follow with a world step, and the type registry
 * that finds components by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/content/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDriver.h"

namespace {
using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

class EventSystemTest : public UiTest {};

// Notes every pointer event it gets.
class DragRecorder : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  SNEAK_COMPONENT(DragRecorder)
 public:
  std::vector<std::string> log;
  // Sum of the deltas handed to OnDrag. Movement made before the drag began is not in it.
  Vec2 dragged{0, 0};
  void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
  void OnBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
  void OnDrag(const PointerEventData& d) override {
    log.push_back("drag");
    dragged += d.delta;
  }
  void OnEndDrag(const PointerEventData&) override { log.push_back("end"); }
};

TEST_F(EventSystemTest, RewiredButtonKeepsSceneListeners) {
  Button& b = ButtonAt("Hand", {0, 0}, {100, 100});
  std::vector<std::string> calls;
  b.onClick.AddPersistentListener([&] { calls.push_back("scene"); });
  b.onClick.AddListener([&] { calls.push_back("old"); });
  // This drops only what AddListener added. The persistent listener stays and still runs ahead of
  // the new one.
  b.onClick.RemoveAllListeners();
  b.onClick.AddListener([&] { calls.push_back("new"); });
  Tap({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "new"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameControl) {
  int a = 0, b = 0;
  ButtonAt("A", {0, 0}, {100, 100}).onClick.AddListener([&] { ++a; });
  ButtonAt("B", {200, 0}, {100, 100}).onClick.AddListener([&] { ++b; });

  // Two pointer ids are used so that one unfinished press cannot affect the other. Neither a
  // release on B nor one on empty space may click A.
  events().PointerDown(0, {50, 50});
  events().PointerUp(0, {250, 50});  // released on the other button
  events().PointerDown(1, {50, 50});
  events().PointerUp(1, {600, 600});  // released on nothing
  EXPECT_EQ(a + b, 0);

  events().PointerDown(0, {50, 50});
  events().PointerMove(0, {58, 50});  // a shaky tap, under the drag threshold
  events().PointerUp(0, {58, 50});
  EXPECT_EQ(a, 1);

  events().PointerDown(0, {50, 50});
  events().PointerMove(0, {250, 50});  // slides off and back
  // Only the control under the release counts, not the exact point or the path between. Passing
  // over B leaves b at 0.
  events().PointerUp(0, {60, 60});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST_F(EventSystemTest, LastDrawnControlTakesTheHit) {
  int under = 0, over = 0, child = 0;
  SceneObject& panel = Box("Panel", {0, 0}, {300, 300});
  panel.AddComponent<Button>().onClick.AddListener([&] { ++under; });
  ButtonAt("Inner", {10, 10}, {50, 50}, &panel).onClick.AddListener([&] { ++child; });
  ButtonAt("Over", {100, 100}, {100, 100}).onClick.AddListener([&] { ++over; });

  // Each tap may raise just one counter, so three taps at three points must leave all three at 1.
  Tap({150, 150});  // Over is drawn after the panel
  Tap({20, 20});    // the child is drawn after its parent
  Tap({250, 250});  // only the panel
  EXPECT_EQ(over, 1);
  EXPECT_EQ(child, 1);
  EXPECT_EQ(under, 1);

  // A label that takes no hits lets the pointer through; a second canvas with a higher order is on top.
  Box("Label", {100, 100}, {100, 100}).GetComponent<Image>()->raycastTarget = false;
  Tap({150, 150});
  EXPECT_EQ(over, 2);
  SceneObject& top = w->CreateObject("TopCanvas");
  top.AddComponent<Canvas>().sortingOrder = 5;
  // Cover fills the screen and has no listener, so it swallows the tap and over stays at 2.
  // Raising the first canvas to order 1 changes nothing, since 5 is still higher.
  ButtonAt("Cover", {0, 0}, {1280, 720}, &top);
  canvas.GetComponent<Canvas>()->sortingOrder = 1;
  Tap({150, 150});
  EXPECT_EQ(over, 2);
}

TEST_F(EventSystemTest, CanvasGroupBlocksAndStopsInteraction) {
  int below = 0, inside = 0;
  ButtonAt("Below", {0, 0}, {200, 200}).onClick.AddListener([&] { ++below; });
  SceneObject& overlay = Box("Overlay", {0, 0}, {200, 200});
  // With the overlay's own image out of the way, Inside is the only thing in the group that can
  // catch a tap.
  overlay.GetComponent<Image>()->raycastTarget = false;
  auto& group = overlay.AddComponent<CanvasGroup>();
  ButtonAt("Inside", {0, 0}, {100, 100}, &overlay).onClick.AddListener([&] { ++inside; });

  // Not interactable and not blocking are different: here the tap is still used up by Inside, so
  // Below does not get it either.
  group.interactable = false;  // still catches the tap, but its button ignores it
  Tap({50, 50});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(below, 0);

  group.blocksRaycasts = false;  // now taps fall through to what is below
  Tap({50, 50});
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(below, 1);

  group.interactable = group.blocksRaycasts = true;
  Tap({50, 50});
  EXPECT_EQ(inside, 1);
  // An inactive overlay takes no part in hit testing, so the tap reaches Below and raises its
  // count from 1 to 2.
  overlay.SetActive(false);
  Tap({50, 50});
  EXPECT_EQ(below, 2);
}

TEST_F(EventSystemTest, PointerOverControlForMouseAndTouches) {
  Box("Panel", {0, 0}, {100, 100});
  events().PointerMove(kMousePointerId, {50, 50});
  // Without an argument the question is about the mouse pointer. Touches have to be asked for by
  // their id.
  EXPECT_TRUE(events().IsPointerOverGameObject());
  events().PointerMove(kMousePointerId, {500, 500});
  EXPECT_FALSE(events().IsPointerOverGameObject());

  // An id that has not been pressed yet counts as over nothing.
  EXPECT_FALSE(events().IsPointerOverGameObject(3));
  events().PointerDown(3, {20, 20});
  EXPECT_TRUE(events().IsPointerOverGameObject(3));
  events().PointerUp(3, {20, 20});
  w.Step();  // the frame that sees the release still knows where the finger was
  EXPECT_TRUE(events().IsPointerOverGameObject(3));
  // The position of a lifted finger is kept for one step only, so code that runs in the release
  // frame can still ask about it.
  w.Step();
  EXPECT_FALSE(events().IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, DragsReportTheirMovement) {
  auto& rec = Box("Area", {0, 0}, {400, 400}).AddComponent<DragRecorder>();
  events().PointerDown(0, {100, 100});
  events().PointerMove(0, {105, 100});  // under the threshold: no drag yet
  // This move crosses the threshold and causes both "begin" and the first "drag". Its delta is
  // (25, 10), counted from the previous event at x = 105 and not from the press at 100.
  events().PointerMove(0, {130, 110});
  events().PointerMove(0, {140, 90});
  events().PointerUp(0, {140, 90});
  // The release is reported before the end of the drag. Handlers that clean up in OnEndDrag run
  // after OnPointerUp.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
  // The two deltas are (25, 10) and (10, -20), which add up to (35, -10).
  EXPECT_EQ(rec.dragged, Vec2(35, -10));  // the movement after the first event that crossed the threshold
}

TEST_F(EventSystemTest, DriverClicksByNameOnlyWhenReachable) {
  int clicks = 0;
  ButtonAt("PauseButton", {0, 0}, {100, 100}).onClick.AddListener([&] { ++clicks; });
  SceneObject& label = CreateUiObject(canvas, "CoinLabel");
  label.AddComponent<Text>().SetText("120");
  EXPECT_TRUE(Click(w.world(), "PauseButton"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ReadText(w.world(), "CoinLabel"), "120");

  // Cover is created later and its image takes hits, so it hides the button from the pointer.
  // Click then returns false and runs no listener, the same answer as for a name that does not
  // exist.
  Box("Cover", {0, 0}, {300, 300});
  EXPECT_FALSE(Click(w.world(), "PauseButton"));
  EXPECT_FALSE(Click(w.world(), "NoSuchButton"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonAndCodePress) {
  int clicks = 0;
  Button& b = ButtonAt("B", {0, 0}, {100, 100});
  b.onClick.AddListener([&] { ++clicks; });
  b.interactable = false;
  Tap({50, 50});
  // A press from code obeys the interactable flag just as a tap does, so neither of the two may
  // count.
  b.Press();
  EXPECT_EQ(clicks, 0);
  b.interactable = true;
  b.Press();
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {
using namespace engine;
using namespace engine::ui;

class InputBridgeTest : public uitest::UiTest {};

TEST_F(InputBridgeTest, TouchesAndKeysFromTheInputModuleReachTheUi) {
  int clicks = 0;
  ButtonAt("Ok", {0, 0}, {100, 100}).onClick.AddListener([&] { ++clicks; });
  InputSystem& input = InputSystem::Of(w.world());
  input.TouchBegin(4, {50, 50});
  // Stepping between the touch and its release puts them in separate frames, as a real tap would
  // be.
  w.Step();
  input.TouchEnd(4, {50, 50});
  w.Step();
  EXPECT_EQ(clicks, 1);

  input.MouseMove({60, 60});
  w.Step();
  EXPECT_TRUE(events().IsPointerOverGameObject());

  auto& field = Box("Password", {200, 0}, {300, 60}).AddComponent<InputField>();
  field.ActivateInputField();
  input.PressKey(KeyCode::LeftShift);
  input.PressKey(KeyCode::M);
  w.Step();
  // Shift is held for the M, which gives a capital, and let go before Alpha4, which therefore
  // types a plain 4. Return ends the edit and adds no character to the text.
  input.ReleaseKey(KeyCode::LeftShift);
  input.PressKey(KeyCode::Alpha4);
  input.PressKey(KeyCode::Return);
  w.Step();
  EXPECT_EQ(field.text(), "M4");
  EXPECT_FALSE(field.isFocused());
}

TEST(UiReflectionTest, ComponentsOfferTheirSceneFields) {
  auto& registry = content::TypeRegistry::Global();
  const content::TypeInfo* button = registry.Find("Button");
  // The lines below dereference the pointer, so a missing type has to stop the test here.
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->FindField("onClick"), nullptr);
  EXPECT_NE(button->FindField("interactable"), nullptr);  // from Selectable
  EXPECT_NE(button->FindMethod("Press"), nullptr);
  // These types are looked up by the names scene files use. The name is streamed into the message
  // so that a failure says which type is missing.
  for (const char* type : {"Canvas", "RectTransform", "Image", "Text", "Slider", "InputField", "CanvasGroup",
                           "TouchControlGroup", "TouchJoystick", "TouchLookArea", "TouchButton"}) {
    EXPECT_NE(registry.Find(type), nullptr) << type;
  }
  EXPECT_NE(registry.Find("InputField")->FindField("onEndEdit"), nullptr);
  EXPECT_NE(registry.Find("Image")->FindField("color"), nullptr);  // from Graphic
}

}  // namespace
