// The main menu's controller, the level selection and the coin counter.

#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/content/Prefs.h"
#include "engine/content/Settings.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "game/menus/locksunlock.h"
#include "game/services/ServicesFixture.h"

namespace {
using namespace engine;
using sneak::test::MenuFixture;

// ---- the modes, without the persistent ad manager (a menu opened on its own) ----

struct MainMenuTest : MenuFixture {
  void SetUp() override {
    MenuFixture::SetUp();
    // The builder is only stored here and runs when the menu is built, so a test must set
    // levelButtons before Boot. It captures this, which also lets the buttons count their clicks
    // in the fixture.
    buildMenu = [this](Scene& s) {
      SceneObject& root = s.CreateObject("Menu");
      auto& handler = root.AddComponent<MainMenuUIHandler>();
      for (auto [name, field] : {std::pair{"Settings", &MainMenuUIHandler::SettingsPanel},
                                 std::pair{"Modes", &MainMenuUIHandler::ModesSelectionPanel},
                                 std::pair{"Characters", &MainMenuUIHandler::CharacterSelectionPanel},
                                 std::pair{"Levels", &MainMenuUIHandler::LevelsSelectionPanel}}) {
        // Each panel is hidden before it is handed over through its member pointer, so a panel
        // found active later was opened by the handler.
        SceneObject& panel = root.CreateChild(name);
        panel.SetActive(false);
        handler.*field = &panel;
      }
      // With no level buttons the locksunlock component is not added at all, and levels() would
      // then dereference null. Tests that use levels() need levelButtons above 0.
      if (levelButtons > 0) {
        auto& levels = handler.LevelsSelectionPanel->AddComponent<locksunlock>();
        for (int i = 0; i < levelButtons; ++i) {
          SceneObject& b = handler.LevelsSelectionPanel->CreateChild("Level" + std::to_string(i));
          auto& button = b.AddComponent<ui::Button>();
          // Every button starts locked, so an interactable one was opened by the unlock pass.
          button.interactable = false;
          button.onClick.AddPersistentListener([this] { ++sceneWiredClicks; });  // as a scene wires it
          levels.buttons.emplace_back(&button);
          levels.Locks.emplace_back(&b.CreateChild("Lock"));
        }
      }
    };
  }
  MainMenuUIHandler& menu() { return MainMenuUIHandler::Instance(); }
  locksunlock& levels() { return *menu().LevelsSelectionPanel->GetComponent<locksunlock>(); }
  size_t EventCount() { return w->GetSystem<sdk::Analytics>().recentEvents().size(); }

  int levelButtons = 0;
  int sceneWiredClicks = 0;
};

TEST_F(MainMenuTest, PlayBeforeAnyModeIsChosenDoesNothing) {
  Boot();
  menu().OpenModeGamePlay();
  // Three seconds give a load started by mistake the time to show itself before the scene and the
  // cover are checked.
  w.RunFor(3);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(menu().CharacterSelectionPanel->activeSelf());
}

// Without the ad manager the modes still start and the panels still open; nothing is logged.
TEST_F(MainMenuTest, WithoutTheAdManagerModesStartAndPanelsOpenSilently) {
  Boot();
  menu().OpenSettigs();
  EXPECT_TRUE(menu().SettingsPanel->activeSelf());
  menu().CloseSettings();
  EXPECT_FALSE(menu().SettingsPanel->activeSelf());
  // Selecting a mode only records it, and OpenModeGamePlay acts on it. Mode 3 opens the character
  // panel inside the same scene, whereas mode 2 loads the House.
  menu().Selectmode3();
  menu().OpenModeGamePlay();
  EXPECT_TRUE(menu().CharacterSelectionPanel->activeSelf());
  EXPECT_EQ(Active(), "MainMenu");
  menu().Selectmode2();
  menu().OpenModeGamePlay();
  RunUntilScene("House");
  EXPECT_EQ(EventCount(), 0u);
}

// The chosen mode outlives the menu: back on the menu, play starts it again.
TEST_F(MainMenuTest, TheChosenModeIsRememberedAcrossAReturnToTheMenu) {
  Boot();
  menu().Selectmode2();
  menu().OpenModeGamePlay();
  RunUntilScene("House");
  LoadingScript::Instance().loadscene(2);
  RunUntilScene("MainMenu");
  EXPECT_EQ(MainMenuUIHandler::modeselector, 2);
  // The handler is fetched again because the one used before went away with its scene. Only the
  // static modeselector carries the choice over to the new one.
  MainMenuUIHandler::Instance().OpenModeGamePlay();
  RunUntilScene("House");
}

// The stored number counts the levels passed, and one more than that is open, up to the ten
// buttons: 3 opens 4, 9 opens 10, and 25 still opens 10.
struct LevelCase {
  const char* name;
  int stored;  // -1: nothing stored
  int expectOpen;
};

// Levels open in order up to "LevelsUnlocked"; every button, open or not, is bound to its own level, and the
// scene's own listeners are left alone (they are the scene's).
TEST_F(MainMenuTest, LevelsOpenInOrderUpToTheStoredProgress) {
  levelButtons = 10;
  Boot();
  // All the cases run on one menu, with the panel closed and reopened between them. The listener
  // count of 2 therefore also proves that opening again does not bind a level a second time.
  for (const LevelCase& c : {LevelCase{"fresh install", -1, 1}, LevelCase{"three passed", 3, 4},
                             LevelCase{"every level", 9, 10}, LevelCase{"beyond the last", 25, 10}}) {
    SCOPED_TRACE(c.name);
    // For a fresh install the key is left unwritten, which is a different case from a stored 0.
    if (c.stored >= 0) Prefs::SetInt(locksunlock::LevelsUnlocked, c.stored);
    menu().openLevelSelection();  // the unlock and binding passes run as the panel opens
    locksunlock& l = levels();
    int open = 0;
    for (size_t i = 0; i < l.buttons.size(); ++i) {
      const bool interactable = l.buttons[i]->interactable;
      EXPECT_EQ(interactable, static_cast<int>(i) < c.expectOpen) << i;
      EXPECT_EQ(l.Locks[i]->activeSelf(), !interactable) << i;
      EXPECT_EQ(l.buttons[i]->onClick.ListenerCount(), 2u) << i;  // the scene's and the level's, once
      // The bool adds 0 or 1, so the sum is the number of open levels.
      open += interactable;
    }
    EXPECT_EQ(open, c.expectOpen);
    menu().CloseLevelSelection();
  }
}

TEST_F(MainMenuTest, PressingALevelStoresItAndLoadsTheLevelMode) {
  levelButtons = 10;
  Prefs::SetInt(locksunlock::LevelsUnlocked, 3);
  Boot();
  menu().openLevelSelection();
  // With 3 stored, indices 0 to 3 are open, which makes index 4 the first locked one.
  levels().buttons[4]->Press();  // locked: nothing
  w.RunFor(0.2);
  EXPECT_FALSE(Prefs::HasKey(locksunlock::Temp_Level_Selected));
  EXPECT_FALSE(Covered());
  levels().buttons[2]->Press();
  // The stored level is the button's index counted from 0, so the third button stores 2.
  EXPECT_EQ(Prefs::GetInt(locksunlock::Temp_Level_Selected), 2);
  RunUntilScene("LevelMode");
}

// While the level mode's scene is not there, a level press shows the loading screen, logs why, and brings the
// player back to the level selection, uncovered, rather than hang on the loading screen.
TEST_F(MainMenuTest, ALevelWhoseSceneIsMissingLeavesThePlayerOnTheMenu) {
  levelButtons = 10;
  // This has to be set before Boot, which brings up the scenes the menu can load.
  withLevelMode = false;
  Boot();
  menu().openLevelSelection();
  levels().buttons[0]->Press();
  // The first level is stored as 0, so the default of -1 is needed to tell it from a key that was
  // never written.
  EXPECT_EQ(Prefs::GetInt(locksunlock::Temp_Level_Selected, -1), 0);
  // The two waits lie on either side of the recovery: at 0.3 seconds the loading screen must still
  // cover the menu, and four seconds later it must be gone.
  w.RunFor(0.3);
  EXPECT_TRUE(Covered());
  w.RunFor(4);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(w.log().Contains("LevelMode"));
  EXPECT_TRUE(menu().LevelsSelectionPanel->activeSelf());
  levels().buttons[0]->Press();  // and it can be tried again
  // Both presses reached the scene's own listener, so the button was still interactable after the
  // failed load.
  EXPECT_EQ(sceneWiredClicks, 2);
}

// The links the scene leaves empty come from the settings file; a press opens them through the platform.
TEST_F(MainMenuTest, TheLinksComeFromTheSettingsAndOpenThroughThePlatform) {
  auto& settings = content::Settings::Get();
  settings.Set("links.rateUs", "https://example.org/rate");
  settings.Set("links.moreApps", "https://example.org/more");
  settings.Set("links.privacyPolicy", "https://example.org/privacy");
  Boot();
  menu().openrateus();
  menu().moreapps();
  menu().privacypolicy();
  // The whole list is compared, so each call must open exactly one link, in the order of the
  // calls.
  EXPECT_EQ(Application::Of(w.world()).openedLinks(),
            (std::vector<std::string>{"https://example.org/rate", "https://example.org/more",
                                      "https://example.org/privacy"}));
  // The settings object is shared across the test program, so the example links are overwritten
  // here to keep them from reaching later tests.
  for (const char* key : {"links.rateUs", "links.moreApps", "links.privacyPolicy"}) settings.Set(key, "");
}

// ---- the coin counter ----

struct CoinCounterTest : ::testing::Test {
  void SetUp() override {
    updatecoinsui::instance.Reset();
    SceneObject& o = w->CreateObject("Coins");
    counter = &o.AddComponent<updatecoinsui>();
    // Three labels are used so that a counter refreshing only its first one would fail.
    for (int i = 0; i < 3; ++i) counter->Showtext.emplace_back(&o.CreateChild("T").AddComponent<ui::Text>());
    w.Step();
  }
  void ExpectShown(const std::string& value) {
    for (const auto& t : counter->Showtext) EXPECT_EQ(t->text(), value);
  }
  sneak::test::TestWorld w;
  updatecoinsui* counter = nullptr;
};

TEST_F(CoinCounterTest, SpendingLowersTheStoreAndEveryLabelBeforeTheCallReturns) {
  ExpectShown("0");
  // Writing the preference does not touch the labels. The next call has to start from the stored
  // 100, not from the 0 on show: 100 - 30 = 70, and then 70 + 5 = 75.
  Prefs::SetInt("PlayerCoins", 100);
  counter->updatingMinus(30);
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 70);
  ExpectShown("70");
  counter->updatingUI(5);
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 75);
  ExpectShown("75");
  // The log holds the balance from before the change, 100 and not 70.
  EXPECT_TRUE(w.log().Contains("Prev100"));
}

TEST_F(CoinCounterTest, ZeroOrANegativeAmountChangesNothingButIsLogged) {
  Prefs::SetInt("PlayerCoins", 40);
  counter->updatingUI(0);
  // Subtracting -3 would raise the balance to 43 if negative amounts were let through. The two log
  // entries show that both calls were still recorded.
  counter->updatingMinus(-3);
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 40);
  EXPECT_EQ(w.log().Count("Prev40"), 2);
}

TEST_F(CoinCounterTest, TheNewestCounterIsTheOneCallersReach) {
  EXPECT_EQ(updatecoinsui::instance.Get(), counter);
  auto& second = w->CreateObject("More").AddComponent<updatecoinsui>();
  // The second counter takes over the static instance as soon as it is added, with no step
  // between.
  EXPECT_EQ(updatecoinsui::instance.Get(), &second);
}

// C gives 50 coins, but only to a developer: with the developer overlay open.
TEST_F(CoinCounterTest, TheDeveloperKeyGivesFiftyCoinsOnlyWithTheOverlayOpen) {
  auto& input = InputSystem::Of(w.world());
  input.PressKey(KeyCode::C);
  w.Step();
  // The key is released and a step run before the second half, so that the next PressKey counts as
  // a new press and not as a key still held.
  input.ReleaseKey(KeyCode::C);
  w.Step();
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 0);
  Application::Of(w.world()).SetDeveloperOverlayOpen(true);
  input.PressKey(KeyCode::C);
  w.Step();
  input.ReleaseKey(KeyCode::C);
  w.Step();
  // One press gives one gift: the key is down for one step and released for the next, and the
  // total is 50, not 100.
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 50);
  ExpectShown("50");
  EXPECT_TRUE(w.log().Contains("Clicked"));
}

// ---- with the ad manager: banners, the remote switches read at the press, the events ----

struct MainMenuAdsTest : sneak::test::ServicesFixture {
  void SetUp() override {
    ServicesFixture::SetUp();
    // The chosen mode and both instances are static, so whatever an earlier test left in them is
    // cleared before this menu is registered.
    MainMenuUIHandler::modeselector = 0;
    MainMenuUIHandler::instance.Reset();
    LoadingScript::instance.Reset();
    tw.AddScene("Menu", [](Scene& s) {
      SceneObject& o = s.CreateObject("Menu");
      auto& handler = o.AddComponent<MainMenuUIHandler>();
      handler.SettingsPanel = &o.CreateChild("Settings");
      handler.CharacterSelectionPanel = &o.CreateChild("Characters");
      handler.SettingsPanel->SetActive(false);
      handler.CharacterSelectionPanel->SetActive(false);
    });
  }
  // The remote defaults go in before the menu loads, because the banners shown on opening depend
  // on them. Switches that are read at a press can still be changed later.
  void OpenMenu(std::vector<std::pair<std::string, sdk::RemoteConfig::DefaultValue>> defaults) {
    StartInitialised(std::move(defaults));
    tw->scenes().LoadScene("Menu");
    tw.Step();
    tw.Step();
  }
  // The result is null when the network holds no such banner, so a test should assert that it
  // exists before reading visible.
  const sdk::BannerView* Banner(sdk::AdFormat format, const std::string& id) { return ads().FindBanner(format, id); }
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : tw->GetSystem<sdk::Analytics>().recentEvents()) out.push_back(e.name);
    return out;
  }
};

TEST_F(MainMenuAdsTest, SettingsSwapsTheBannersAndItsAdSwitchIsReadAtThePress) {
  OpenMenu({{"Max_Small_Banner_AD", true}, {"Max_Big_Banner_AD", true}, {"Max_SettingsButton_AD", false}});
  MainMenuUIHandler& menu = MainMenuUIHandler::Instance();
  ASSERT_NE(Banner(sdk::AdFormat::Banner, manager().BannerID), nullptr);
  EXPECT_TRUE(Banner(sdk::AdFormat::Banner, manager().BannerID)->visible);
  menu.OpenSettigs();
  EXPECT_TRUE(menu.SettingsPanel->activeSelf());
  EXPECT_FALSE(Banner(sdk::AdFormat::Banner, manager().BannerID)->visible);
  EXPECT_TRUE(Banner(sdk::AdFormat::MRec, manager().RectBannerID)->visible);
  EXPECT_FALSE(timer().activeSelf()) << "no interstitial while the switch is off";
  menu.CloseSettings();
  EXPECT_TRUE(Banner(sdk::AdFormat::Banner, manager().BannerID)->visible);
  EXPECT_FALSE(Banner(sdk::AdFormat::MRec, manager().RectBannerID)->visible);

  // The switch is changed while the menu stays open, and the step lets the new default take
  // effect. A handler that kept the value from its start would show no countdown at the next
  // press.
  auto task = tw->GetSystem<sdk::RemoteConfig>().SetDefaultsAsync({{"Max_SettingsButton_AD", true}});
  tw.Step();
  menu.OpenSettigs();
  EXPECT_TRUE(timer().activeSelf()) << "switched on since the menu opened: the countdown starts";
  const auto events = Events();
  // Settings was opened twice, once with the ad switch off and once with it on, and the event is
  // logged both times.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Settings_Button_Clicked"), 2);
}

TEST_F(MainMenuAdsTest, ThePlayButtonShowsAnInterstitialOnlyWhenItsSwitchIsOn) {
  OpenMenu({{"Max_Play_Button_Ad", false}});
  MainMenuUIHandler::Instance().PlayButton();
  EXPECT_FALSE(timer().activeSelf());
  auto task = tw->GetSystem<sdk::RemoteConfig>().SetDefaultsAsync({{"Max_Play_Button_Ad", true}});
  tw.Step();
  MainMenuUIHandler::Instance().PlayButton();
  EXPECT_TRUE(timer().activeSelf());
  EXPECT_FALSE(MainMenuUIHandler::Instance().SettingsPanel->activeSelf()) << "it changes no panel";
}

TEST_F(MainMenuAdsTest, EachModeIsLoggedAndModeOneSwapsTheBanners) {
  OpenMenu({{"Max_Small_Banner_AD", true}, {"Max_Big_Banner_AD", true}});
  MainMenuUIHandler& menu = MainMenuUIHandler::Instance();
  menu.Selectmode3();
  menu.OpenModeGamePlay();
  EXPECT_TRUE(menu.CharacterSelectionPanel->activeSelf());
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events().back(), "PiboDravos_Mode_Selected");
  EXPECT_TRUE(Banner(sdk::AdFormat::Banner, manager().BannerID)->visible) << "modes 2 and 3 leave the banners";

  // Mode 1 is tried last because it changes the banners: the small one is hidden and the
  // rectangular one shown. Tried first, it would spoil the check that mode 3 leaves them alone.
  menu.Selectmode1();
  menu.OpenModeGamePlay();
  EXPECT_EQ(Events().back(), "Kestros_Mode_Selected");
  EXPECT_FALSE(Banner(sdk::AdFormat::Banner, manager().BannerID)->visible);
  EXPECT_TRUE(Banner(sdk::AdFormat::MRec, manager().RectBannerID)->visible);
}

}  // namespace
