/*
 * Logs events through the analytics system and reads the resulting file back as JSON, one object
 * per line. A second test blocks the data directory to show that a failed write neither throws nor
 * loses the event from the recent list in memory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkTestHelpers.h"
#include "engine/sdk/Analytics.h"

namespace {

using engine::sdk::Analytics;
using sneak::test::TempDir;
using sneak::test::TestWorld;

TEST(Analytics, AppendsOneJsonLinePerEventWithParametersInTheirOrderAndType) {
  TestWorld tw;
  TempDir dir;
  Analytics& analytics = tw->GetSystem<Analytics>();
  // The "data" directory does not exist yet, so writing the first event has to create it.
  analytics.SetDataDirectory(dir.path() / "data");
  analytics.LogEvent("Zem_Pibo_Game_Start");
  // Moves the clock on, because the test later expects the second event to carry a strictly
  // greater time.
  tw.Step();
  analytics.LogEvent(
      "mixed",
      {{"zeta", "a \"quoted\" text"}, {"alpha", int64_t{1} << 40}, {"mid", 0.125}, {"flag", true}, {"count", 3}});

  const auto lines = sneak::test::ReadLines(dir.path() / "data" / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  // The ordered variant keeps keys as they stand in the file. Plain nlohmann::json would sort them
  // and hide a wrong order.
  const auto first = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(first["event"], "Zem_Pibo_Game_Start");
  EXPECT_TRUE(first["params"].is_object() && first["params"].empty());

  const auto second = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(second["event"], "mixed");
  std::vector<std::string> order;
  for (const auto& [key, value] : second["params"].items()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid", "flag", "count"}));
  const auto& p = second["params"];
  EXPECT_EQ(p["zeta"], "a \"quoted\" text");
  EXPECT_TRUE(p["alpha"].is_number_integer());
  EXPECT_EQ(p["alpha"].get<int64_t>(), int64_t{1} << 40);
  EXPECT_TRUE(p["mid"].is_number_float());
  EXPECT_TRUE(p["flag"].is_boolean());
  EXPECT_GT(second["time"].get<double>(), first["time"].get<double>());
  EXPECT_EQ(analytics.recentEvents().size(), 2u);
}

TEST(Analytics, AFailedWriteIsLoggedOnceAndTheGameGoesOn) {
  TestWorld tw;
  TempDir dir;
  // A regular file where the data directory should be: nothing can be written below it.
  sneak::test::WriteFile(dir.path() / "blocked", "not a directory");
  Analytics& analytics = tw->GetSystem<Analytics>();
  analytics.SetDataDirectory(dir.path() / "blocked");
  EXPECT_NO_THROW(analytics.LogEvent("one"));
  EXPECT_NO_THROW(analytics.LogEvent("two", {{"k", "v"}}));
  // Two writes failed but one message is expected, so a broken disk does not flood the log.
  EXPECT_EQ(tw.log().Count("analytics: cannot write"), 1u);
  EXPECT_EQ(analytics.recentEvents().size(), 2u);
}

}  // namespace
