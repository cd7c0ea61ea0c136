#pragma once

// Loads the game's real scenes from the content folder with the real content loader, on a manual clock.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/character/CharacterController.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/interaction/RaycastHandler.h"
#include "support/TestWorld.h"

namespace sneak::test {

// Until the engine offers a scene-settable one, the stick the player holds reaches the character through
// this: the input system's walking axis (keys, pad, on-screen joystick) becomes the controller's stick.
class StickToController final : public engine::Component {
  SNEAK_COMPONENT(StickToController)
 public:
  engine::CharacterController* controller = nullptr;
  void Update() override {
    if (controller) controller->SetMoveInput(engine::InputSystem::Of(world()).GetMove());
  }
};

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

  // The player's view needs a camera to draw from; the scene file cannot make one yet, so the test adds it
  // where the scene's camera rig is and lets the look ray use it.
  engine::Camera& EnsurePlayerCamera() {
    engine::SceneObject& rig = Object("Main Camera");
    auto* camera = rig.GetComponent<engine::Camera>();
    if (!camera) camera = &rig.AddComponent<engine::Camera>();
    RaycastHandler::Instance().playerCamera = camera;
    return *camera;
  }

  // Holds the view still at `eye`, looking at `target` (the rig would otherwise follow the child).
  void LookFrom(engine::Vec3 eye, engine::Vec3 target) {
    EnsurePlayerCamera();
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
