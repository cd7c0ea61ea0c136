/*
 * Drives rigidbodies through a stepped test world and checks where they end up, how fast they move
 * and what a ray hits. The fixture supplies the world, the shape makers and the physics queries; a
 * test adds a Rigidbody, changes it, steps frames and then reads the transform or velocity.
 * Changes to a body or transform are mostly judged after a step, since the simulation moves things
 * there.
 */
#include "PhysicsFixture.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace engine;
using sneak::test::PhysicsTest;

class RigidbodyTest : public PhysicsTest {
 protected:
  SceneObject& Link(Vec3 at) {
    SceneObject& link = Box("link", at, {0.2f, 0.4f, 0.2f});
    auto& body = link.AddComponent<Rigidbody>();
    body.isKinematic = true;
    return link;
  }
};

TEST_F(RigidbodyTest, AKinematicLinkHangsUntilMadeDynamicThenFallsOntoTheFloor) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& link = Link({0, 2, 0});
  w.StepFrames(30);
  EXPECT_FLOAT_EQ(link.transform().position().y, 2.0f);
  link.GetComponent<Rigidbody>()->isKinematic = false;  // what the chain's drop does
  w.StepFrames(10);
  // Sixty frames at speed 1 cover 1 unit further down, so a frame is about 1/60 s. Ten frames of
  // free fall reach roughly -1.6 and drop about 0.15, which clears both limits.
  EXPECT_LT(link.transform().position().y, 1.9f);
  EXPECT_LT(link.GetComponent<Rigidbody>()->velocity().y, -1.0f);
  w.StepFrames(240);
  // It lies on the floor, not through it.
  EXPECT_GT(link.transform().position().y, 0.05f);
  // The floor's top is at y 0. A link of 0.2 x 0.4 x 0.2 rests with its centre at 0.2 upright or
  // 0.1 on its side, and the range admits both.
  EXPECT_LT(link.transform().position().y, 0.3f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransform) {
  SceneObject& link = Link({0, 2, 0});
  link.transform().SetPosition({3, 2, 0});
  // The step carries the new transform over to the body; the two rays then show the collider at x
  // 3 and nothing left at x 0.
  w.Step();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({3, 5, 0}, {0, -1, 0}), 10, hit));
  EXPECT_EQ(hit.gameObject(), &link);
  EXPECT_FALSE(physics().Raycast({0, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(RigidbodyTest, WithoutGravityABodyKeepsItsVelocity) {
  SceneObject& ball = Ball("ball", {0, 0, 0});
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  w.StepFrames(60);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.02f);
  EXPECT_NEAR(ball.transform().position().y, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesScaleByMassOrNot) {
  struct Case {
    ForceMode mode;
    float mass;
    float expectedSpeed;  // after one fixed step of a push of 6 along X
  };
  const float dt = sneak::test::TestWorld::kFrame;
  // A push of 6 on mass 2 gives 6 / 2 = 3 as an impulse and 6 as a velocity change; the two
  // continuous modes multiply those by the step time.
  for (const Case& c : {Case{ForceMode::Impulse, 2, 3}, Case{ForceMode::VelocityChange, 2, 6},
                        Case{ForceMode::Force, 2, 3 * dt}, Case{ForceMode::Acceleration, 2, 6 * dt}}) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(c.mass);
    body.AddForce({6, 0, 0}, c.mode);
    w.Step();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
    // The balls share one spawn point, so this one has to go, with a step to settle it, before the
    // next case places its own there.
    w->Destroy(&ball);
    w.Step();
  }
}

TEST_F(RigidbodyTest, ABodyAtRestSleepsAndWakesWhenPushed) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  SceneObject& crate = Box("crate", {0, 0.5f, 0});
  auto& body = crate.AddComponent<Rigidbody>();
  w.StepFrames(240);
  EXPECT_TRUE(body.IsSleeping());
  body.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  // The push wakes the body at once, with no step in between.
  EXPECT_FALSE(body.IsSleeping());
  w.StepFrames(5);
  EXPECT_GT(crate.transform().position().y, 0.6f);
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
}

TEST_F(RigidbodyTest, RemovingTheBodyLeavesItsColliderAsScenery) {
  SceneObject& crate = Box("crate", {0, 3, 0});
  auto& body = crate.AddComponent<Rigidbody>();
  w.StepFrames(5);
  const float y = crate.transform().position().y;
  EXPECT_LT(y, 3.0f);
  body.SetEnabled(false);
  w.StepFrames(5);
  EXPECT_FLOAT_EQ(crate.transform().position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 10, 0}, {0, -1, 0}), 20, hit));
  EXPECT_EQ(hit.gameObject(), &crate);
}

}  // namespace
