// The vehicle-and-level menu and the episode menu: purchases, level faces, rewards, back navigation, switches.

#include <gtest/gtest.h>

#include <string>

#include "engine/content/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/soundManager.h"
#include "game/boot/LoadingSce.h"
#include "game/core/currentSceneChangeDetails.h"
#include "game/menus/EpisodeCourse.h"
#include "game/menus/MenuController.h"
#include "game/menus/Menus_Script_Handler.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// Plays through two menus by calling their button handlers directly, then checks preferences,
// panels and the scene reached. The fixtures register scene builders that wire a menu while it is
// inactive and wake it last, so preferences set before loading steer its start-up. Preferences
// outlast a reload within a test, which is how a later start is imitated. LevelButton adds its
// faces in the order Locked, Cleared, Next, and the checks find them by that position.
SceneObject& LevelButton(SceneObject& parent, const std::string& name) {
  SceneObject& b = parent.CreateChild(name);
  b.AddComponent<ui::Button>();
  b.CreateChild("Locked");
  b.CreateChild("Cleared");
  b.CreateChild("Next");
  return b;
}

// ---- the vehicle-and-level menu ----

struct VehicleMenuTest : ::testing::Test {
  void SetUp() override {
    // These statics outlive a scene and a test, so each test puts them back to a known state
    // first.
    soundManager::instance.Reset();
    currentSceneChangeDetails::GotoModesFromGameplay = false;
    currentSceneChangeDetails::sceneName = "MainMenu";
    w.AddScene("VehicleMenu", [this](Scene& s) { Build(s); });
    w.AddScene("Loading", [](Scene& s) { s.CreateObject("In Loading"); });
  }

  void Build(Scene& s) {
    SceneObject& root = s.CreateObject("Menu");
    root.SetActive(false);  // wired before it wakes, as a loaded scene is
    auto& m = root.AddComponent<MenuController>();
    // Each pair joins a child's name to the field it fills, and the same name is what skip is
    // compared with.
    for (auto [name, field] :
         {std::pair{"Main", &MenuController::mainPnl}, std::pair{"Vehicles", &MenuController::VahicleSelectPnl},
          std::pair{"Levels", &MenuController::LevelSelectPnl}, std::pair{"Settings", &MenuController::settingPnl},
          std::pair{"Buy", &MenuController::buyBtn}, std::pair{"Select", &MenuController::SelectBtn},
          std::pair{"Price", &MenuController::VahiclePrice},
          std::pair{"Episodes", &MenuController::EpisodeSelectionPanel},
          std::pair{"Exit", &MenuController::ExitPanel}}) {
      // Leaves the field null so that a test can make one start-up step fail. "Levels" cannot be
      // skipped this way, because the level buttons are created under that panel further down.
      if (skip == name) continue;
      m.*field = &root.CreateChild(name);
    }
    for (auto [name, field] : {std::pair{"MainCoins", &MenuController::mainCoinTxt},
                               std::pair{"VehicleCoins", &MenuController::vahicleCoinTxt},
                               std::pair{"LevelCoins", &MenuController::lvlCoinTxt},
                               std::pair{"Message", &MenuController::warnningEnoughCoinVahicleTxt},
                               std::pair{"PriceText", &MenuController::VahiclePriceText}}) {
      m.*field = &root.CreateChild(name).AddComponent<ui::Text>();
    }
    for (int k = 0; k < 4; ++k) m.vahicles.emplace_back(&root.CreateChild("Vehicle" + std::to_string(k)));
    // Prices go by the vehicle's index, so this list must stay as long as vahicles; vehicle 0
    // costs nothing.
    m.vahiclePricesValue = {0, 400, 600, 800};
    for (int i = 0; i < 5; ++i) m.levels.emplace_back(&LevelButton(*m.LevelSelectPnl, "Level" + std::to_string(i)));
    m.DragObject = &root.CreateChild("Drag").AddComponent<dragRotation>();
    root.SetActive(true);
  }

  // The step after loading lets the menu's start-up run. Calling Open again in the same test acts
  // as a later launch with the preferences kept.
  void Open() {
    w.LoadNow("VehicleMenu");
    w.Step();  // started
  }
  // Looked up anew on each call, since every Open builds another menu and a reference from before
  // it would be stale.
  MenuController& menu() { return *w->FindObjectOfType<MenuController>(); }
  std::string Message() { return menu().warnningEnoughCoinVahicleTxt->text(); }
  bool MessageShown() { return menu().warnningEnoughCoinVahicleTxt->gameObject().activeSelf(); }
  // 0 locked, 1 cleared, 2 next; -1 for any other mix of faces.
  int FaceOf(int i) {
    SceneObject& b = *menu().levels[static_cast<size_t>(i)];
    // activeSelf ignores the parents, so a face can be read even while the level panel is hidden.
    const bool f0 = b.children()[0]->activeSelf(), f1 = b.children()[1]->activeSelf(),
               f2 = b.children()[2]->activeSelf();
    if (f0 && !f1 && !f2) return 0;
    if (!f0 && f1 && !f2) return 1;
    if (!f0 && !f1 && f2) return 2;
    return -1;
  }
  bool Pressable(int i) { return menu().levels[static_cast<size_t>(i)]->GetComponent<ui::Button>()->interactable; }

  std::string skip;
  TestWorld w;
};

TEST_F(VehicleMenuTest, FirstRunGivesTwoHundredCoinsOnceAndOpensOnTheMainPanel) {
  Open();
  EXPECT_EQ(Prefs::GetInt("Coins"), 200);
  EXPECT_EQ(menu().mainCoinTxt->text(), "200");
  EXPECT_TRUE(menu().mainPnl->activeSelf());
  EXPECT_FALSE(menu().VahicleSelectPnl->activeSelf());
  EXPECT_FALSE(MessageShown());
  EXPECT_TRUE(menu().vahicles[0]->activeSelf());
  EXPECT_FALSE(menu().vahicles[1]->activeSelf());
  EXPECT_EQ(menu().DragObject->playerTransform.Get(), menu().vahicles[0].Get());
  // 35 differs from both the gift of 200 and a sum with it, so a second gift at the next start
  // would show.
  Prefs::SetInt("Coins", 35);
  Open();
  EXPECT_EQ(Prefs::GetInt("Coins"), 35);
}

TEST_F(VehicleMenuTest, ShortfallMessageThenPurchaseAtExactlyTheBalance) {
  Open();
  // Written straight to the preferences after start-up: the purchase must read the stored balance,
  // not one remembered from opening.
  Prefs::SetInt("Coins", 150);
  menu().NextCharacter();
  EXPECT_TRUE(menu().buyBtn->activeSelf());
  EXPECT_FALSE(menu().SelectBtn->activeSelf());
  EXPECT_EQ(menu().VahiclePriceText->text(), "400");
  menu().buyVahicleBtn();
  // The message names the shortfall, 400 - 150 = 250, not the price.
  EXPECT_EQ(Message(), "You Need More Then 250 Coins");
  EXPECT_EQ(Prefs::GetInt("Character1"), 0);
  w.RunFor(2.9);
  EXPECT_TRUE(MessageShown());
  // The message stays for three seconds: still there at 2.9, gone at 3.1.
  w.RunFor(0.2);
  EXPECT_FALSE(MessageShown());

  // A balance equal to the price is enough, and leaves 400 - 400 = 0 coins.
  Prefs::SetInt("Coins", 400);
  menu().buyVahicleBtn();
  EXPECT_EQ(Message(), "Purchase Successfull, Item Unlocked...");
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
  EXPECT_EQ(Prefs::GetInt("Character1"), 1);
  EXPECT_EQ(Prefs::GetInt("SelectedPlayer"), 1);
  EXPECT_EQ(menu().mainCoinTxt->text(), "0");
  EXPECT_FALSE(menu().buyBtn->activeSelf());
  EXPECT_TRUE(menu().SelectBtn->activeSelf());
}

// An older message's timer still hides the newer one when it runs out.
TEST_F(VehicleMenuTest, EachMessageHasItsOwnTimer) {
  Open();
  Prefs::SetInt("Coins", 0);
  menu().NextCharacter();
  menu().buyVahicleBtn();
  // The first message's timer ends at 3 s. The second message appears at 2 s, so at 3.1 s it is
  // hidden after only 1.1 s on screen.
  w.RunFor(2);
  Prefs::SetInt("Coins", 400);
  menu().buyVahicleBtn();
  EXPECT_TRUE(MessageShown());
  w.RunFor(1.1);
  EXPECT_FALSE(MessageShown());
}

TEST_F(VehicleMenuTest, BrowsingWrapsBothWays) {
  Open();
  menu().PreviousCharacter();
  // Going back from index 0 leads to the last of the four vehicles, and going forward from 3 leads
  // to 0 again.
  EXPECT_EQ(menu().vahicleIndx, 3);
  EXPECT_TRUE(menu().vahicles[3]->activeSelf());
  EXPECT_FALSE(menu().vahicles[0]->activeSelf());
  menu().NextCharacter();
  EXPECT_EQ(menu().vahicleIndx, 0);
  EXPECT_TRUE(menu().SelectBtn->activeSelf());
}

TEST_F(VehicleMenuTest, LevelFacesFollowTheModesClearCount) {
  struct Case {
    int clears;
    std::vector<int> faces;
    int pressable;
  };
  // With n clears, levels below n are cleared, level n is next and later ones are locked. For n =
  // 2 that gives 1, 1, 2, 0, 0 with three pressable buttons, n + 1 up to the five that exist. From
  // n = 5 on there is no next level left to mark.
  for (const Case& c : {Case{0, {2, 0, 0, 0, 0}, 1}, Case{2, {1, 1, 2, 0, 0}, 3}, Case{4, {1, 1, 1, 1, 2}, 5},
                        Case{5, {1, 1, 1, 1, 1}, 5}, Case{9, {1, 1, 1, 1, 1}, 5}}) {
    SCOPED_TRACE(c.clears);
    Prefs::SetInt("clearLevelsMode02", c.clears);
    Open();
    menu().gotoLevelSelection(2);
    EXPECT_EQ(Prefs::GetInt("Mode"), 2);
    // The clear count doubles as the zero-based index of the next level. It is stored unclamped,
    // so 9 clears store 9 although there are only five levels.
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), c.clears);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(FaceOf(i), c.faces[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(Pressable(i), i < c.pressable) << i;
    }
  }
}

TEST_F(VehicleMenuTest, RewardPaysTheCoinsFirstAndCountsTheVehiclePanelUp) {
  Open();
  Prefs::SetInt("Coins", 150);
  // The level reward is written to the clear count of the current mode, so mode 1 leads to
  // clearLevelsMode01.
  Prefs::SetInt("Mode", 1);
  menu().RewardVideoCoins = true;
  menu().RewardUnlockLevel = true;
  menu().UnlockLevelAsReward(3);
  // Both rewards are pending, but one call pays only one: 500 coins are added, 150 + 500 = 650,
  // and the level waits for the next call.
  menu().GiveRewardAfterAd(1);
  EXPECT_EQ(Prefs::GetInt("Coins"), 650);
  EXPECT_EQ(menu().mainCoinTxt->text(), "650");
  EXPECT_EQ(menu().lvlCoinTxt->text(), "650");
  EXPECT_FALSE(menu().RewardVideoCoins);
  EXPECT_TRUE(menu().RewardUnlockLevel);
  EXPECT_EQ(Prefs::GetInt("clearLevelsMode01"), 0);
  w.StepFrames(3);
  // The stored balance and the other two displays change at once, while the vehicle panel's number
  // climbs over several frames. After three frames it must lie strictly between the old and new
  // balance.
  const int shown = std::stoi(menu().vahicleCoinTxt->text());
  EXPECT_GT(shown, 150);
  EXPECT_LT(shown, 650);
  w.StepFrames(60);
  EXPECT_EQ(menu().vahicleCoinTxt->text(), "650");

  menu().GiveRewardAfterAd(1);  // the level this time
  // The level number given earlier becomes the clear count, so levels 0 to 2 count as cleared and
  // level 3 turns into the next one.
  EXPECT_EQ(Prefs::GetInt("clearLevelsMode01"), 3);
  EXPECT_FALSE(menu().RewardUnlockLevel);
  EXPECT_EQ(FaceOf(3), 2);

  menu().RewardVideoCoins = menu().RewardUnlockLevel = true;
  // A result of 0 drops both pending rewards without paying, so neither can be collected by a
  // later video.
  menu().GiveRewardAfterAd(0);  // the video was skipped
  EXPECT_FALSE(menu().RewardVideoCoins || menu().RewardUnlockLevel);
  EXPECT_EQ(Prefs::GetInt("Coins"), 650);
}

TEST_F(VehicleMenuTest, BackNavigationRulesInOrder) {
  Open();
  MenuController& m = menu();
  // Shows one panel and hides the other five, so each case starts from a known state whatever the
  // previous press left open.
  auto only = [&](SceneObject* shown) {
    for (SceneObject* p : {m.mainPnl.Get(), m.VahicleSelectPnl.Get(), m.LevelSelectPnl.Get(), m.settingPnl.Get(),
                           m.EpisodeSelectionPanel.Get(), m.ExitPanel.Get()})
      p->SetActive(p == shown);
  };
  struct Case {
    SceneObject* from;
    SceneObject* to;
  };
  for (const Case& c :
       {Case{m.mainPnl.Get(), m.ExitPanel.Get()}, Case{m.VahicleSelectPnl.Get(), m.mainPnl.Get()},
        Case{m.LevelSelectPnl.Get(), m.EpisodeSelectionPanel.Get()}, Case{m.settingPnl.Get(), m.mainPnl.Get()},
        Case{m.EpisodeSelectionPanel.Get(), m.mainPnl.Get()}, Case{m.ExitPanel.Get(), m.mainPnl.Get()}}) {
    SCOPED_TRACE(c.from->name());
    only(c.from);
    m.exitBtnAction();
    EXPECT_FALSE(c.from->activeSelf());
    EXPECT_TRUE(c.to->activeSelf());
  }
  // The vehicle panel goes before the level panel when both are up.
  only(m.VahicleSelectPnl.Get());
  // With both panels up, one press handles just the vehicle panel: the main panel opens and the
  // level panel stays as it was.
  m.LevelSelectPnl->SetActive(true);
  m.exitBtnAction();
  EXPECT_TRUE(m.mainPnl->activeSelf());
  EXPECT_TRUE(m.LevelSelectPnl->activeSelf());
  // Without the first-run mark the main panel has no exit question.
  only(m.mainPnl.Get());
  // Start-up has set this mark, so it is cleared by hand. The back button then leaves the main
  // panel up instead of asking about exit.
  Prefs::SetInt("WasFirstTime", 0);
  m.exitBtnAction();
  EXPECT_TRUE(m.mainPnl->activeSelf());
  EXPECT_FALSE(m.ExitPanel->activeSelf());
}

TEST_F(VehicleMenuTest, ComingBackFromGameplayOpensTheModesOnce) {
  // Must be set before Open, because start-up reads it and clears it again; a later start then
  // opens on the main panel.
  currentSceneChangeDetails::GotoModesFromGameplay = true;
  Open();
  EXPECT_FALSE(menu().mainPnl->activeSelf());
  EXPECT_TRUE(menu().EpisodeSelectionPanel->activeSelf());
  EXPECT_FALSE(currentSceneChangeDetails::GotoModesFromGameplay);
}

TEST_F(VehicleMenuTest, StartingALevelGoesThroughLoadingToTheClassicCourse) {
  Open();
  menu().selectLevelBtn(2);
  EXPECT_EQ(Prefs::GetInt("selectedLevel"), 2);
  w.StepFrames(3);
  // This fixture's Loading scene holds only a marker object, so nothing moves on from it and the
  // requested course can be read from sceneName.
  EXPECT_EQ(w->scenes().activeScene().name(), "Loading");
  EXPECT_EQ(currentSceneChangeDetails::sceneName, "GamePlay 3-New");
}

// A start-up step that fails is logged and the others still run.
TEST_F(VehicleMenuTest, EachGuardedStartUpStepLogsAndGoesOn) {
  // Leaves settingPnl null, so the step that sets up the panels throws. The checks below show that
  // the vehicle and level steps still ran.
  skip = "Settings";  // the panels step fails
  Prefs::SetInt("SelectedPlayer", 2);
  Prefs::SetInt("clearLevelsMode01", 1);
  Open();
  EXPECT_TRUE(w.log().Contains("Exception: settingPnl is not set"));
  // SetUp cleared the sound manager and no scene here creates one, so the music step fails as
  // well.
  EXPECT_TRUE(w.log().Contains("Exception: no sound manager"));  // the music step
  EXPECT_EQ(menu().vahicleIndx, 2);
  EXPECT_FALSE(menu().buyBtn->activeSelf());
  // One clear is stored, so level 1 is the next one.
  EXPECT_EQ(FaceOf(1), 2);
}

TEST_F(VehicleMenuTest, AMissingSelectedVehicleIsReportedNotFatal) {
  // Index 7 lies beyond the four vehicles; start-up must log the failure and still show the main
  // panel.
  Prefs::SetInt("SelectedPlayer", 7);
  Open();
  EXPECT_TRUE(w.log().Contains("Exception: "));
  EXPECT_TRUE(menu().mainPnl->activeSelf());
}

// ---- the episode menu ----

struct EpisodeMenuTest : ::testing::Test {
  void SetUp() override {
    // A static that LoadingSce shares between scenes and tests, so it is set afresh here.
    LoadingSce::menuOrGamePlay = true;
    w.AddScene("EpisodeMenu", [this](Scene& s) {
      SceneObject& root = s.CreateObject("Menu");
      root.SetActive(false);
      auto& m = root.AddComponent<Menus_Script_Handler>();
      for (auto [name, field] : {std::pair{"Characters", &Menus_Script_Handler::CharacterSelectPanel},
                                 std::pair{"Select", &Menus_Script_Handler::SelectCharButton},
                                 std::pair{"Buy", &Menus_Script_Handler::BuyCharButton},
                                 std::pair{"NotEnough", &Menus_Script_Handler::NotEnoughMoney},
                                 std::pair{"Rate", &Menus_Script_Handler::RateUSDialog},
                                 std::pair{"Main", &Menus_Script_Handler::main_menu_screen},
                                 std::pair{"Levels", &Menus_Script_Handler::level_selection},
                                 std::pair{"SoundOn", &Menus_Script_Handler::SoundON},
                                 std::pair{"SoundOff", &Menus_Script_Handler::SoundOff},
                                 std::pair{"MusicOn", &Menus_Script_Handler::MusicON},
                                 std::pair{"MusicOff", &Menus_Script_Handler::MusicOFF},
                                 std::pair{"Settings", &Menus_Script_Handler::SettingDialog}}) {
        m.*field = &root.CreateChild(name);
      }
      // CharPriceText holds the object rather than its Text, so the component is added separately
      // and has to be there for the price to be written.
      SceneObject& price = root.CreateChild("Price");
      price.AddComponent<ui::Text>();
      m.CharPriceText = &price;
      m.CoinsMainMenu = &root.CreateChild("Coins").AddComponent<ui::Text>();
      for (int k = 0; k < 4; ++k) m.characters.emplace_back(&root.CreateChild("Character" + std::to_string(k)));
      m.charPrice = {0, 300, 500, 2000};
      for (int i = 0; i < 10; ++i)
        m.level.emplace_back(&LevelButton(*m.level_selection, "Level" + std::to_string(i + 1)));
      root.SetActive(true);
    });
    // Unlike the vehicle menu's marker scene, this one runs the real LoadingSce, so it goes on to
    // another scene by itself.
    w.AddScene("Loading", [](Scene& s) { s.CreateObject("Screen").AddComponent<LoadingSce>(); });
    w.AddScene("GamePlay 3-New", [](Scene&) {});
    w.AddScene("GamePlay 3- ShoppingMall", [](Scene&) {});
    w.AddScene("MainMenu", [](Scene&) {});
  }
  Menus_Script_Handler& menu() { return *w->FindObjectOfType<Menus_Script_Handler>(); }
  std::string Active() { return w->scenes().activeScene().name(); }
  TestWorld w;
};

TEST_F(EpisodeMenuTest, FirstStartOwnsEveryCharacterAndOpensEveryLevel) {
  w.LoadNow("EpisodeMenu");
  w.Step();
  EXPECT_EQ(Prefs::GetInt("Coins"), 1000);
  EXPECT_EQ(Prefs::GetInt("FirstTimeCoins"), 1);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Prefs::GetInt("Character" + std::to_string(k)), 1);
  // All ten levels are open from the first start, so no button may show Locked, and Next stands on
  // the last one, index 9.
  EXPECT_EQ(Prefs::GetInt("unlockLevel"), 10);
  EXPECT_EQ(menu().CoinsMainMenu->text(), "1000");
  menu().SelectCharacterButton();
  EXPECT_TRUE(menu().level_selection->activeSelf());
  for (int i = 0; i < 10; ++i) {
    SceneObject& b = *menu().level[static_cast<size_t>(i)];
    EXPECT_TRUE(b.GetComponent<ui::Button>()->interactable);
    EXPECT_FALSE(b.children()[0]->activeSelf());
    EXPECT_EQ(b.children()[2]->activeSelf(), i == 9) << i;
  }
  // FirstTimeCoins is now 1, so the next start must leave the balance at 40 instead of giving 1000
  // again.
  Prefs::SetInt("Coins", 40);
  w.LoadNow("EpisodeMenu");
  w.Step();
  EXPECT_EQ(Prefs::GetInt("Coins"), 40);
}

TEST_F(EpisodeMenuTest, TooFewCoinsShowsTheMessageForTwoSecondsAndRefreshesTheDisplay) {
  // Without this mark, start-up would count as the first and hand over every character, leaving
  // nothing to buy.
  Prefs::SetInt("FirstTimeCoins", 1);  // a later start: nothing bought yet
  Prefs::SetInt("Coins", 100);
  w.LoadNow("EpisodeMenu");
  w.Step();
  menu().NextCharacter();
  EXPECT_TRUE(menu().BuyCharButton->activeSelf());
  EXPECT_EQ(menu().CharPriceText->GetComponent<ui::Text>()->text(), "300");
  // Changed behind the menu's back: the display can reach 120 only if the refused purchase
  // refreshes it.
  Prefs::SetInt("Coins", 120);
  menu().BuyCharacter();
  EXPECT_TRUE(menu().NotEnoughMoney->activeSelf());
  EXPECT_EQ(menu().CoinsMainMenu->text(), "120");
  w.RunFor(1.9);
  EXPECT_TRUE(menu().NotEnoughMoney->activeSelf());
  w.RunFor(0.2);
  EXPECT_FALSE(menu().NotEnoughMoney->activeSelf());
  Prefs::SetInt("Coins", 300);
  menu().BuyCharacter();
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
  EXPECT_EQ(Prefs::GetInt("Character1"), 1);
  EXPECT_TRUE(menu().SelectCharButton->activeSelf());
}

TEST_F(EpisodeMenuTest, SoundFacesFollowTheSwitchBeforeThePress) {
  w.LoadNow("EpisodeMenu");
  w.Step();
  // The face shown is that of the state before the press: with Sound at 1, SoundON appears while 0
  // is stored, and the next press does the reverse.
  Prefs::SetInt("Sound", 1);
  menu().OnSoundPressed();
  EXPECT_TRUE(menu().SoundON->activeSelf());
  EXPECT_FALSE(menu().SoundOff->activeSelf());
  EXPECT_EQ(Prefs::GetInt("Sound"), 0);
  menu().OnSoundPressed();
  EXPECT_FALSE(menu().SoundON->activeSelf());
  EXPECT_TRUE(menu().SoundOff->activeSelf());
  EXPECT_EQ(Prefs::GetInt("Sound"), 1);

  menu().OnMusicPressed();  // music on: turn it off
  EXPECT_TRUE(menu().MusicON->activeSelf());
  // MenuMusic runs opposite to Sound: 1 means the music is off, and an absent key or 0 means it is
  // on.
  EXPECT_EQ(Prefs::GetInt("MenuMusic"), 1);
  menu().OnMusicPressed();
  EXPECT_TRUE(menu().MusicOFF->activeSelf());
  EXPECT_EQ(Prefs::GetInt("MenuMusic"), 0);
}

TEST_F(EpisodeMenuTest, LevelsGoThroughLoadingToTheirCourseAndLoadingStaysOnGameplay) {
  struct Case {
    int level;
    const char* scene;
  };
  // The level number decides the course: 5 leads to the shopping mall scene and 3 to the classic
  // one.
  for (const Case& c : {Case{5, "GamePlay 3- ShoppingMall"}, Case{3, "GamePlay 3-New"}}) {
    w.LoadNow("EpisodeMenu");
    w.Step();
    menu().PlayLevel(c.level);
    EXPECT_EQ(Prefs::GetInt("Selected_level"), c.level);
    w.Step();
    EXPECT_EQ(Active(), "Loading");
    // Loading holds for three seconds: still there at 2.9, on the course by 3.1.
    w.RunFor(2.9);
    EXPECT_EQ(Active(), "Loading");
    w.RunFor(0.2);
    EXPECT_EQ(Active(), c.scene);
  }
  // No PlayLevel comes before this load. MainMenu is registered too, so a wrong turn back to the
  // menu would show up as the active scene.
  w.LoadNow("Loading");  // any later loading screen of the family
  w.RunFor(3.1);
  EXPECT_EQ(Active(), "GamePlay 3-New");
}

// The episode family's classic scene picks the course of the episode before the HUD reads it.
TEST(EpisodeCourseTest, TheEpisodeNumberPicksItsCourseAndAnUnknownOneKeepsTheStoredCourse) {
  struct Case {
    int episode;  // 0: absent
    int mode;
    int level;
  };
  // Episode n reads entry n - 1 of both lists: 7 takes entry 6, which is mode 2, level 1. An
  // absent number counts as episode 1, while 11 and -1 fall outside the ten entries and leave the
  // stored course alone.
  for (const Case& c : {Case{0, 1, 0}, Case{4, 1, 3}, Case{7, 2, 1}, Case{10, 2, 4}, Case{11, 3, 2}, Case{-1, 3, 2}}) {
    SCOPED_TRACE(c.episode);
    TestWorld w;
    if (c.episode != 0) Prefs::SetInt("Selected_level", c.episode);
    // Mode 3 appears nowhere in the course lists, so finding it afterwards proves that the stored
    // course was kept.
    Prefs::SetInt("Mode", 3);
    Prefs::SetInt("selectedLevel", 2);
    w.AddScene("Episode", [](Scene& s) {
      auto& course = s.CreateObject("EpisodeCourse").AddComponent<EpisodeCourse>();
      course.modes = {1, 1, 1, 1, 0, 2, 2, 2, 2, 2};
      course.levels = {0, 1, 2, 3, 0, 0, 1, 2, 3, 4};
    });
    // No step follows: the course must already be written when loading ends, before a first frame
    // in which other objects could read it.
    w.LoadNow("Episode");
    EXPECT_EQ(Prefs::GetInt("Mode"), c.mode);
    EXPECT_EQ(Prefs::GetInt("selectedLevel"), c.level);
  }
}

}  // namespace
