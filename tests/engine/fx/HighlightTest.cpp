/*
 * Turns a highlight on and off and checks the mesh colours it changes on its own object and on a
 * child. Turning it on blends each colour towards the highlight colour by the intensity, and
 * turning it off brings the earlier colours back. The switch works through direct calls, the
 * enabled flag or the object's active state. A last test looks effect types, fields and methods up
 * by name in the type registry, which scene data depends on.
 */
#include <gtest/gtest.h>

#include "engine/content/Reflect.h"
#include "engine/core/Mesh.h"
#include "engine/fx/Highlight.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

TEST(Highlight, StartsOffTintsWhileOnAndGivesTheColoursBack) {
  TestWorld tw;
  SceneObject& drawer = tw->CreateObject("Drawer");
  auto& body = drawer.AddComponent<MeshFilter>();
  body.color = Color{0.2f, 0.4f, 0.6f, 1};
  auto& handle = drawer.CreateChild("Handle").AddComponent<MeshFilter>();
  handle.color = Color::Black();
  auto& h = drawer.AddComponent<Highlight>();
  h.color = Color::White();
  h.intensity = 0.5f;

  EXPECT_FALSE(h.isOn());
  // Asked about the child, this answers for the highlight on its parent.
  EXPECT_FALSE(Highlight::IsOn(handle.gameObject()));
  EXPECT_EQ(body.color, (Color{0.2f, 0.4f, 0.6f, 1}));

  h.On();
  EXPECT_TRUE(h.isOn());
  EXPECT_TRUE(Highlight::IsOn(handle.gameObject()));
  // Halfway from 0.2 to white is 0.2 + (1 - 0.2) * 0.5 = 0.6. The black handle goes from 0 to 0.5
  // in the same way.
  EXPECT_NEAR(body.color.r, 0.6f, 1e-5);
  EXPECT_NEAR(handle.color.g, 0.5f, 1e-5);
  h.On();  // already on: no double tint
  // A second blend would have given 0.8.
  EXPECT_NEAR(body.color.r, 0.6f, 1e-5);

  h.Off();
  EXPECT_FALSE(h.isOn());
  // Compared exactly, because the earlier colour itself has to return and not one worked back from
  // the blend.
  EXPECT_EQ(body.color, (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(handle.color, Color::Black());

  // Switching on and off through the component's enabled flag, as scene events do.
  h.SetEnabled(true);
  EXPECT_TRUE(h.isOn());
  h.SetEnabled(false);
  EXPECT_EQ(handle.color, Color::Black());
}

TEST(Highlight, StartOnLightsAtOnceAndTheObjectGoingInactiveTurnsItOff) {
  TestWorld tw;
  SceneObject& door = tw->CreateObject("Door");
  // Inactive while it is set up, so that startOn and the colour are in place before the highlight
  // first becomes active.
  door.SetActive(false);
  auto& f = door.AddComponent<MeshFilter>();
  auto& h = door.AddComponent<Highlight>();
  h.startOn = true;
  h.color = Color::Black();
  h.intensity = 1;
  door.SetActive(true);
  EXPECT_TRUE(h.isOn());
  // At intensity 1 the blend leaves nothing of the mesh's own white.
  EXPECT_EQ(f.color, Color::Black());
  door.SetActive(false);
  EXPECT_FALSE(h.isOn());
  EXPECT_EQ(f.color, Color::White());
}

}  // namespace

namespace {

TEST(FxReflection, EffectsCanBeSetUpFromScenes) {
  auto& registry = engine::content::TypeRegistry::Global();
  for (const char* type : {"ParticleSystem", "Trail", "Highlight"}) ASSERT_TRUE(registry.Find(type)) << type;
  EXPECT_TRUE(registry.Find("ParticleSystem")->FindField("collision"));
  // The spray button's scene events call Play and Stop with no argument.
  for (const char* op : {"Play", "Stop", "Clear"}) {
    const auto* m = registry.Find("ParticleSystem")->FindMethod(op);
    ASSERT_TRUE(m) << op;
    // An event that passes no argument needs methods registered as taking none.
    EXPECT_EQ(m->arg, engine::content::ArgKind::None) << op;
  }
  EXPECT_TRUE(registry.Find("Trail")->FindField("time"));
  EXPECT_TRUE(registry.Find("Highlight")->FindMethod("On"));
}

}  // namespace
