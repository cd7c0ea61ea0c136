/*
 * Gives the character tests their world, with the child already settled at the origin, and a
 * helper for adding boxes; `child` and `controller` point to objects created in `w`, and nothing
 * moves until a test steps it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/character/CharacterController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

namespace sneak::test {

// A floor, the child standing on it, and one fixed step per frame.
class CharacterTest : public ::testing::Test {
 protected:
  CharacterTest() {
    w->time().SetFixedDeltaTime(TestWorld::kFrame);
    // Centred at -0.5 and 1 high, so its top is y = 0, the height tests compare against.
    Block("floor", {0, -0.5f, 0}, {40, 1, 40});
    child = &w->CreateObject("child");
    child->SetLayer(engine::LayerMask::NameToLayer("Player"));
    controller = &child->AddComponent<engine::CharacterController>();
    controller->runningSpeed = 2.0f;
    w.StepFrames(5);  // settle on the floor
  }

  // `position` is the centre of the box, not its base.
  engine::SceneObject& Block(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                             engine::Vec3 euler = {0, 0, 0}) {
    engine::SceneObject& o = w->CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
  }

  engine::Vec3 position() const { return child->transform().position(); }

  TestWorld w;
  engine::SceneObject* child = nullptr;
  engine::CharacterController* controller = nullptr;
};

}  // namespace sneak::test
