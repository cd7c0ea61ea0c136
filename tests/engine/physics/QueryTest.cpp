/*
 * Sends rays, swept spheres and overlap spheres through small scenes of boxes, balls and a mesh,
 * and checks what is found, in what order and how far away. Scenery made by the fixture's helpers
 * is queried at once, while an object moved or rescaled later gets a world step before the next
 * query. The last tests compare counters read from the physics world before and after a change, to
 * show when a shape is rebuilt and when a remembered answer has gone stale. The camera test is
 * plain arithmetic and needs no world.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"

namespace {
using namespace engine;
using sneak::test::PhysicsTest;

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayReportsTheNearestSolidWithPointNormalDistanceAndCollider) {
  // The farther box is made first, so a query that answered in creation order would fail here.
  Box("far", {0, 0, 10});
  SceneObject& near = Box("near", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject(), &near);
  // The unit box centred at z = 5 has its near face at 5 - 0.5 = 4.5, and the normal points back
  // towards the ray's origin.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
}

TEST_F(QueryTest, RayMissesWhatLiesBeyondItsLengthOrBehindIt) {
  Box("wall", {0, 0, 5});
  // The wall's face is at 4.5, so a length of 4.4 falls short and 4.6 reaches it. A ray of zero
  // length finds nothing.
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, -1}, 100));
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 0));
}

TEST_F(QueryTest, RaySeesOnlyTheLayersOfItsMask) {
  const int obstruction = LayerMask::NameToLayer("Obstruction");
  const int player = LayerMask::NameToLayer("Player");
  Box("furniture", {0, 0, 3}, {1, 1, 1}, LayerMask::NameToLayer("Furniture"));
  SceneObject& wall = Box("wall", {0, 0, 6}, {1, 1, 1}, obstruction);
  // This box is the nearest of the three, so any ray that reports another one has passed it over
  // because of its layer.
  Box("ignored", {0, 0, 1.5f}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit, LayerMask::GetMask({"Obstruction"})));
  EXPECT_EQ(hit.gameObject(), &wall);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Layer(player)));
  // The default mask leaves out "Ignore Raycast" only.
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject()->name(), "furniture");
}

TEST_F(QueryTest, TriggersAreLeftOutUnlessAskedFor) {
  // The dogs' alarm volume stands between the Father and the child's wall.
  Box("dogs alarm", {0, 0, 2}, {2, 2, 2}, LayerMask::NameToLayer("Trigger"), true);
  Box("wall", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject()->name(), "wall");
  // The alarm volume spans z = 1 to 3, so the ray starts outside it and meets it well before the
  // wall at 5.5.
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit, LayerMask::Everything(),
                                QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject()->name(), "dogs alarm");
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 2}, 0.5f).empty());
  EXPECT_EQ(physics().OverlapSphere({0, 0, 2}, 0.5f, LayerMask::Everything(), QueryTriggerInteraction::Collide).size(),
            1u);
  // Calls that name no trigger mode follow this switch; the last cast shows that an explicit
  // Ignore overrides it.
  physics().queriesHitTriggers = true;  // the world-wide default
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject()->name(), "dogs alarm");
  ASSERT_TRUE(
      physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit, LayerMask::Everything(), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "wall");
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
  SceneObject& near = Box("near", {0, 0, 3});
  SceneObject& far = Box("far", {0, 0, 6});
  // No step follows the switch: enabling, disabling and deactivating must show in the very next
  // query.
  near.GetComponent<Collider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject(), &far);
  far.SetActive(false);
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100));
  near.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
  // The room spans z = -2 to 2 round the ray's origin, so the ray also leaves through its far side
  // without reporting it.
  Box("room", {0, 0, 0}, {4, 4, 4});
  SceneObject& wall = Box("wall", {0, 0, 6});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  EXPECT_EQ(hit.gameObject(), &wall);
}

TEST_F(QueryTest, MovedObjectsAreSeenWhereTheyAreNowInTheNextFrame) {
  SceneObject& door = Box("door", {0, 0, 5});
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100));
  door.transform().SetPosition({10, 0, 5});  // swung aside during Update
  w.Step();
  EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 100));
  door.transform().SetPosition({0, 0, 5});
  door.transform().SetLocalScale({1, 1, 3});  // and scale counts too
  w.Step();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
  // Scaled to 3 along z, the unit box reaches 1.5 either side of z = 5, which puts its near face
  // at 3.5.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(QueryTest, RaycastAllListsEveryColliderOnceNearestFirst) {
  Box("c", {0, 0, 9});
  Box("a", {0, 0, 3});
  Box("b", {0, 0, 6});
  const auto hits = physics().RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "a");
  EXPECT_EQ(hits[1].gameObject()->name(), "b");
  EXPECT_EQ(hits[2].gameObject()->name(), "c");
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(QueryTest, MeshCollidersUseTheirObjectsMesh) {
  SceneObject& floor = w->CreateObject("floor");
  floor.transform().SetPosition({0, -1, 0});
  auto& filter = floor.AddComponent<MeshFilter>();
  // The mesh is set before the collider is added, so it is there to be read when the collider
  // registers.
  filter.mesh = meshes::Primitive(PrimitiveType::Plane);  // 10 x 10, facing up
  floor.AddComponent<MeshCollider>();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Ray({2, 5, 2}, {0, -1, 0}), 100, hit));
  EXPECT_EQ(hit.gameObject(), &floor);
  // From y = 5 down to the plane at y = -1 is 6. The plane ends 5 from its centre, so the last
  // ray, at x = 6, passes it by.
  EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // From below the plane's back face still stops the ray, normal facing the ray.
  ASSERT_TRUE(physics().Raycast(Ray({2, -5, 2}, {0, 1, 0}), 100, hit));
  EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
  EXPECT_FALSE(physics().Raycast({6, 5, 0}, {0, -1, 0}, 100));  // beyond its edge
}

TEST_F(QueryTest, OverlapSphereListsNearestSurfaceFirstThenEnableOrder) {
  Box("far", {4, 0, 0});                         // surface 3.5 away
  Box("containsCentre", {0, 0, 0}, {1, 1, 1});   // gap 0
  Ball("near", {0, 0, 2}, 0.5f);                 // surface 1.5 away
  Box("alsoContains", {0, 0.2f, 0}, {1, 1, 1});  // gap 0, enabled later
  Box("outside", {20, 0, 0});
  std::vector<Collider*> found;
  // Order goes by the gap from the centre to each surface, not by object position: 0, 0, 1.5, 3.5.
  // The two boxes holding the centre tie, and the one enabled first wins. The box at x = 20 is
  // 19.5 away, beyond the reach of 4.
  ASSERT_EQ(physics().OverlapSphere({0, 0, 0}, 4.0f, found), 4u);
  EXPECT_EQ(found[0]->gameObject().name(), "containsCentre");
  EXPECT_EQ(found[1]->gameObject().name(), "alsoContains");
  EXPECT_EQ(found[2]->gameObject().name(), "near");
  EXPECT_EQ(found[3]->gameObject().name(), "far");
}

TEST_F(QueryTest, OverlapSphereOrderIsTheSameOnEveryCall) {
  // Ten equal candidates around the centre: the order is their enable order, call after call.
  for (int i = 0; i < 10; ++i) {
    // Stepping by 7 modulo 10 visits the places 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, each once, so enable
    // order differs from the order round the circle. Rounding in cos and sin may leave the gaps a
    // hair apart, and that must not change the order.
    const float a = glm::two_pi<float>() * static_cast<float>((i * 7) % 10) / 10.0f;
    Ball("b" + std::to_string(i), {3 * std::cos(a), 0, 3 * std::sin(a)}, 0.5f);
  }
  for (int round = 0; round < 3; ++round) {
    const auto found = physics().OverlapSphere({0, 0, 0}, 3.0f);
    ASSERT_EQ(found.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(found[static_cast<size_t>(i)]->gameObject().name(), "b" + std::to_string(i));
    w.Step();
  }
}

TEST_F(QueryTest, OverlapSphereHonoursItsMaskAndReach) {
  const int player = LayerMask::NameToLayer("Player");
  Ball("child", {0, 0, 5}, 0.5f, player);
  Ball("chair", {0, 0, 1}, 0.5f, LayerMask::NameToLayer("Furniture"));
  // The chair is nearer but on another layer. The child's surface begins at 5 - 0.5 = 4.5, so it
  // is the surface, not the centre, that decides between the reaches 4.4 and 4.6 below.
  const auto found = physics().OverlapSphere({0, 0, 0}, 5.0f, LayerMask::Layer(player));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject().name(), "child");
  EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 4.4f, LayerMask::Layer(player)).empty());
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 4.6f, LayerMask::Layer(player)).size(), 1u);
}

TEST_F(QueryTest, SphereCastStopsAtTheFirstSolidItWouldTouch) {
  Box("wall", {0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10, hit));
  // The distance is how far the sphere's centre travels: it touches the face at 4.5 when the
  // centre is at 4.5 - 0.5 = 4.0. A cast of 3.9 therefore stops just short.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
  EXPECT_FALSE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f, hit));
  // The last argument is a collider to leave out. It is read from hit, so this relies on the
  // failed cast above having left the wall in it; with a null there the wall would be found again.
  EXPECT_FALSE(physics().SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10, hit, LayerMask::Everything(),
                                    QueryTriggerInteraction::UseGlobal, hit.collider));
}

TEST(ScreenPointToRayTest, CentreIsForwardAndCornersSpreadByTheFieldOfView) {
  CameraView camera;
  camera.position = {1, 2, 3};
  camera.rotation = math::FromEuler({0, 90, 0});  // facing +X
  camera.fieldOfView = 90;
  const Vec2 screen(200, 100);
  const Ray centre = ScreenPointToRay(camera, screen, {100, 50});
  EXPECT_EQ(centre.origin, camera.position);
  EXPECT_NEAR(centre.direction.x, 1, 1e-5f);
  // Top edge of a 90-degree view: 45 degrees up. Bottom-left origin: y = 100 is the top.
  const Ray top = ScreenPointToRay(camera, screen, {100, 100});
  EXPECT_NEAR(math::Angle(top.direction, centre.direction), 45, 1e-3f);
  EXPECT_GT(top.direction.y, 0);
  // Right edge: the aspect ratio widens it; right of a camera facing +X is -Z.
  const Ray right = ScreenPointToRay(camera, screen, {200, 50});
  // The screen is twice as wide as it is high and the tangent of the 45-degree vertical half angle
  // is 1, so the horizontal half angle is atan(2), about 63.4 degrees. The factor turns radians
  // into degrees.
  EXPECT_NEAR(std::atan(2.0f) * 57.29578f, math::Angle(right.direction, centre.direction), 1e-3f);
  EXPECT_LT(right.direction.z, 0);
  EXPECT_NEAR(glm::length(right.direction), 1, 1e-5f);
  // A screen of no size has no aspect ratio; the ray must fall back to straight ahead, and a NaN
  // from dividing by zero would fail the comparison.
  const Ray degenerate = ScreenPointToRay(camera, {0, 0}, {5, 5});
  EXPECT_NEAR(degenerate.direction.x, 1, 1e-5f);
}

}  // namespace

namespace {
using namespace engine;

// A pickup that spins where it stands keeps its shape (the scale read back from a turning transform wobbles in its
// last bits), and still stands where the queries find it; a real change of scale makes the shape again, and the
// queries see the new size.
TEST_F(QueryTest, ASpinningColliderKeepsItsShapeAndARescaledOneGetsANewOne) {
  SceneObject& pickup = Box("Pickup", {0, 0, 0}, {1, 1, 1}, 0, true);
  pickup.transform().SetLocalScale({0.3f, 0.12f, 0.3f});
  w.Step();
  // Read after the step that takes in the new scale, so only shapes built during the spin would
  // raise the count.
  const uint64_t built = physics().shapesBuilt();
  for (int frame = 0; frame < 120; ++frame) {
    pickup.transform().SetRotation(math::AngleAxis(frame * 7.0f, math::kUp));
    w.Step();
    // The probe reaches in to x = 0.1, while the pickup extends at least 0.15 from its centre at
    // every angle, so one hit is due in each frame.
    ASSERT_EQ(
        physics().OverlapSphere({0.3f, 0, 0}, 0.2f, LayerMask::Everything(), QueryTriggerInteraction::Collide).size(),
        1u)
        << "frame " << frame;
  }
  EXPECT_EQ(physics().shapesBuilt(), built);
  // The turn is undone first so that the new width lies along x, where the probe below looks for
  // it.
  pickup.transform().SetRotation(math::Identity());
  pickup.transform().SetLocalScale({2, 0.12f, 0.3f});
  w.Step();
  EXPECT_EQ(physics().shapesBuilt(), built + 1);
  // The probe covers x = 0.85 to 0.95: inside the new half width of 1, far outside the old one of
  // 0.15.
  EXPECT_EQ(
      physics().OverlapSphere({0.9f, 0, 0}, 0.05f, LayerMask::Everything(), QueryTriggerInteraction::Collide).size(),
      1u);
}

// What a caller keeping its answers asks: did anything its queries could see change near it? A trigger that spins
// matters only to queries that hit triggers, a collider on another layer only to masks that hold its layer; a
// trigger made solid matters to everyone, and so does a body (its colliders may lie on any layer).
TEST_F(QueryTest, ChangesAreSeenByTheQueriesThatCouldSeeThem) {
  constexpr int kOther = 5;
  SceneObject& pickup = Box("Pickup", {0, 0, 0}, {1, 1, 1}, 0, true);
  SceneObject& crate = Box("Crate", {2, 0, 0}, {1, 1, 1}, kOther);
  w.Step();
  const LayerMask walls = LayerMask::Layer(0);
  // This region holds both objects wherever the test puts them, so the answers up to the far-away
  // check depend on mask and trigger flag alone.
  const Vec3 lo{-5, -5, -5}, hi{5, 5, 5};
  // The revision is read before the change, and the step must come before the question. Each call
  // starts from the scene the previous one left, so every change has to differ from the state it
  // finds.
  const auto changedAfter = [&](auto change, LayerMask mask, bool triggers) {
    const uint64_t since = physics().Revision();
    change();
    w.Step();  // what moved is seen in the next frame
    return physics().ChangedSince(since, lo, hi, nullptr, mask, triggers);
  };
  const auto spin = [&] { pickup.transform().SetRotation(math::AngleAxis(30, math::kUp)); };
  EXPECT_FALSE(changedAfter(spin, walls, false));
  EXPECT_TRUE(changedAfter([&] { pickup.transform().SetRotation(math::Identity()); }, walls, true));
  // The returned lambda copies x, which is gone once push returns, but refers to the crate, which
  // outlives it.
  const auto push = [&](float x) { return [&crate, x] { crate.transform().SetPosition({x, 0, 0}); }; };
  EXPECT_FALSE(changedAfter(push(2.5f), walls, true));
  EXPECT_TRUE(changedAfter(push(3.0f), walls | LayerMask::Layer(kOther), false));
  EXPECT_TRUE(changedAfter(push(3.5f), LayerMask::Layer(kOther), true));
  // The query leaves triggers out, yet both switches concern it: the first adds a solid to what it
  // sees, the second takes one away.
  EXPECT_TRUE(changedAfter([&] { pickup.GetComponent<BoxCollider>()->isTrigger = false; }, walls, false));
  EXPECT_TRUE(changedAfter([&] { pickup.GetComponent<BoxCollider>()->isTrigger = true; }, walls, false))
      << "a solid made a trigger no longer stops the queries that left triggers out";
  // Done by hand instead of through changedAfter, so that one revision serves two questions: the
  // far box must not notice the push, and the near one proves that it was recorded.
  const uint64_t since = physics().Revision();
  push(4.0f)();
  w.Step();
  EXPECT_FALSE(physics().ChangedSince(since, {45, -5, -5}, {55, 5, 5})) << "a change far from the box asked about";
  EXPECT_TRUE(physics().ChangedSince(since, lo, hi));
}

}  // namespace
