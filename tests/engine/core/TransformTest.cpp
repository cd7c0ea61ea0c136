#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, YawTurnsForwardIntoRight) {
  TestWorld w;
  Transform& t = w->CreateObject("A").transform();
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.right(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
}

TEST(Transform, EulerRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 200, 350}, {80, 10, 0}, {300, 120, 15}};
  for (Vec3 e : cases) {
    const Vec3 back = math::ToEuler(math::FromEuler(e));
    // Compare rotations, not angles: several Euler triples name one rotation.
    EXPECT_LT(math::Angle(math::FromEuler(back), math::FromEuler(e)), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(math::ToEuler(math::FromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f);
}

TEST(Transform, ChildFollowsParentAndReparentingKeepsWorldPose) {
  TestWorld w;
  SceneObject& parent = w->CreateObject("P");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  SceneObject& child = parent.CreateChild("C");
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {12, 0, 0});  // local forward of a yawed, scaled parent

  SceneObject& other = w->CreateObject("O");
  other.transform().SetPosition({-5, 3, 0});
  const Vec3 before = child.transform().position();
  const Quat rotBefore = child.transform().rotation();
  child.SetParent(&other);
  ExpectNear(child.transform().position(), before);
  EXPECT_LT(math::Angle(child.transform().rotation(), rotBefore), 0.01f);
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});
  // Moving the old parent no longer moves the child.
  parent.transform().SetPosition({100, 0, 0});
  ExpectNear(child.transform().position(), before);
  // Moving the new one does.
  other.transform().SetPosition({-5, 4, 0});
  ExpectNear(child.transform().position(), before + Vec3(0, 1, 0));
}

// A root's position and rotation are read without working out its matrix. Reading them still counts as a read of
// the pose (a change after it is counted again), and the matrix, its children and a parent taken later all see the
// pose as it stands.
TEST(Transform, ReadingARootsPoseKeepsTheMatrixAndTheChangeCountRight) {
  TestWorld w;
  SceneObject& root = w->CreateObject("R");
  SceneObject& child = root.CreateChild("C");
  child.transform().SetLocalPosition({0, 0, 1});
  Transform& t = root.transform();
  t.SetPosition({1, 2, 3});
  EXPECT_EQ(t.position(), Vec3(1, 2, 3));
  const uint32_t read = t.changeCount();
  t.SetPosition({4, 5, 6});
  EXPECT_EQ(t.changeCount(), read + 1) << "a move after a read is a change";
  t.SetPosition({7, 8, 9});
  EXPECT_EQ(t.changeCount(), read + 1) << "moves between reads are one change";
  t.SetEulerAngles({0, 90, 0});
  EXPECT_EQ(t.position(), Vec3(7, 8, 9));
  EXPECT_EQ(t.rotation(), glm::normalize(math::FromEuler({0, 90, 0})));
  // Only the position and rotation were read since the last moves: the matrix is worked out now, from them.
  ExpectNear(t.TransformPoint({0, 0, 1}), {8, 8, 9});
  ExpectNear(child.transform().position(), {8, 8, 9});
  t.SetPosition({0, 0, 0});
  (void)t.position();
  ExpectNear(child.transform().position(), {1, 0, 0});  // the child follows a root whose position alone was read
  const uint32_t childRead = child.transform().changeCount();
  t.SetPosition({0, 1, 0});
  EXPECT_EQ(child.transform().changeCount(), childRead + 1) << "the root's move is the child's change";
  ExpectNear(child.transform().position(), {1, 1, 0});
  // Taken under a parent, the same object's pose comes from the parent's matrix again.
  SceneObject& parent = w->CreateObject("P");
  parent.transform().SetPosition({10, 0, 0});
  root.SetParent(&parent, false);
  ExpectNear(t.position(), {10, 1, 0});
  ExpectNear(child.transform().position(), {11, 1, 0});
}

TEST(Transform, ReparentWithoutKeepingWorldPoseKeepsLocal) {
  TestWorld w;
  SceneObject& a = w->CreateObject("A");
  a.transform().SetPosition({1, 2, 3});
  SceneObject& b = w->CreateObject("B");
  b.transform().SetPosition({10, 0, 0});
  a.SetParent(&b, false);
  ExpectNear(a.transform().localPosition(), {1, 2, 3});
  ExpectNear(a.transform().position(), {11, 2, 3});
}

TEST(Transform, RefusesToParentUnderOwnDescendant) {
  TestWorld w;
  SceneObject& a = w->CreateObject("A");
  SceneObject& b = a.CreateChild("B");
  a.SetParent(&b);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(w.log().Contains("cannot become a child"));
}

TEST(Transform, LookAtAndInverse) {
  TestWorld w;
  Transform& t = w->CreateObject("A").transform();
  t.SetPosition({1, 0, 1});
  t.LookAt({1, 0, 5});
  ExpectNear(t.forward(), {0, 0, 1});
  t.LookAt({5, 0, 1});
  ExpectNear(t.forward(), {1, 0, 0});
  ExpectNear(t.InverseTransformPoint(t.TransformPoint({0.5f, 2, -3})), {0.5f, 2, -3});
}

}  // namespace
