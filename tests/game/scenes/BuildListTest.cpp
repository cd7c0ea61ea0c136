#include <chrono>
#include <filesystem>
#include <sstream>

#include "HouseFixture.h"
#include "engine/content/Validate.h"
#include "engine/sdk/RemoteConfig.h"

namespace {
using sneak::test::ContentFixture;

bool IsError(const std::string& line) { return line.rfind("[error]", 0) == 0; }

// The boot scene's remote-config fetch runs on a worker thread: let it finish and deliver its answer before the
// world goes, as a player's run would.
void SettleRemoteConfig(sneak::test::TestWorld& tw) {
  for (int i = 0; i < 3; ++i) {
    auto* remote = tw->FindSystem<engine::sdk::RemoteConfig>();
    if (!remote) return;
    remote->WaitForWorkerIdle(std::chrono::milliseconds(2000));
    tw.Step();
  }
}

class BuildListTest : public ContentFixture {};

// Every scene of the build list that has a file builds and runs its first frames without an error line.
// (A scene that is only planned has no file yet.)
TEST_F(BuildListTest, EveryBuiltSceneLoadsAndRunsWithoutErrors) {
  const std::vector<std::string> scenes = w->scenes().buildList();
  ASSERT_GE(scenes.size(), 6u);
  EXPECT_EQ(scenes[1], "Loading");
  EXPECT_EQ(scenes[2], "MainMenu");
  EXPECT_EQ(scenes[5], "House");
  int loaded = 0;
  for (const std::string& name : scenes) {
    if (!std::filesystem::exists(engine::content::ContentDir() / "scenes" / (name + ".json"))) continue;
    SCOPED_TRACE(name);
    sneak::test::TestWorld fresh;
    ASSERT_TRUE(engine::content::InstallContent(fresh.world()));
    ASSERT_TRUE(fresh->scenes().LoadScene(name));
    fresh.StepFrames(10);
    SettleRemoteConfig(fresh);
    EXPECT_EQ(fresh->scenes().activeScene().name(), name);
    for (const std::string& line : fresh.log().lines()) EXPECT_FALSE(IsError(line)) << line;
    ++loaded;
  }
  EXPECT_GE(loaded, 4);  // First, Loading, MainMenu, House
}

TEST_F(BuildListTest, TheContentFolderValidates) {
  std::ostringstream out;
  EXPECT_EQ(engine::content::ValidateContent({engine::content::ContentDir().string()}, out), 0) << out.str();
  EXPECT_NE(out.str().find(" 0 bad"), std::string::npos) << out.str();
}

}  // namespace
