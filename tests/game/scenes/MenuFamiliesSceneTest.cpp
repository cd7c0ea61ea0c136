// The two secondary menus as shipped: each family's build list, its scenes loaded after the real boot's
// persistent loader, and the main menu's doors into them and back.
#include <string>
#include <vector>

#include "HouseFixture.h"
#include "engine/content/Prefs.h"
#include "engine/ui/Button.h"
#include "game/boot/LoadingSce.h"
#include "game/core/currentSceneChangeDetails.h"
#include "game/levelmode/GamePlayHud.h"
#include "game/menus/MenuController.h"
#include "game/menus/Menus_Script_Handler.h"

namespace {
using sneak::test::ContentFixture;

bool IsError(const std::string& line) { return line.rfind("[error]", 0) == 0; }

class MenuFamiliesTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    LoadingSce::menuOrGamePlay = true;
    currentSceneChangeDetails::GotoModesFromGameplay = false;
  }
  void TearDown() override { LoadingSce::menuOrGamePlay = true; }

  // The persistent loader, the sound managers and the main menu, as the boot leaves them.
  void BootToMainMenu() {
    Load("Loading");
    for (int i = 0; i < 600 && w->scenes().activeScene().name() != "MainMenu"; ++i) w.Step();
    ASSERT_EQ(w->scenes().activeScene().name(), "MainMenu");
    w.RunFor(1.5);
  }
  std::string Active() { return w->scenes().activeScene().name(); }
  void Press(const std::string& name) {
    engine::SceneObject* o = w->Find(name);
    ASSERT_NE(o, nullptr) << name;
    auto* button = o->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr) << name;
    button->onClick.Invoke();
  }
  void ExpectNoErrors() {
    for (const std::string& line : w.log().lines()) EXPECT_FALSE(IsError(line)) << line;
  }
};

// Every scene of both lists builds and runs under its list's names after the boot, without an error line.
TEST_F(MenuFamiliesTest, EveryFamilySceneRunsInItsOwnList) {
  BootToMainMenu();
  for (const std::string list : {"Vehicle", "Episode"}) {
    ASSERT_TRUE(w->scenes().UseBuildList(list));
    const std::vector<std::string> names = w->scenes().buildList();
    ASSERT_EQ(names.size(), 4u);  // home at 2 and a restart's scene at 3, as the classic HUD asks
    for (const std::string& name : names) {
      SCOPED_TRACE(list + "/" + name);
      Load(name);
      w.StepFrames(8);
    }
  }
  ExpectNoErrors();
}

// The garage's door, the splash into its "Main_Menu", the menu's wiring, and the way home.
TEST_F(MenuFamiliesTest, TheGarageOpensThroughItsSplashAndGoesHomeThroughTheLoader) {
  BootToMainMenu();
  Press("RobotGarageBtn");
  w.StepFrames(2);
  EXPECT_EQ(w->scenes().activeBuildList(), "Vehicle");
  EXPECT_EQ(Active(), "Splash");
  w.StepFrames(3);
  ASSERT_EQ(Active(), "Main_Menu");
  w.StepFrames(2);
  auto* menu = w->FindObjectOfType<MenuController>();
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(menu->vahicles.size(), 4u);
  EXPECT_EQ(menu->vahiclePricesValue.size(), menu->vahicles.size());
  ASSERT_EQ(menu->levels.size(), 5u);
  for (auto& level : menu->levels) {
    ASSERT_GE(level->children().size(), 3u);
    EXPECT_EQ(level->children()[0]->name().rfind("Locked", 0), 0u) << "child 0 is the locked face";
    EXPECT_EQ(level->children()[2]->name().rfind("Next", 0), 0u) << "child 2 is the next face";
  }
  EXPECT_TRUE(menu->mainPnl->activeSelf());
  EXPECT_EQ(menu->mainCoinTxt->text(), "200");

  Press("MainMenuBtn");
  EXPECT_EQ(w->scenes().activeBuildList(), "Main");
  w.RunFor(3);
  EXPECT_EQ(Active(), "MainMenu");
  ExpectNoErrors();
}

// The episodes' door goes through their "Loading" to their "MainMenu" until an episode has started, and
// straight on to the episode afterwards; a restart of the mall comes back to the mall.
TEST_F(MenuFamiliesTest, TheEpisodesGoThroughTheirLoadingToTheMenuThenToTheEpisode) {
  BootToMainMenu();
  Press("EpisodesBtn");
  w.StepFrames(2);
  EXPECT_EQ(w->scenes().activeBuildList(), "Episode");
  EXPECT_EQ(Active(), "Loading");
  w.RunFor(3.1);
  ASSERT_EQ(Active(), "MainMenu");
  w.StepFrames(2);
  auto* menu = w->FindObjectOfType<Menus_Script_Handler>();
  ASSERT_NE(menu, nullptr) << "the family's MainMenu is the episode menu";
  EXPECT_EQ(engine::Prefs::GetInt("unlockLevel"), 10);

  Press("PlayBtn");
  Press("SelectCharButton");
  menu->PlayLevel(5);  // what Episode5Btn calls
  w.StepFrames(2);
  EXPECT_EQ(Active(), "Loading");
  w.RunFor(3.1);
  EXPECT_EQ(Active(), "GamePlay 3- ShoppingMall");
  w.StepFrames(2);
  auto* hud = w->FindObjectOfType<GamePlayHud>();
  ASSERT_NE(hud, nullptr);
  hud->OnRestartPressed();
  w.RunFor(3);
  EXPECT_EQ(Active(), "Loading") << "a restart asks the loader for index 3";
  w.RunFor(3.2);
  EXPECT_EQ(Active(), "GamePlay 3- ShoppingMall");
  ExpectNoErrors();
}

}  // namespace
