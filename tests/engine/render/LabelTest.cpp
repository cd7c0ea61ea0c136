#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Label.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Label;
using engine::Vec3;

// A sign on a wall reads from the room it faces, not through the wall from the other side; a billboard reads
// from everywhere.
TEST(LabelTest, ASignInItsPlaneReadsFromItsFrontOnly) {
  sneak::test::TestWorld tw;
  auto& o = tw->CreateObject("Sign");
  o.transform().SetPosition({0, 2, 0});
  o.transform().SetEulerAngles({0, -90, 0});  // turned a quarter: its readable side faces the other way along X
  Label& label = o.AddComponent<Label>();
  label.billboard = false;
  const Vec3 front = o.transform().position() - o.transform().forward() * 3.0f;
  const Vec3 behind = o.transform().position() + o.transform().forward() * 3.0f;
  EXPECT_TRUE(label.ReadableFrom(front));
  EXPECT_FALSE(label.ReadableFrom(behind));
  EXPECT_TRUE(label.ReadableFrom(front + Vec3{0, 5, 1}));  // from anywhere on its side
  label.billboard = true;
  EXPECT_TRUE(label.ReadableFrom(behind));
}

}  // namespace
