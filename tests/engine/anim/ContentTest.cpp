/*
 * Checks how controllers, clips and timelines are read from JSON: faulty content must be refused
 * with an error that gives the place and the reason, and shipped content must load. Small texts go
 * straight to the parsers through one helper; other tests look assets up by name or go through the
 * type registry, as scene files do. Tests on shipped assets first point the content directory, a
 * setting shared by the whole process, at the shipped folder and set it back to "content" at their
 * end, so that later tests in the same run are not affected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"

namespace {

using engine::AssetReader;
using engine::content::Json;

// Chooses the parser for a case, since each asset type has a Parse function of its own.
enum class Kind { Controller, Clip, Timeline };

// Builds an asset from a faulty text, expects that none comes out, and returns what the reader
// gathered on the way. The text itself must be well-formed JSON, because it is parsed before the
// reader is involved; the faults belong in its content.
std::string ErrorsOf(Kind kind, const std::string& text) {
  AssetReader reader("bad.json");
  Json json = Json::parse(text);
  bool built = false;
  switch (kind) {
    case Kind::Controller:
      // A controller gets the clips it names through this callback. It fails with a fixed message,
      // so a case can check that the callback's reason reaches the reader's error, without needing
      // clip files.
      built = engine::AnimatorController::Parse(json, "bad", reader, [](const std::string&, std::string& e) {
                e = "no clips here";
                return std::shared_ptr<engine::AnimationClip>();
              }) != nullptr;
      break;
    case Kind::Clip: built = engine::AnimationClip::Parse(json, "bad", reader) != nullptr; break;
    case Kind::Timeline: built = engine::TimelineAsset::Parse(json, "bad", reader) != nullptr; break;
  }
  EXPECT_FALSE(built);
  return reader.ErrorText();
}

TEST(AnimationContent, BadFilesNameTheFileThePathAndWhatWasExpected) {
  struct Case {
    Kind kind;
    const char* json;
    const char* error;
  };
  // Indices in the paths count from 0, so /layers/0/states/1/name is the name of the first layer's
  // second state. The expected texts are looked for inside the whole error, so a case may leave
  // out the file name or stop before the message ends.
  const Case cases[] = {
      {Kind::Controller, R"({"layers": []})", "bad.json: /layers: a controller needs at least one layer"},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
       "bad.json: /layers/0/states/0/speed: expected a number, found \"fast\""},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]}]})",
       "/layers/0/states/0/transitions/0/to: expected the name of a state of this layer, found \"B\""},
      {Kind::Controller,
       R"({"parameters": [{"name": "Run", "type": "Bool"}], "layers": [{"states": [{"name": "A", "transitions": [
           {"to": "A", "conditions": [{"parameter": "Run", "mode": "Greater", "threshold": 1}]}]}]}]})",
       "/layers/0/states/0/transitions/0/conditions/0/mode: expected \"If\" or \"IfNot\""},
      {Kind::Controller,
       R"({"parameters": [{"name": "Run", "type": "Boolean"}], "layers": [{"states": [{"name": "A"}]}]})",
       "/parameters/0/type: expected one of \"Float\", \"Int\", \"Bool\", \"Trigger\", found \"Boolean\""},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
       "/layers/0/states/0/transitions/0: a transition needs a condition or an exit time"},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A", "clip": "Nowhere"}]}]})",
       "/layers/0/states/0/clip: clip \"Nowhere\" not loaded: no clips here"},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A", "pose": {"target": "Body", "tnt": [1, 0, 0]}}]}]})",
       "/layers/0/states/0/pose/tnt: unknown key \"tnt\""},
      {Kind::Controller, R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
       "/layers/0/states/1/name: a second state named \"A\""},
      {Kind::Clip, R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
       "/curves/0/property: expected one of \"localPosition\""},
      {Kind::Clip, R"({"curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
       "/curves/0/keys/0/value: expected an array of 3 numbers, found an array of 2"},
      {Kind::Clip, R"({"events": [{"time": -1, "function": "Hop"}]})",
       "/events/0/time: expected a time of 0 or more, found -1"},
      {Kind::Timeline, R"({"tracks": [{"name": "T", "type": "Nope", "clips": []}]})",
       "/tracks/0/type: expected a track type ("},
      {Kind::Timeline, R"({"tracks": [{"name": "T", "type": "ActivationTrack", "clips": [{"start": 1}]}]})",
       "/tracks/0/clips/0/duration: missing (required for this kind of clip)"},
      {Kind::Timeline,
       R"({"tracks": [{"name": "T", "type": "ActivationTrack", "fields": {"postPlaybackState": "Gone"}, "clips": []}]})",
       "/tracks/0/fields/postPlaybackState"},
      {Kind::Timeline,
       R"({"tracks": [{"name": "T", "type": "ActivationTrack", "clips": [{"start": 0, "duration": 1, "fields": {"x": 1}}]}]})",
       "/tracks/0/clips/0/fields: this type has no fields to set"},
      {Kind::Timeline,
       R"({"tracks": [{"name": "T", "type": "AnimationTrack", "clips": [{"start": 0, "fields": {"clip": "../secret"}}]}]})",
       "/tracks/0/clips/0/fields/clip: expected an asset name inside the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string errors = ErrorsOf(c.kind, c.json);
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
}

TEST(AnimationContent, NamesThatLeaveTheContentFolderAreRefused) {
  // Covers climbing out with "..", at the front or after a folder, absolute paths, an empty name,
  // an empty part between slashes, a drive letter and a backslash. The plain subfolder checked
  // after the loop shows that a single forward slash is still allowed.
  for (const char* name : {"../x", "/etc/passwd", "a/../../b", "", "a//b", "C:/x", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(engine::anim_assets::IsSafeName(name));
    std::string error;
    // Loading by such a name must give null as well, whether or not the caller asked IsSafeName
    // first.
    EXPECT_EQ(engine::anim_assets::LoadClip(name, error), nullptr);
  }
  EXPECT_TRUE(engine::anim_assets::IsSafeName("Father/Walk"));
}

TEST(AnimationContent, UnreadableFilesSayWhy) {
  std::string error;
  // Nothing was read, so there is no place inside the file to point at and the error gives the
  // root path, "/".
  EXPECT_EQ(engine::AnimationClip::LoadFile("/nonexistent/clip.json", "x", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/clip.json: /: cannot open the file"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(AnimationContent, EveryShippedAssetLoads) {
  engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  std::vector<std::string> errors;
  // The count guards against a wrong or empty folder: with nothing found there would be no errors
  // either, and the loop below would pass.
  EXPECT_GT(engine::anim_assets::ValidateAll(errors), 10u);
  for (const std::string& e : errors) {
    // Cutscenes use the game's own track kinds (subtitles), which only a binary with the game knows: the game's
    // cutscene tests load every shipped timeline with them.
    if (e.find("expected a track type") != std::string::npos) continue;
    // Records a failure and goes on, so that one run lists each broken asset instead of stopping
    // at the first.
    ADD_FAILURE() << e;
  }
  engine::anim_assets::SetContentDirectory("content");
}

}  // namespace

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "support/TestWorld.h"

namespace {

// What a scene file does with an animation component: make it by type name, set its fields, add it, and call
// its operations from events.
TEST(AnimationContent, ScenesSetComponentsAndCallTheirOperationsByName) {
  // Must come before the records are read, because reading them already looks up the controller
  // and the clip they name.
  engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  sneak::test::TestWorld world;
  auto& registry = engine::content::TypeRegistry::Global();

  const engine::content::TypeInfo* animatorType = registry.Find("Animator");
  ASSERT_NE(animatorType, nullptr);
  // The component is made on its own, filled from the record and added last, so its fields are set
  // by the time it joins an object.
  auto animatorComponent = animatorType->create();
  AssetReader reader("house.json");
  ASSERT_TRUE(engine::content::ReadRecord(Json::parse(R"({"runtimeAnimatorController": "Dogs", "speed": 0.5})"),
                                          *animatorType, animatorType->cast(animatorComponent.get()), reader, {}))
      << reader.ErrorText();
  engine::SceneObject& dogs = world->CreateObject("Dogs");
  dogs.CreateChild("Body");
  // Ownership moves to the object here. The cast back to Animator holds because the component came
  // from the type registered under that name.
  auto& animator = static_cast<engine::Animator&>(dogs.AddComponent(std::move(animatorComponent), animatorType->hooks));
  EXPECT_FLOAT_EQ(animator.speed, 0.5f);
  // No frame has been stepped yet: the controller's default state is current as soon as the
  // component is added.
  EXPECT_EQ(animator.GetCurrentStateName(), "Alert");
  // The method is found by name and takes its argument as a string, so the caller needs no
  // knowledge of the Animator class beyond its registry entry.
  animatorType->FindMethod("Play")->call(animatorType->cast(&animator), std::string("Simple"));
  EXPECT_EQ(animator.GetCurrentStateName(), "Simple");

  const engine::content::TypeInfo* animationType = registry.Find("Animation");
  ASSERT_NE(animationType, nullptr);
  auto animationComponent = animationType->create();
  ASSERT_TRUE(engine::content::ReadRecord(Json::parse(R"({"clips": ["falling"], "playAutomatically": false})"),
                                          *animationType, animationType->cast(animationComponent.get()), reader, {}))
      << reader.ErrorText();
  engine::SceneObject& lady = world->CreateObject("Lady");
  auto& animation =
      static_cast<engine::Animation&>(lady.AddComponent(std::move(animationComponent), animationType->hooks));
  // The record turned playAutomatically off, so the motion checked below can come only from the
  // CrossFade call.
  EXPECT_FALSE(animation.isPlaying());
  animationType->FindMethod("CrossFade")->call(animationType->cast(&animation), std::string("falling"));
  world.RunFor(2);
  EXPECT_NEAR(lady.transform().eulerAngles().x, 88, 0.1f);  // lying on the floor

  // A fresh reader, so that the error checked below belongs to this read alone.
  AssetReader bad("house.json");
  auto another = animatorType->create();
  EXPECT_FALSE(engine::content::ReadRecord(Json::parse(R"({"runtimeAnimatorController": "Nobody"})"), *animatorType,
                                           animatorType->cast(another.get()), bad, {}));
  EXPECT_NE(bad.ErrorText().find("house.json: /runtimeAnimatorController:"), std::string::npos) << bad.ErrorText();
  engine::anim_assets::SetContentDirectory("content");
}

}  // namespace

namespace {

TEST(AnimationContent, SceneLoaderFilesMapBackToAssetNames) {
  engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  // The loader is found by the asset's C++ type and takes a file path, while anim_assets works
  // with names, so the path has to be turned back into a name.
  const engine::content::AssetLoader* loader =
      engine::content::TypeRegistry::Global().FindAssetLoader(typeid(engine::AnimatorController));
  ASSERT_NE(loader, nullptr);
  std::string error;
  // The extra "./" spells the same file in another way; it must still come down to the name
  // "Father".
  auto father = loader->load(std::string(SNEAK_CONTENT_DIR) + "/animators/./Father.json", error);
  ASSERT_TRUE(father) << error;
  EXPECT_EQ(father, engine::anim_assets::Controller("Father"));  // one copy, however it was named
  // The path ends in the same folder and file name but lies under another root, so a matching
  // ending is not enough to be accepted.
  EXPECT_FALSE(loader->load("/tmp/elsewhere/animators/Father.json", error));
  EXPECT_NE(error.find("is not inside"), std::string::npos) << error;
  engine::anim_assets::SetContentDirectory("content");
}

}  // namespace
