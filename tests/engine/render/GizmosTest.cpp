/*
 * Checks the debug lines gathered for a world: the shape of a cone, and who gets to add lines when
 * Collect runs. Lines come from components that are gizmo sources and from drawer functions
 * registered for all worlds, and each check uses a fresh Gizmos so that counts do not mix.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Gizmos.h"
#include "tests/support/TestWorld.h"

namespace {

class ConeShower final : public engine::Component, public engine::GizmoSource {
  SNEAK_COMPONENT(ConeShower)
 public:
  void DrawGizmos(engine::Gizmos& g) override {
    g.AddCone(transform().position(), transform().forward(), 90, 5, engine::Color::Red());
  }
};

TEST(Gizmos, ConeStaysInsideItsRangeAndAngle) {
  engine::Gizmos g;
  g.AddCone({0, 1, 0}, {0, 0, 1}, 90, 5, engine::Color::Red());
  ASSERT_FALSE(g.lines().empty());
  for (const auto& l : g.lines()) {
    for (engine::Vec3 p : {l.from, l.to}) {
      const engine::Vec3 d = p - engine::Vec3{0, 1, 0};
      EXPECT_LE(glm::length(d), 5.001f);
      // The cone's tip has no direction from itself, so its angle would mean nothing.
      if (glm::length(d) > 1e-4f) {
        // The 90 passed in is the full opening, which leaves 45 degrees to each side of the axis.
        EXPECT_LE(engine::math::Angle(d, {0, 0, 1}), 45.01f);
      }
    }
  }
}

TEST(Gizmos, OnlyActiveSourcesAreAsked) {
  sneak::test::TestWorld tw;
  auto& a = tw->CreateObject("Father");
  a.AddComponent<ConeShower>();
  auto& b = tw->CreateObject("Mother");
  b.AddComponent<ConeShower>();
  b.SetActive(false);
  engine::Gizmos one;
  one.Collect(tw.world());
  b.SetActive(true);
  engine::Gizmos two;
  two.Collect(tw.world());
  ASSERT_GT(one.lines().size(), 0u);
  // Compared as a ratio, so the test holds however many lines a cone is made of.
  EXPECT_EQ(two.lines().size(), 2 * one.lines().size());
}

}  // namespace

namespace {

TEST(Gizmos, RegisteredDrawersAddTheirLines) {
  // Draws only in worlds that hold a probe object, so other tests' counts are untouched.
  engine::Gizmos::AddDrawer([](engine::World& world, engine::Gizmos& g) {
    if (engine::SceneObject* probe = world.Find("DrawerProbe")) {
      g.AddLine(probe->transform().position(), {0, 0, 0}, engine::Color::Green());
    }
  });
  sneak::test::TestWorld tw;
  engine::Gizmos none;
  none.Collect(tw.world());
  EXPECT_TRUE(none.lines().empty());
  tw->CreateObject("DrawerProbe").transform().SetPosition({1, 2, 3});
  engine::Gizmos one;
  one.Collect(tw.world());
  // Has to stop the test on a wrong count, as the first line is read next.
  ASSERT_EQ(one.lines().size(), 1u);
  EXPECT_EQ(one.lines()[0].from, engine::Vec3(1, 2, 3));
}

}  // namespace
