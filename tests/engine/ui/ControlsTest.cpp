/*
 * Drives text fields and sliders as a player or game code would and checks the events they raise.
 * The field tests append every callback to one log, so a single comparison covers both which
 * events fired and in what order. The slider tests set values from code and by pointer events,
 * whose coordinates can be read as pixels because the fixture's canvas maps one unit to one pixel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"

namespace {
using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

class InputFieldTest : public UiTest {
 protected:
  // Box can run in the initialiser list because the base class has already built the world and the
  // canvas. The listeners are added in the body, when log exists as well.
  InputFieldTest() : field(Box("Pin", {0, 0}, {300, 60}).AddComponent<InputField>()) {
    field.onValueChanged.AddListener([this](const std::string& t) { log.push_back("changed:" + t); });
    field.onSubmit.AddListener([this](const std::string& t) { log.push_back("submit:" + t); });
    field.onEndEdit.AddListener([this](const std::string& t) { log.push_back("end:" + t); });
  }
  InputField& field;
  std::vector<std::string> log;
};

TEST_F(InputFieldTest, TypingRespectsTheLimitAndSubmitEndsTheEdit) {
  field.SetCharacterLimit(4);
  EXPECT_FALSE(IsKeyboardShown(w.world()));
  ASSERT_TRUE(Click(w.world(), "Pin"));
  EXPECT_TRUE(field.isFocused());
  EXPECT_TRUE(IsKeyboardShown(w.world()));

  // The fifth character goes over the limit of 4 and is dropped without an event, so
  // "changed:1234" is the last entry from this call.
  TypeText(w.world(), "12345");
  // The backspace turns 1234 into 123, the 9 makes 1239, and the newline submits instead of being
  // stored.
  TypeText(w.world(), "\b9\n");
  EXPECT_EQ(log, (std::vector<std::string>{"changed:1", "changed:12", "changed:123", "changed:1234", "changed:123",
                                           "changed:1239", "submit:1239", "end:1239"}));
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(IsKeyboardShown(w.world()));
  TypeText(w.world(), "7");  // no focus: nothing arrives
  EXPECT_EQ(field.text(), "1239");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditWithoutSubmit) {
  int clicks = 0;
  ButtonAt("Submit", {500, 0}, {100, 60}).onClick.AddListener([&] {
    clicks++;
    log.push_back("click:" + field.text());
  });
  field.ActivateInputField();
  TypeText(w.world(), "ab");
  ASSERT_TRUE(Click(w.world(), "Submit"));
  // The edit ends before the click is delivered, so the button's handler already reads the
  // finished text.
  EXPECT_EQ(log, (std::vector<std::string>{"changed:a", "changed:ab", "end:ab", "click:ab"}));
  EXPECT_FALSE(IsKeyboardShown(w.world()));
}

TEST_F(InputFieldTest, CodeChangesAndCharacterCounting) {
  field.SetCharacterLimit(3);
  // The é takes two bytes in UTF-8, so a limit of 3 bytes would have left only "hé".
  field.SetText("héllo");  // counted in characters, not bytes
  EXPECT_EQ(field.text(), "hél");
  field.SetTextWithoutNotify("xy");
  field.SetText("xy");  // unchanged: no event
  EXPECT_EQ(log, (std::vector<std::string>{"changed:hél"}));
  field.gameObject().SetActive(false);
  field.ActivateInputField();  // a hidden field cannot take focus
  EXPECT_FALSE(field.isFocused());
}

TEST_F(InputFieldTest, HidingAFocusedFieldEndsTheEdit) {
  field.ActivateInputField();
  field.gameObject().SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"end:"}));
  EXPECT_FALSE(IsKeyboardShown(w.world()));
}

class SliderTest : public UiTest {};

TEST_F(SliderTest, ValueIsClampedAndRoundedAndReported) {
  Slider& s = Box("Music", {0, 0}, {200, 20}).AddComponent<Slider>();
  std::vector<float> heard;
  s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  s.SetMaxValue(10);
  struct Case {
    bool whole;
    float set, expect;
  };
  // The cases run in order on one slider whose minimum is still 0. Each must change the value,
  // because the check after the loop expects one event per case.
  const Case cases[] = {{false, 12, 10}, {false, -1, 0}, {false, 3.6f, 3.6f}, {true, 3.6f, 4}, {true, 2.4f, 2}};
  for (const Case& c : cases) {
    s.SetWholeNumbers(c.whole);
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expect) << "set " << c.set << " whole " << c.whole;
  }
  EXPECT_EQ(heard, (std::vector<float>{10, 0, 3.6f, 4, 2}));
  s.SetValue(2);  // no change, no event
  s.SetValueWithoutNotify(7);
  EXPECT_EQ(heard.size(), 5u);
  EXPECT_FLOAT_EQ(s.value(), 7);
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheBar) {
  Slider& s = Box("Sound", {100, 100}, {200, 20}).AddComponent<Slider>();
  SceneObject& fill = CreateUiObject(s.gameObject(), "Fill");
  s.fillRect = fill.GetComponent<RectTransform>();
  // The bar starts at x = 100 and is 200 wide, so 150 is 50/200 = 0.25 along it, and 250 below is
  // 150/200 = 0.75.
  events().PointerDown(0, {150, 110});
  EXPECT_FLOAT_EQ(s.value(), 0.25f);
  events().PointerMove(0, {250, 110});
  EXPECT_FLOAT_EQ(s.value(), 0.75f);
  events().PointerMove(0, {900, 110});  // past the end
  events().PointerUp(0, {900, 110});
  EXPECT_FLOAT_EQ(s.value(), 1);
  // The slider shows its value by moving the right anchor of the fill, so a full bar has
  // anchorMax.x at 1.
  EXPECT_FLOAT_EQ(fill.GetComponent<RectTransform>()->anchorMax.x, 1);
}

}  // namespace
