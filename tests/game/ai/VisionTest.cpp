/*
 * Checks how the Father's sight drives what he does: when his cone reports the child, how that
 * report starts a chase and doubles the cone's radius, and what ends the chase again. The tests
 * put colliders on the obstruction and player layers, let the world run and read the flags on cone
 * and father. The last test leaves sight out and calls his methods directly to follow the
 * animator's states.
 */
#include <gtest/gtest.h>

#include "HouseAiFixture.h"
#include "engine/anim/AnimAssets.h"

namespace sneak::test {
namespace {

using engine::Vec3;

// The Father sits at (0, 0, -8) facing the TV along -Z; his eyes are 1.5 m up, his cone 4 m and 90 degrees.
class VisionTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    father = &BuildFather();
    cone = father->gameObject().GetComponentInChildren<FieldOfView>();
  }
  engine::SceneObject& Box(const char* name, int layer, Vec3 at, Vec3 size) {
    engine::SceneObject& o = Make(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
  }

  FatherHandler* father = nullptr;
  FieldOfView* cone = nullptr;
};

// One father serves all the cases. The child in front is about 3 m away and some 9 degrees off his
// line of view, so inside the 4 m and the 45 degrees to either side. The one beside him is also
// within 4 m, at 3.5 m, but 90 degrees off.
TEST_F(VisionTest, SeesTheChildOnlyInsideTheConeWithAClearLine) {
  struct Case {
    const char* what;
    Vec3 child;
    bool wall;       // a wall between them
    bool bystander;  // something else on the child's layer, nearer to him
    bool seen;
  };
  for (Case c :
       {Case{"in front", {0.5f, 1, -11}, false, false, true}, Case{"behind a wall", {0.5f, 1, -11}, true, false, false},
        Case{"behind someone", {0.5f, 1, -11}, false, true, false},
        Case{"beside him", {3.5f, 1, -8}, false, false, false}, Case{"behind him", {0, 1, -5}, false, false, false}}) {
    SCOPED_TRACE(c.what);
    engine::SceneObject& child = BuildChild(c.child);
    engine::SceneObject* wall = c.wall ? &Box("Wall", kObstruction, {0, 1, -10}, {4, 3, 0.2f}) : nullptr;
    engine::SceneObject* other =
        c.bystander ? &Box("Bystander", kPlayer, {0.3f, 1.5f, -9.3f}, {0.3f, 0.3f, 0.3f}) : nullptr;
    w.RunFor(0.25);
    EXPECT_EQ(cone->canSeePlayer, c.seen);
    EXPECT_EQ(father->isFollowingPlayer, c.seen);
    EXPECT_FLOAT_EQ(cone->radius, c.seen ? 8.0f : 4.0f);
    for (engine::SceneObject* o : {&child, wall, other}) {
      if (o) w->Destroy(o);
    }
    if (c.seen) {
      w.RunFor(0.25);  // the child is gone: he gives up and walks back
      EXPECT_FALSE(father->isFollowingPlayer);
      EXPECT_FLOAT_EQ(cone->radius, 4.0f);
      // The next case needs him settled again, label and animation included, or it would begin in
      // the middle of his walk back.
      ASSERT_TRUE(w.RunUntil(
          [&] {
            return !father->isDoingSomething && father->State->text() == "Father is Watching TV" &&
                   father->agentAnimator->IsInState("Watching TV Blend");
          },
          10));
    }
    w.Step();
  }
}

TEST_F(VisionTest, ChildSlippingBehindAWallDoesNotEndTheChase) {
  engine::SceneObject& child = BuildChild({0.5f, 1, -11});
  father->playerTransform = &child;
  father->catchDistance = 0.5f;
  ASSERT_TRUE(w.RunUntil([&] { return father->isFollowingPlayer; }, 0.25));
  // Stands 1.2 m ahead of wherever the chase has taken him by now. Unlike a destroyed child, a
  // hidden one keeps him running.
  Box("Wall", kObstruction, father->transform().position() + Vec3(0, 1, -1.2f), {6, 3, 0.2f});
  w.RunFor(1);
  EXPECT_FALSE(cone->canSeePlayer);
  EXPECT_TRUE(father->isFollowingPlayer);
  EXPECT_FLOAT_EQ(cone->radius, 8.0f);
}

// With the game's own controller a player sees him sit, walk, run and yell.
TEST_F(VisionTest, FatherShowsWhatHeDoesWithTheGameController) {
  engine::anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  auto controller = engine::anim_assets::Controller("Father");
  // Put back before the assert, so that a controller that fails to load does not leave the other
  // directory set for later tests.
  engine::anim_assets::SetContentDirectory("content");
  ASSERT_TRUE(controller);
  engine::Animator& animator = *father->agentAnimator;
  animator.SetController(controller);
  father->gameObject().CreateChild("Body").AddComponent<engine::MeshFilter>();
  animator.Rebind();
  w.Step();
  EXPECT_EQ(animator.GetCurrentStateName(), "Watching TV Blend");
  father->TalkToWife();
  w.RunFor(0.5);
  EXPECT_EQ(animator.GetCurrentStateName(), "Walking");
  father->GoForPlayer(nullptr);
  w.RunFor(0.5);
  EXPECT_EQ(animator.GetCurrentStateName(), "Running");
  father->CatchPlayer();
  w.RunFor(0.5);
  EXPECT_EQ(animator.GetCurrentStateName(), "Yelling");
}

}  // namespace
}  // namespace sneak::test
