/*
 * Loads the level-mode scene once for each level index and checks what the player starts with,
 * then plays one kitchen level to its completion panel. The chosen index travels through a stored
 * preference, so it has to be written before the scene loads. The tests then reach everything else
 * through the manager found in that scene.
 */
#include "HouseFixture.h"
#include "engine/content/Prefs.h"
#include "game/interaction/DrawerOpener.h"
#include "game/levelmode/GamePlayManagerMode2.h"
#include "game/levelmode/LevelHandlers.h"
#include "game/scripting/ontrigger.h"
#include "game/scripting/timeManagerScript.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

class LevelModeSceneTest : public ContentFixture {
 protected:
  GamePlayManagerMode2& LoadLevel(int level) {
    Prefs::SetInt("Temp_Level_Selected", level);
    Load("LevelMode");
    return *w->FindObjectOfType<GamePlayManagerMode2>();
  }
};

TEST_F(LevelModeSceneTest, EveryLevelStartsAloneWithItsGoalClockAndWayOut) {
  for (int n = 0; n < 10; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    GamePlayManagerMode2& manager = LoadLevel(n);
    ASSERT_EQ(manager.Levels.size(), 10u);
    ASSERT_EQ(manager.LevelRewards.size(), 10u);
    // For n = 3, Levels[3] must be active and the other nine inactive.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(manager.Levels[k]->activeSelf(), k == n) << k;
    SceneObject* goal = w->Find("Goal" + std::to_string(n));
    ASSERT_NE(goal, nullptr);
    EXPECT_TRUE(goal->activeInHierarchy());
    auto* clock = w->FindObjectOfType<timeManagerScript>();
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->levelsTimer.size(), 10u);
    // The tolerance leaves room for the clock having already run a little during loading.
    EXPECT_NEAR(timeManagerScript::timeValue, static_cast<float>(clock->levelsTimer[n]), 0.1f);
    // The child stands at this level's own start (settling onto the floor may nudge it a little).
    SceneObject* start = manager.Levels[n]->FindChild("Start");
    ASSERT_NE(start, nullptr);
    const Vec3 at = Object("Player").transform().position();
    const Vec3 want = start->transform().position();
    EXPECT_NEAR(at.x, want.x, 0.5f);
    EXPECT_NEAR(at.z, want.z, 0.5f);
    // The search starts at this level's root, so another level's exit cannot satisfy the check.
    auto* exit = manager.Levels[n]->GetComponentInChildren<ontrigger>();
    ASSERT_NE(exit, nullptr);
    EXPECT_GE(exit->ontriggerenter.ListenerCount(), 1u);
    EXPECT_FALSE(manager.GameOverStatus);
  }
}

TEST_F(LevelModeSceneTest, TheKitchenAsFoundFailsAndTidiedCompletes) {
  GamePlayManagerMode2& manager = LoadLevel(7);
  auto* kitchen = manager.Levels[7]->GetComponentInChildren<Level8Handler>();
  ASSERT_NE(kitchen, nullptr);
  EXPECT_TRUE(kitchen->isanyroomdraweropen());
  EXPECT_TRUE(kitchen->isanyCabnitopen());
  // Only open drawers are toggled, since toggling a closed one would open it.
  for (const auto& drawer : kitchen->KitchenallDrawers) {
    if (drawer->isdraweropen) drawer->toggledrawerstate();
  }
  kitchen->LevelCompleteDecision();  // the cabinet may stay open
  EXPECT_TRUE(manager.GameCompletePanel->activeSelf());
}
}  // namespace
