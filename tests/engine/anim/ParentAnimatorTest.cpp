// The parents' controllers as the house uses them: the parameters the Father and the Mother set, and what a
// player sees of it.

#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Mesh.h"
#include "support/TestWorld.h"

namespace {

using engine::Animator;
using engine::Color;
using engine::MeshFilter;
using engine::SceneObject;
using sneak::test::TestWorld;

constexpr float kDt = 1.0f / 30.0f;

class ParentAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR); }
  void TearDown() override { engine::anim_assets::SetContentDirectory("content"); }

  Animator& MakeParent(const char* controller) {
    SceneObject& parent = world->CreateObject("Parent");
    body = &parent.CreateChild("Body");
    body->transform().SetLocalPosition({0, 1, 0});
    body->AddComponent<MeshFilter>();
    Animator& animator = parent.AddComponent<Animator>();
    animator.SetController(engine::anim_assets::Controller(controller));
    EXPECT_TRUE(animator.runtimeAnimatorController);
    return animator;
  }
  // The bools the Father's and the Mother's SetAnimationState write.
  static void SetBools(Animator& a, bool run, bool walk, bool yelling, bool watering, bool idle) {
    a.SetBool("Run", run);
    a.SetBool("Walk", walk || run);
    a.SetBool("Yelling", yelling);
    if (a.HasParameter("Watering")) a.SetBool("Watering", watering);
    a.SetBool("Idle", idle);
  }
  Color Tint() const { return body->GetComponent<MeshFilter>()->color; }

  TestWorld world;
  SceneObject* body = nullptr;
};

TEST_F(ParentAnimatorTest, FatherSitsWalksRunsAndYellsVisibly) {
  Animator& father = MakeParent("Father");
  world.Step(kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Watching TV Blend");
  EXPECT_LT(body->transform().localPosition().y, 0.7f);  // seated

  // Leaving the TV: "GoNormal" while the TV pose shows, then the walking bools.
  father.SetTrigger("GoNormal");
  SetBools(father, false, true, false, false, false);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Walking");
  EXPECT_FALSE(father.GetBool("GoNormal"));
  EXPECT_GT(body->transform().localPosition().y, 0.95f);  // standing, bobbing from where the body rests

  SetBools(father, true, true, false, false, false);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Running");

  SetBools(father, false, false, true, false, false);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Yelling");
  EXPECT_LT(Tint().g, 0.6f);  // red in the face

  // Back to the TV: every bool off and "CanWatch", as often as the TV pose changes.
  SetBools(father, false, false, false, false, false);
  father.SetTrigger("CanWatch");
  father.SetFloat("WatchTV", 0.5f);
  world.RunFor(0.5, kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Watching TV Blend");
  EXPECT_LT(body->transform().localPosition().y, 0.7f);
  EXPECT_EQ(Tint().r, Tint().r);  // the blend of three seated poses is a real colour
  father.SetTrigger("CanWatch");
  world.RunFor(0.5, kDt);
  EXPECT_EQ(father.GetCurrentStateName(), "Watching TV Blend");
  EXPECT_FALSE(father.GetBool("CanWatch"));  // consumed even while already seated
}

TEST_F(ParentAnimatorTest, MotherWashesWhenEveryBoolIsOff) {
  Animator& mother = MakeParent("Mother");
  struct Step {
    bool run, walk, yelling, idle;
    const char* state;
  };
  const Step steps[] = {{false, false, false, false, "Washing"}, {false, true, false, false, "Walking"},
                        {true, true, false, false, "Running"},   {false, false, true, false, "Yelling"},
                        {false, false, false, true, "Idle"},     {false, false, false, false, "Washing"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.state);
    SetBools(mother, s.run, s.walk, s.yelling, false, s.idle);
    world.RunFor(0.5, kDt);
    EXPECT_EQ(mother.GetCurrentStateName(), s.state);
  }
}

}  // namespace
