/*
 * Builds user interfaces from scene JSON and checks that the values, references and listeners
 * written there work once loaded. The first test goes through a real file and a full scene load,
 * then plays the result through the UI driver. The second builds small scenes from text in memory,
 * reads back a Text's outline, and checks that a bad value is reported by field name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using namespace engine::ui;

// A pause panel as a scene file writes it: its close button hides it, a volume slider, and a name field whose
// end of edit copies the text into a label-like second field.
const char* kScene = R"({
  "objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1280, 720]}}],
     "children": [
       {"id": 2, "name": "PausePanel", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
        "children": [
          {"id": 3, "name": "CloseButton", "components": [
             {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                  "sizeDelta": [100, 50], "anchoredPosition": [10, 10]}},
             {"type": "Image"},
             {"type": "Button", "fields": {"onClick": [{"target": 2, "component": "SceneObject",
                                                        "method": "SetActive", "arg": false}]}}]},
          {"id": 4, "name": "Volume", "components": [
             {"type": "RectTransform", "fields": {"sizeDelta": [200, 20], "anchoredPosition": [0, 100]}},
             {"type": "Image"},
             {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "value": 25, "wholeNumbers": true,
                                           "fillRect": {"ref": 5}}}],
           "children": [{"id": 5, "name": "Fill", "components": [{"type": "RectTransform"}]}]},
          {"id": 6, "name": "NameField", "components": [
             {"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}},
             {"type": "Image"},
             {"type": "InputField", "fields": {"characterLimit": 4,
                "onEndEdit": [{"target": 7, "component": "InputField", "method": "SetText"}]}}]},
          {"id": 7, "name": "Echo", "components": [{"type": "RectTransform"}, {"type": "InputField"}]}
        ]}
     ]}
  ]
})";

TEST(UiSceneFileTest, ControlsWiredInASceneFileWork) {
  // The process id in the name keeps test runs that happen at the same time from overwriting each
  // other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("ui-pause-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, so it is closed and its contents written out by the end of this
  // statement, before anything loads the file.
  std::ofstream(file) << kScene;
  sneak::test::TestWorld w;
  w.AddScene("Pause", [&](Scene& scene) { content::BuildSceneFromFile(scene, file); });
  w.LoadNow("Pause");
  // The builder reads the file when the scene is loaded, so it can be removed only after LoadNow.
  std::filesystem::remove(file);

  Slider* volume = FindControl<Slider>(w.world(), "Volume");
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->value(), 10);  // written as 25, brought into range when it woke
  // The file gives just an object id, and the loader picks the RectTransform on that object to
  // suit the field. Object 5 is written after the slider that refers to it, so references must
  // work forwards too.
  EXPECT_EQ(volume->fillRect.Get(), w->Find("Fill")->GetComponent<RectTransform>());

  FindControl<InputField>(w.world(), "NameField")->ActivateInputField();
  // The limit cuts the text to "abcd" and the newline ends the edit. The listener in the file has
  // no "arg", so SetText on Echo receives the text of the event itself.
  TypeText(w.world(), "abcdef\n");
  EXPECT_EQ(FindControl<InputField>(w.world(), "Echo")->text(), "abcd");

  EXPECT_TRUE(Click(w.world(), "CloseButton"));
  // Find passes over inactive objects, so a null result is how hiding shows here. The listener
  // calls SetActive on object 2 with the fixed argument false.
  EXPECT_EQ(w->Find("PausePanel"), nullptr);  // hidden by the scene-wired listener
}

// The outline of a text as a scene file writes it, and a width that cannot be drawn refused with its path.
TEST(UiSceneFileTest, ATextsOutlineLoadsAndANegativeWidthIsRefused) {
  sneak::test::TestWorld w;
  // Wraps the given Text fields in a minimal canvas with one label, builds it and returns copies
  // of what was loaded. A ContentError becomes the error string, while other exceptions leave the
  // lambda and fail the test.
  const auto build = [&](const char* fields) {
    const std::string json = std::string(R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"id": 2, "name": "Label", "components": [{"type": "RectTransform"},
          {"type": "Text", "fields": )") +
                             fields + "}]}]}]}";
    Scene scene(w.world(), "Outline", 0);
    std::string error;
    try {
      content::BuildSceneFromJson(scene, content::Json::parse(json), "outline.json");
    } catch (const content::ContentError& e) {
      error = e.what();
    }
    struct Loaded {
      bool built = false;
      Color color;
      float width = 0;
      std::string error;
    } out;
    // Stored before the search, so that the message is kept even when the build left no objects or
    // no Text behind.
    out.error = error;
    if (!scene.roots().empty()) {
      if (const Text* text = scene.roots()[0]->GetComponentInChildren<Text>(true)) {
        out = {true, text->outlineColor, text->outlineWidth, error};
      }
    }
    // Everything needed has been copied into out by now, because the Text goes away with its
    // scene.
    scene.DestroyAll();
    return out;
  };
  const auto drawn = build(R"({"text": "Father", "outlineColor": [0.1, 0.2, 0.3, 0.9], "outlineWidth": 2.5})");
  ASSERT_TRUE(drawn.built) << drawn.error;
  EXPECT_EQ(drawn.color, (Color{0.1f, 0.2f, 0.3f, 0.9f}));
  EXPECT_FLOAT_EQ(drawn.width, 2.5f);
  const auto plain = build(R"({"text": "Father"})");
  ASSERT_TRUE(plain.built) << plain.error;
  EXPECT_FLOAT_EQ(plain.width, 0) << "no outline unless a scene asks for one";

  const auto refused = build(R"({"text": "Father", "outlineWidth": -2})");
  // Built becomes true whenever a Text is found, even after an error, so this also checks that a
  // refused build leaves no label behind.
  EXPECT_FALSE(refused.built);
  // The message has to name the offending field, so that whoever wrote the scene can find it.
  EXPECT_NE(refused.error.find("outlineWidth"), std::string::npos) << refused.error;
}

}  // namespace
