/*
 * Tests the four-digit padlock through both ways of entering a combination: typing into a field
 * and turning four wheels. The fixture builds the player's camera, the notepad and a hidden
 * close-up view, and wakes the lock last, so that its start finds everything and draws the
 * combination. Tests then call OpenView, and feed taps or typed text through the input system or
 * call Spin directly. Both ways end in the same controller, which plays the opening animation,
 * waits kOpenSeconds and fires the unlock event once. The unlocks counter records that event for
 * the tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "PuzzleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDriver.h"
#include "game/puzzles/NotepadHandler.h"
#include "game/puzzles/OpenLock.h"
#include "game/puzzles/PadlockController.h"
#include "game/puzzles/PadlockItemController.h"
#include "game/puzzles/SpinnerScript.h"

namespace {
using namespace engine;
using PadlockSystem::PadlockController;
using PadlockSystem::SpinnerScript;

// Builds the smallest controller the lock needs: a resting state, which is the default, and the
// LockOpen state that the typing test looks for. A parse failure is reported with the reader's own
// text, but the null result is still returned.
std::shared_ptr<AnimatorController> PadlockAnimator() {
  AssetReader reader("Padlock.json");
  auto controller = AnimatorController::Parse(content::Json::parse(
                                                  R"({"layers": [{"name": "Base Layer", "defaultState": "Locked",
                          "states": [{"name": "Locked"}, {"name": "LockOpen"}]}]})"),
                                              "Padlock", reader);
  EXPECT_TRUE(controller) << reader.ErrorText();
  return controller;
}

// The kids' room padlock: the player's camera looking away, the notepad, and the close-up view with its own
// camera, the padlock model with its animator and four wheels, and the typed entry.
struct PadlockFixture : sneak::test::PuzzleFixture {
  void SetUp() override {
    PuzzleFixture::SetUp();
    SceneObject& eye = w->CreateObject("PlayerCamera");
    eye.SetTag(Camera::kMainCameraTag);
    // Tilted and turned on purpose: the view test expects these angles to be zero once the padlock
    // is shown, which would prove nothing if they started at zero.
    eye.transform().SetLocalEulerAngles({20, 70, 0});
    mainCamera = &eye.AddComponent<Camera>();

    SceneObject& notepadObject = UiChild(*canvas, "Notepad");
    notepad = &notepadObject.AddComponent<NotepadHandler>();
    notepad->noteTxt = &notepadObject.AddComponent<ui::Text>();
    // Hidden from the start, yet the lock must still be able to write the combination into its
    // text.
    notepadObject.SetActive(false);

    view = &w->CreateObject("PadlockView");
    view->SetActive(false);
    // Far from the objects near the origin, so the close-up camera has only the padlock in front
    // of it.
    view->transform().SetPosition({100, 0, 0});
    SceneObject& closeUpObject = view->CreateChild("CloseUpCamera");
    closeUpObject.transform().SetLocalPosition({0, 0, -2});
    closeUp = &closeUpObject.AddComponent<Camera>();
    // Puts the close-up ahead of the player's camera when both are active; Camera::Rendering is
    // checked for this.
    closeUp->depth = 10;
    SceneObject& model = view->CreateChild("PadlockModel");
    anim = &model.AddComponent<Animator>();
    anim->SetController(PadlockAnimator());

    SceneObject& lockObject = w->CreateObject("Padlock");
    lockObject.SetActive(false);  // fields first, then it wakes, as a scene file does it
    lock = &lockObject.AddComponent<PadlockController>();
    lock->notepad = notepad;
    lock->cameraPadlock = view;
    // Counts instead of setting a flag, so that a second firing shows up as 2.
    lock->unlock.AddListener([this] { ++unlocks; });

    for (int i = 0; i < 4; ++i) {
      SceneObject& wheelObject = model.CreateChild("Wheel" + std::to_string(i + 1));
      // Centres at -0.45, -0.15, 0.15 and 0.45 with colliders 0.2 wide leave gaps of 0.1, so a tap
      // on the middle of one wheel cannot touch its neighbour.
      wheelObject.transform().SetLocalPosition({-0.45f + 0.3f * static_cast<float>(i), 0, 0});
      wheelObject.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
      SpinnerScript& wheel = wheelObject.AddComponent<SpinnerScript>();
      wheel._padlockController = lock;
      // The loop index is the row: wheel 0 feeds combinationRow1 and wheel 3 feeds
      // combinationRow4.
      wheel._row = static_cast<SpinnerScript::PadlockRow>(i);
      wheels.push_back(&wheel);
    }

    field = &Field("PinField");
    field->gameObject().SetActive(false);
    OpenLock& entry = view->CreateChild("PinArea").AddComponent<OpenLock>();
    entry._padlockController = lock;
    entry.inputF = field;

    lockObject.SetActive(true);
    w.Step();  // wake and start: the combination is drawn
  }

  // The player presses the hand button on the padlock: controls off, close-up on.
  void OpenView() {
    UIHandler::DisableCFCGInteractable();
    lock->ShowPadlock();
    w.Step();
  }
  SceneObject& lockObject() { return lock->gameObject(); }
  // A tap (press and release) at a screen point.
  void TapAt(Vec2 point) {
    auto& input = InputSystem::Of(w.world());
    // The pointer moves before the press, and press and release each get a step, so that frames
    // see the button down and then up.
    input.MouseMove(point);
    input.MouseButton(0, true);
    w.Step();
    input.MouseButton(0, false);
    w.Step();
  }
  Vec2 ScreenPointOf(SceneObject& o) {
    // Goes through the close-up camera, since the wheels are tapped in its picture; the depth in z
    // is dropped.
    const Vec3 p = closeUp->WorldToScreenPoint(o.transform().position(), ui::Screen::Of(w.world()).size());
    return {p.x, p.y};
  }
  void TapWheel(int i) { TapAt(ScreenPointOf(wheels[static_cast<size_t>(i)]->gameObject())); }
  // Gathers the four separate row fields into one value, so a test sees at once that a tap changed
  // one row and left the other three.
  std::array<int, 4> Rows() const {
    return {lock->combinationRow1, lock->combinationRow2, lock->combinationRow3, lock->combinationRow4};
  }

  Camera* mainCamera = nullptr;
  Camera* closeUp = nullptr;
  NotepadHandler* notepad = nullptr;
  SceneObject* view = nullptr;
  Animator* anim = nullptr;
  PadlockController* lock = nullptr;
  std::vector<SpinnerScript*> wheels;
  ui::InputField* field = nullptr;
  int unlocks = 0;
};

TEST(PadlockCombination, DigitsOneToNineOnlyAndNever9999) {
  // The fixed seed makes the result repeatable: a rare string either turns up on each run or on
  // none.
  Random random(77);
  std::set<std::string> seen;
  for (int i = 0; i < 100000; ++i) {
    const std::string c = PadlockController::DrawCombination(random);
    ASSERT_EQ(c.size(), 4u) << c;
    ASSERT_EQ(c.find_first_not_of("123456789"), std::string::npos) << c;
    seen.insert(c);
  }
  EXPECT_FALSE(seen.count("9999"));
  // Both ends of what the draw allows do come up (6560 strings, about 15 draws each).
  EXPECT_TRUE(seen.count("1111"));
  EXPECT_TRUE(seen.count("9998"));
  // Nine digits in four places give 6561 strings, less the excluded 9999. Reaching the full 6560
  // shows that no other combination is lost.
  EXPECT_EQ(seen.size(), 9u * 9 * 9 * 9 - 1);
}

TEST_F(PadlockFixture, SceneStartWritesTheCombinationOnTheNotepad) {
  EXPECT_NE(lock->yourCombination, "1234");  // the placeholder is replaced (this seed draws another)
  EXPECT_EQ(notepad->noteTxt->text(), "Your Pin is " + lock->yourCombination);
  EXPECT_EQ(lock->mainCamera.Get(), mainCamera);
  EXPECT_EQ(lock->lockAnim.Get(), anim);  // found in the switched-off view
  EXPECT_EQ(Rows(), (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(PadlockFixture, ViewOpensStraightAndLeavesWithoutOpening) {
  OpenView();
  EXPECT_TRUE(view->activeSelf());
  EXPECT_EQ(Camera::Rendering(w.world()), closeUp);
  EXPECT_NEAR(glm::length(mainCamera->transform().localEulerAngles()), 0, 1e-3);
  EXPECT_FALSE(PlayerHasControl());

  // Leaving must give control back without marking the lock as opened, and the padlock must stay
  // active for another try.
  lock->DisablePadlock();
  w.Step();
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(PlayerHasControl());
  EXPECT_FALSE(lock->hasUnlocked);
  EXPECT_TRUE(lockObject().activeSelf());
}

TEST_F(PadlockFixture, TypingTheCombinationOpensWithoutSubmitAndOnlyOnce) {
  OpenView();
  TapAt({20, 20});  // any tap in the view brings up the field and the keyboard
  ASSERT_TRUE(field->gameObject().activeSelf());
  ASSERT_TRUE(ui::IsKeyboardShown(w.world()));

  const std::string combination = lock->yourCombination;
  // Three correct digits are a prefix, not a match, so the lock has to wait for the fourth.
  ui::TypeText(w.world(), combination.substr(0, 3));
  EXPECT_FALSE(lock->hasUnlocked);
  ui::TypeText(w.world(), combination.substr(3));  // the last digit, no Enter
  EXPECT_TRUE(lock->hasUnlocked);
  EXPECT_EQ(anim->GetCurrentStateName(), "LockOpen");

  // More typing, an erase back to the combination and a submit while it opens change nothing.
  ui::TypeText(w.world(), "7\b\n");
  // The two waits bracket the delay: nothing has fired 0.1 seconds before kOpenSeconds, and
  // everything is done 0.1 seconds after it.
  w.RunFor(PadlockController::kOpenSeconds - 0.1);
  EXPECT_EQ(unlocks, 0);
  EXPECT_TRUE(view->activeSelf());
  w.RunFor(0.2);
  EXPECT_EQ(unlocks, 1);
  EXPECT_FALSE(view->activeSelf());
  EXPECT_FALSE(field->gameObject().activeSelf());
  EXPECT_FALSE(ui::IsKeyboardShown(w.world()));
  EXPECT_FALSE(lockObject().activeSelf());
  EXPECT_TRUE(PlayerHasControl());

  // Sets the right combination again and asks for a check directly, past the hidden field, to show
  // that an opened lock does not fire a second time.
  lock->playerCombi = combination;
  lock->CheckCombination();
  w.RunFor(2);
  EXPECT_EQ(unlocks, 1);
}

TEST_F(PadlockFixture, WrongEntryGivesNoMessageAndKeepsTheViewOpen) {
  OpenView();
  TapAt({20, 20});
  // Differs from the drawn combination in its first digit whatever was drawn: 1473 gets 2222, and
  // 5473 gets 1111.
  const std::string wrong = lock->yourCombination[0] == '1' ? "2222" : "1111";
  ui::TypeText(w.world(), wrong + "\n");
  w.RunFor(2);
  EXPECT_FALSE(lock->hasUnlocked);
  EXPECT_EQ(lock->playerCombi, wrong);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(unlocks, 0);
  EXPECT_TRUE(view->activeSelf());
  EXPECT_FALSE(PlayerHasControl());
}

TEST_F(PadlockFixture, NineTapsTurnAWheelOnceRoundBackToItsDigit) {
  // Only the second wheel turns, so the rows read 1111 to 1911 and never start with 2.
  lock->yourCombination = "2999";  // out of reach of one wheel, so the lock stays shut
  OpenView();
  Transform& wheel = wheels[1]->transform();
  const Quat start = wheel.localRotation();
  for (int tap = 1; tap <= 9; ++tap) {
    TapWheel(1);
    // Taps one to eight show 2 to 9, and the ninth wraps to 1; there is no 0 on the wheel.
    const int digit = tap == 9 ? 1 : tap + 1;
    ASSERT_EQ(wheels[1]->spinnerNumber, digit) << "tap " << tap;
    ASSERT_EQ(Rows(), (std::array<int, 4>{1, digit, 1, 1})) << "tap " << tap;
    if (tap == 3) {
      // One digit is 360 / 9 = 40 degrees, so three taps make 120. Nine make a full turn, which
      // the check after the loop sees as no rotation at all.
      EXPECT_NEAR(math::Angle(start, wheel.localRotation()), 120, 0.1);
    }
  }
  EXPECT_NEAR(math::Angle(start, wheel.localRotation()), 0, 0.1);
  EXPECT_EQ(wheels[0]->spinnerNumber, 1);  // the neighbours were never hit

  TapAt({5, 5});  // off every wheel
  // The wheels already stood at 1 before this tap, so a stray hit would show as a 2.
  EXPECT_EQ(Rows(), (std::array<int, 4>{1, 1, 1, 1}));
  EXPECT_FALSE(lock->hasUnlocked);
}

TEST_F(PadlockFixture, WheelsTurnedToTheCombinationOpenTheLock) {
  OpenView();
  const std::string combination = lock->yourCombination;
  for (int i = 0; i < 4; ++i) {
    // A wheel starts at 1 and needs one spin less than its digit: 4 takes three spins, and 1 takes
    // none.
    for (int digit = 1; digit < combination[static_cast<size_t>(i)] - '0'; ++digit)
      wheels[static_cast<size_t>(i)]->Spin();
  }
  EXPECT_EQ(lock->WheelCombination(), combination);
  EXPECT_TRUE(lock->hasUnlocked);
  w.RunFor(PadlockController::kOpenSeconds + 0.1);
  EXPECT_EQ(unlocks, 1);
}

TEST_F(PadlockFixture, ItemForwardsToItsController) {
  PadlockSystem::PadlockItemController& item =
      w->CreateObject("PadlockOnDoor").AddComponent<PadlockSystem::PadlockItemController>();
  item._padlockController = lock;
  item.ShowPadlock();
  EXPECT_TRUE(view->activeSelf());
}

}  // namespace
