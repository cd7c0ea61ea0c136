/*
 * Drives the laptop and control panel puzzles through their UI parts and checks what follows: the
 * screen or message shown, the hints completed, the doors unlocked. Each fixture builds its
 * objects under the shared canvas, fills in the component's fields by hand and steps the world,
 * and the tests then press buttons or type text. The drawing of the PIN is tested apart, without a
 * fixture, over many draws. Screens are known by their index in `screens`, so the order in which
 * the laptop fixture adds them has to match the numbers the tests expect.
 */
#include <gtest/gtest.h>

#include <set>

#include "PuzzleFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "game/puzzles/ControlPanel.h"
#include "game/puzzles/LaptopHandler.h"

namespace {
using namespace engine;

// The child's laptop UI with its four screens, the password field and the submit button.
struct LaptopFixture : sneak::test::PuzzleFixture {
  void SetUp() override {
    PuzzleFixture::SetUp();
    laptopObject = &UiChild(*canvas, "Laptop");
    // Switched off before the handler is attached and left off until OpenLaptop, by which time all
    // the handler's fields are filled in.
    laptopObject->SetActive(false);
    laptop = &laptopObject->AddComponent<LaptopHandler>();
    for (const char* name : {"PasswordScreen", "HomePage", "Browser", "Recorder"})
      screens.push_back(&UiChild(*laptopObject, name));
    // These indexes are what ShownScreen returns: 0 password, 1 home page, 2 browser, 3 recorder.
    laptop->laptopPasswordScreen = screens[0];
    laptop->laptopHomePage = screens[1];
    laptop->laptopBrowser = screens[2];
    laptop->laptopRecorder = screens[3];
    laptop->passwordInputField = &UiChild(*screens[0], "Password").AddComponent<ui::InputField>();
    submit = &UiChild(*screens[0], "Submit").AddComponent<ui::Button>();
    laptop->submitButton = submit;
    screens[1]->SetActive(true);  // left open by the previous visit
    w.Step();
  }
  void OpenLaptop() {
    laptopObject->SetActive(true);
    w.Step();
  }
  void CloseLaptop() {
    laptopObject->SetActive(false);
    w.Step();
  }
  // Gives the index of the active screen, or -1 if none is. It reads each screen's own flag, so a
  // closed laptop can still report one. With two active, the test fails but runs on, and the later
  // index is returned.
  int ShownScreen() const {
    int shown = -1;
    for (size_t i = 0; i < screens.size(); ++i) {
      if (screens[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two screens at once";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  void Submit(const std::string& password) {
    laptop->passwordInputField->SetText(password);
    submit->Press();
  }

  SceneObject* laptopObject = nullptr;
  LaptopHandler* laptop = nullptr;
  std::vector<SceneObject*> screens;
  ui::Button* submit = nullptr;
};

TEST_F(LaptopFixture, OnlyTheExactPasswordOpensTheHomePage) {
  OpenLaptop();
  EXPECT_EQ(ShownScreen(), 0);
  // Wrong case, a space after or before, one character short, and empty: the comparison must
  // neither fold case, trim nor accept a prefix.
  for (const char* wrong : {"Meadowly472", "meadowly472 ", " meadowly472", "meadowly47", ""}) {
    Submit(wrong);
    EXPECT_EQ(ShownScreen(), 0) << wrong;
    EXPECT_EQ(Message(), "Password is incorrect!") << wrong;
    EXPECT_EQ(laptop->passwordInputField->text(), wrong);  // left as typed, to be corrected
  }
  EXPECT_TRUE(w.log().Contains("Password is incorrect!"));
  EXPECT_TRUE(CompletedHints().empty());

  // The last wrong try left its message behind. With the text cleared, the empty message below
  // shows that the right password writes none.
  messages->infoText->SetText("");
  Submit("meadowly472");
  EXPECT_EQ(ShownScreen(), 1);
  EXPECT_EQ(CompletedHints(), std::vector<int>{5});
  EXPECT_TRUE(w.log().Contains("Password is correct!"));
  EXPECT_EQ(Message(), "");

  laptop->OpenRecorder();
  EXPECT_EQ(ShownScreen(), 3);
  laptop->OpenBrowser();
  EXPECT_EQ(ShownScreen(), 2);

  UIHandler::DisableCFCGInteractable();  // as its hand button did when it opened
  laptop->CloseLaptop();
  EXPECT_FALSE(laptopObject->activeSelf());
  EXPECT_TRUE(PlayerHasControl());
}

TEST_F(LaptopFixture, ReopeningShowsThePasswordScreenAndChecksOncePerPress) {
  for (int visit = 0; visit < 3; ++visit) {
    OpenLaptop();
    EXPECT_EQ(ShownScreen(), 0) << "visit " << visit;
    CloseLaptop();
  }
  OpenLaptop();
  // This is the fourth opening. A listener added at each one would leave four on the button, and a
  // single press would then be handled four times.
  Submit("meadowly472");
  // One press moves the hint panel on by one step, not once per visit.
  EXPECT_EQ(hints->hintCount, 2);
  EXPECT_EQ(hints->hintTxt->text(), "hint 1");
  EXPECT_EQ(submit->onClick.ListenerCount(), 1u);
}

TEST(ControlPanelPin, FromThousandUpToButNot9999) {
  // The range 1000 to 9998 holds 8999 values, so an even draw hits each about 11 times in 100000
  // tries, enough to expect both ends. The set is sorted, so its first and last elements are the
  // smallest and largest PIN seen.
  Random random(5);
  std::set<int> seen;
  for (int i = 0; i < 100000; ++i) {
    const std::string pin = ControlPanel::DrawPin(random);
    ASSERT_EQ(pin.size(), 4u) << pin;
    seen.insert(std::stoi(pin));
  }
  EXPECT_EQ(*seen.begin(), 1000);
  EXPECT_EQ(*seen.rbegin(), 9998);
}

// The control panel with its PIN field, the PIN label elsewhere in the house and two guarded doors.
struct ControlPanelFixture : sneak::test::PuzzleFixture {
  void SetUp() override {
    PuzzleFixture::SetUp();
    SceneObject& panelObject = UiChild(*canvas, "ControlPanel");
    panel = &panelObject.AddComponent<ControlPanel>();
    panel->inputField = &UiChild(panelObject, "PinField").AddComponent<ui::InputField>();
    panel->pinTxt = &UiChild(*canvas, "PinLabel").AddComponent<ui::Text>();
    for (int i = 0; i < 2; ++i) {
      SceneObject& d = w->CreateObject("GuardedDoor" + std::to_string(i));
      auto& door = d.AddComponent<SimpleDoubleAnimationObj>();
      door.isLocked = true;
      // Differs from the closed position at the origin, so a door that moved can be told from one
      // that was only unlocked.
      door.endPosition = {0, 0, 1};
      panel->door.emplace_back(&door);
    }
    w.Step();
  }
  // The player taps the field, types and closes the keyboard with Enter.
  void EnterPin(const std::string& typed) {
    panel->inputField->SetText("");
    panel->inputField->ActivateInputField();
    ui::TypeText(w.world(), typed + "\n");
  }
  // True only while both doors are locked. Its opposite would not prove that both are open to use,
  // so the test checks each door after the right PIN.
  bool DoorsLocked() const { return panel->door[0]->isLocked && panel->door[1]->isLocked; }
  ControlPanel* panel = nullptr;
};

TEST_F(ControlPanelFixture, WrongPinsDoNothingAndTheRightOneUnlocksWithoutOpening) {
  ASSERT_EQ(panel->pin.size(), 4u);
  EXPECT_EQ(panel->pinTxt->text(), "Your contol panel pin is: " + panel->pin);
  // A well-formed PIN that is sure to differ from the drawn one: 1000, or 1001 when 1000 itself
  // was drawn.
  const std::string other = panel->pin == "1000" ? "1001" : "1000";
  for (const std::string& wrong : {other, " " + panel->pin, panel->pin + "0", std::string()}) {
    EnterPin(wrong);
    EXPECT_TRUE(DoorsLocked()) << "'" << wrong << "'";
    EXPECT_EQ(Message(), "") << "'" << wrong << "'";
  }
  EXPECT_TRUE(CompletedHints().empty());

  EnterPin(panel->pin);
  EXPECT_FALSE(panel->door[0]->isLocked);
  EXPECT_FALSE(panel->door[1]->isLocked);
  EXPECT_EQ(CompletedHints(), std::vector<int>{3});
  EXPECT_EQ(Message(), "Now go and escape from this hell.");
  // A door set moving by the PIN would have a second to show it.
  w.RunFor(1);
  EXPECT_FALSE(panel->door[0]->isAtEnd);  // unlocked, still shut: the player opens them
  EXPECT_EQ(panel->door[0]->transform().position(), Vec3(0, 0, 0));
  panel->door[0]->AnimateObj();
  EXPECT_TRUE(panel->door[0]->isAtEnd);
}

}  // namespace
