/*
 * Builds clips, controllers and timelines for tests through the engine's own Parse functions, with
 * a fresh AssetReader collecting the errors of each call. The check on the result is an EXPECT,
 * which records the failure but does not stop the test, so a caller still receives the empty
 * pointer.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"

namespace sneak::test {

// Assets parsed from JSON text written in the test; a failure to parse fails the test with the errors.
inline std::shared_ptr<engine::AnimationClip> ClipFromJson(const std::string& text, const std::string& name = "Test") {
  engine::AssetReader reader(name + ".json");
  auto clip = engine::AnimationClip::Parse(engine::content::Json::parse(text), name, reader);
  EXPECT_TRUE(clip) << reader.ErrorText();
  return clip;
}

inline std::shared_ptr<engine::AnimatorController> ControllerFromJson(
    const std::string& text, const std::map<std::string, std::shared_ptr<engine::AnimationClip>>& clips = {}) {
  engine::AssetReader reader("Test.json");
  auto controller = engine::AnimatorController::Parse(engine::content::Json::parse(text), "Test", reader,
                                                      [&](const std::string& name, std::string& error) {
                                                        // Parse hands over the clip name a state asks for,
                                                        // and the map stands in for asset loading. A name
                                                        // missing from the map sets the error and yields
                                                        // null, so with the default empty map a controller
                                                        // cannot refer to any clip.
                                                        auto it = clips.find(name);
                                                        if (it == clips.end()) error = "no such clip";
                                                        return it == clips.end() ? nullptr : it->second;
                                                      });
  EXPECT_TRUE(controller) << reader.ErrorText();
  return controller;
}

inline std::shared_ptr<engine::TimelineAsset> TimelineFromJson(const std::string& text) {
  engine::AssetReader reader("Test.json");
  auto timeline = engine::TimelineAsset::Parse(engine::content::Json::parse(text), "Test", reader);
  EXPECT_TRUE(timeline) << reader.ErrorText();
  return timeline;
}

}  // namespace sneak::test
