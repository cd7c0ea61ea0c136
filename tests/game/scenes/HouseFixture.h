#pragma once

// Loads the game's real scenes from the content folder with the real content loader, on a manual clock.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiDriver.h"
#include "game/interaction/RaycastHandler.h"
#include "support/TestWorld.h"

namespace sneak::test {

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::content::SetContentDir(SNEAK_CONTENT_DIR);
    engine::content::ForgetCachedContent();
    std::string error;
    ASSERT_TRUE(engine::content::InstallContent(w.world(), &error)) << error;
  }

  // Loads a scene by name and steps until its objects have started.
  void Load(const std::string& name) {
    ASSERT_TRUE(w->scenes().LoadScene(name)) << name;
    w.StepFrames(2);
  }

  // The house opens with its cutscene: skip it as a player would, and let the first hint type itself out.
  void SkipOpeningCutscene() {
    EXPECT_TRUE(engine::ui::Click(w.world(), "SkipBtn"));
    w.RunFor(2.5);
  }

  // The named object of the active scene, active or not.
  engine::SceneObject& Object(const std::string& name) {
    engine::SceneObject* found = nullptr;
    for (const auto& root : w->scenes().activeScene().roots()) {
      if ((found = FindIn(*root, name))) break;
    }
    EXPECT_NE(found, nullptr) << name;
    if (!found) throw std::runtime_error("no object " + name);
    return *found;
  }

  // The camera the player looks through, which the look ray casts from.
  engine::Camera& PlayerCamera() {
    auto* camera = Object("Main Camera").GetComponent<engine::Camera>();
    EXPECT_NE(camera, nullptr);
    EXPECT_EQ(RaycastHandler::PlayerCamera(), camera);
    if (!camera) throw std::runtime_error("the house has no player camera");
    return *camera;
  }

  // Holds the view still at `eye`, looking at `target` (the rig would otherwise follow the child).
  void LookFrom(engine::Vec3 eye, engine::Vec3 target) {
    PlayerCamera();
    engine::SceneObject& rig = Object("Main Camera");
    rig.GetComponent<engine::ThirdPersonCamera>()->SetEnabled(false);
    rig.transform().SetPositionAndRotation(eye, engine::math::LookRotation(target - eye));
  }

  engine::Vec3 PositionOf(const std::string& name) { return Object(name).transform().position(); }

  TestWorld w;

 private:
  static engine::SceneObject* FindIn(engine::SceneObject& o, const std::string& name) {
    if (o.name() == name) return &o;
    for (const auto& child : o.children()) {
      if (engine::SceneObject* found = FindIn(*child, name)) return found;
    }
    return nullptr;
  }
};

}  // namespace sneak::test
