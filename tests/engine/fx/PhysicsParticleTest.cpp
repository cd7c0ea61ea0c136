/*
 * Fires two particles along +z from a nozzle and checks that both pass a trigger and land on a
 * wall that has only a BoxCollider. A component on the nozzle gathers the collision events from
 * its callback, and the test reads the total after one simulated second.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

class HitCounter : public Component {
  SNEAK_COMPONENT(HitCounter)
 public:
  ParticleSystem* ps = nullptr;
  std::vector<ParticleCollisionEvent> events;
  void OnParticleCollision(SceneObject& other) override {
    std::vector<ParticleCollisionEvent> frame;
    ps->GetCollisionEvents(other, frame);
    // Each callback reads into a fresh local list and appends it, so hits reported in different
    // frames add up to the total checked at the end.
    events.insert(events.end(), frame.begin(), frame.end());
  }
};

TEST(PhysicsParticles, ParticlesHitCollidersThatHaveNoMeshAndPassThroughTriggers) {
  TestWorld tw;
  SceneObject& gate = tw->CreateObject("Gate");  // a trigger in the way
  gate.transform().SetPosition({0, 0, 2});
  auto& trigger = gate.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  SceneObject& wall = tw->CreateObject("Wall");
  wall.transform().SetPosition({0, 0, 5.5f});
  wall.AddComponent<BoxCollider>().size = {4, 4, 1};  // near face at z = 5

  SceneObject& nozzle = tw->CreateObject("Spray");
  nozzle.transform().SetPosition({0.5f, 0.2f, 0});
  nozzle.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};  // its own body is not hit
  auto& ps = nozzle.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.shape.enabled = false;
  ps.startSpeed = 10;
  auto& counter = nozzle.AddComponent<HitCounter>();
  // Must be set before the first hit, because the callback uses the pointer without a null check.
  counter.ps = &ps;
  tw.Step();
  ps.Emit(2);
  // At speed 10 the wall face 5 m away is reached after about 0.5 s, so one second is enough.
  tw.RunFor(1.0);
  ASSERT_EQ(counter.events.size(), 2u);
  for (const auto& e : counter.events) {
    EXPECT_EQ(e.colliderObject.Get(), &wall);
    EXPECT_NEAR(e.intersection.z, 5.0f, 1e-3);
    EXPECT_NEAR(e.intersection.x, 0.5f, 1e-3);
    EXPECT_NEAR(e.normal.z, -1.0f, 1e-3);
  }
}

}  // namespace
