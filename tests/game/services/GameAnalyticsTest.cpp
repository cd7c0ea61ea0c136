/*
 * Checks that events reach the analytics system only once the ad manager has been started, and
 * that event names are joined from fixed text, numbers and a suffix.
 */
#include "ServicesFixture.h"
#include "game/services/GameAnalytics.h"

namespace {

using sneak::test::ServicesFixture;
using GameAnalyticsTest = ServicesFixture;

TEST_F(GameAnalyticsTest, EventsAreLoggedOnlyWhileTheAdManagerExists) {
  GameAnalytics::LogEvent("Zem_Pibo_Game_Start");
  EXPECT_TRUE(tw->GetSystem<engine::sdk::Analytics>().recentEvents().empty());
  Start();
  GameAnalytics::LogEvent("Zem_Pibo_Game_Paused");
  const auto& events = tw->GetSystem<engine::sdk::Analytics>().recentEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Zem_Pibo_Game_Paused");
  EXPECT_TRUE(events[0].parameters.empty());
}

TEST(GameAnalyticsNames, BuildLevelAndClassicEventNames) {
  EXPECT_EQ(GameAnalytics::LevelModeEvent(0, "_Start"), "Pibo_Level_0_Start");
  EXPECT_EQ(GameAnalytics::LevelModeEvent(7, "_Paused"), "Pibo_Level_7_Paused");
  EXPECT_EQ(GameAnalytics::ClassicEvent(1, 0, "_Start"), "Mode01_Level00_Start");
  // The 0 before the level is fixed text, not padding to two digits: level 12 gives 012.
  EXPECT_EQ(GameAnalytics::ClassicEvent(1, 12, "_Win"), "Mode01_Level012_Win");
}

}  // namespace
