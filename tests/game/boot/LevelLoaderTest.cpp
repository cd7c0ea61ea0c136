/*
 * Checks how a stored mode and level become a resource name, and how the loader builds that level
 * or reports it missing. The fixture writes a small content folder into the world's data directory
 * and points the global content path at it. Open then builds a fresh level scene, and activating
 * the loader there starts the work whose results the tests read from the scene, the error panel
 * and the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/Prefs.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Text.h"
#include "game/boot/LevelLoader.h"
#include "game/core/LoadingScript.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// The level argument counts from zero and the name from one. The zero in front is fixed, not
// padding to a width: level 9 gives number 10 and so "010".
TEST(LevelLoaderNames, ModeAndLevelNumberMakeTheResourceName) {
  EXPECT_EQ(LevelLoader::LevelResourceName(1, 0), "Mode1/Level01");
  EXPECT_EQ(LevelLoader::LevelResourceName(2, 4), "Mode2/Level05");
  EXPECT_EQ(LevelLoader::LevelResourceName(1, 9), "Mode1/Level010");
}

// A content folder of the test's own: an environment and the first level of mode 1, and a build list whose
// index 2 is a menu.
class LevelLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadingScript::instance.Reset();
    const auto dir = std::filesystem::path(w.dataDir()) / "content";
    for (const char* file : {"Assets/Environment", "Mode1/Level01"}) {
      const auto path = dir / "resources" / (std::string(file) + ".json");
      std::filesystem::create_directories(path.parent_path());
      // The root object is named after the file without its folder, so "Mode1/Level01" is later
      // found as "Level01".
      std::ofstream(path) << R"({"root": {"name": ")" << std::filesystem::path(file).filename().string()
                          << R"(", "children": [{"name": "Part"}]}})";
    }
    content::SetContentDir(dir);
    for (const char* name : {"First", "Loading", "MainMenu", "Level"}) w.AddScene(name, [](Scene&) {});
  }
  void TearDown() override {
    // The content path is shared by the whole process, so later tests would read this temporary
    // folder if it were not put back.
    content::SetContentDir(SNEAK_CONTENT_DIR);
    LoadingScript::instance.Reset();
  }

  // The level scene: an error panel with its text, then the loader.
  LevelLoader& Open() {
    w.LoadNow("Level");
    SceneObject& panel = w->CreateObject("LevelErrorPanel");
    panel.SetActive(false);
    errorPanel = &panel;
    errorText = &panel.CreateChild("LevelErrorText").AddComponent<ui::Text>();
    SceneObject& o = w->CreateObject("LevelLoader");
    // The object stays inactive until the panel and text are assigned, so the loader already has
    // both when activation starts it.
    o.SetActive(false);
    auto& loader = o.AddComponent<LevelLoader>();
    loader.errorPanel = &panel;
    loader.errorText = errorText;
    o.SetActive(true);
    return loader;
  }

  TestWorld w;
  SceneObject* errorPanel = nullptr;
  ui::Text* errorText = nullptr;
};

TEST_F(LevelLoaderTest, AFreshInstallWithoutAnAdManagerBuildsTheFirstLevel) {
  // No preference is written first, so the missing keys must lead to mode 1, level index 0.
  Open();
  EXPECT_NE(w->Find("Environment"), nullptr);
  EXPECT_NE(w->Find("Level01"), nullptr);
  EXPECT_FALSE(errorPanel->activeSelf());
  EXPECT_TRUE(w->GetSystem<sdk::Analytics>().recentEvents().empty());
  // Built, the level's resource is no longer kept: a second build reads the file again.
  std::ofstream(content::ContentDir() / "resources" / "Mode1" / "Level01.json")
      << R"({"root": {"name": "Level01Changed"}})";
  Open();
  EXPECT_NE(w->Find("Level01Changed"), nullptr);
}

TEST_F(LevelLoaderTest, AMissingLevelIsShownLoggedAndLeadsBackToTheMenu) {
  struct Case {
    int mode, level;
    const char* resource;
  };
  // Covers a level past those on disk, a mode with no folder and a negative mode, which goes into
  // the name unchanged.
  for (const Case c : {Case{1, 5, "Mode1/Level06"}, Case{3, 0, "Mode3/Level01"}, Case{-1, 0, "Mode-1/Level01"}}) {
    Prefs::SetInt("Mode", c.mode);
    Prefs::SetInt("selectedLevel", c.level);
    w.log().Clear();
    Open();
    EXPECT_EQ(w->Find("Environment"), nullptr) << c.resource;  // nothing half-built
    EXPECT_TRUE(errorPanel->activeSelf()) << c.resource;
    EXPECT_NE(errorText->text().find(c.resource), std::string::npos) << errorText->text();
    EXPECT_TRUE(w.log().Contains(c.resource)) << c.resource;
    // Half a second before the wait ends the level scene must still be active, leaving the message
    // time to be read.
    w.RunFor(2.5);
    EXPECT_EQ(w->scenes().activeScene().name(), "Level");
    w.RunFor(3.5);  // three seconds, then the loader's bar
    EXPECT_EQ(w->scenes().activeScene().name(), "MainMenu") << c.resource;
  }
}

}  // namespace
