#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace sneak::test {

// A world whose every frame runs exactly one fixed step, with helpers that build simple scenery.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { w->time().SetFixedDeltaTime(TestWorld::kFrame); }

  engine::PhysicsWorld& physics() { return w->GetSystem<engine::PhysicsWorld>(); }

  engine::SceneObject& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size = {1, 1, 1}, int layer = 0,
                           bool trigger = false) {
    engine::SceneObject& o = w->CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    // Shape fields are read at registration: re-enable so the size above is the one registered.
    box.SetEnabled(false);
    box.SetEnabled(true);
    return o;
  }

  engine::SceneObject& Ball(const std::string& name, engine::Vec3 position, float radius = 0.5f, int layer = 0,
                            bool trigger = false) {
    engine::SceneObject& o = w->CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    auto& ball = o.AddComponent<engine::SphereCollider>();
    ball.radius = radius;
    ball.isTrigger = trigger;
    ball.SetEnabled(false);
    ball.SetEnabled(true);
    return o;
  }

  TestWorld w;
};

}  // namespace sneak::test
