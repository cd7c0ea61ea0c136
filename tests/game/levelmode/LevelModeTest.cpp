/*
 * Tests the level mode: the manager that picks, pays, pauses and ends levels, and the drawers,
 * cabinets, doors, puzzle objects and countdown that feed it. StartRun builds the manager from the
 * stored keys, after which a test adds its own objects and steps a frame so that they start.
 * Objects the player looks at borrow the manager's single action button through Interact, and the
 * test then fires the button's click. Level handlers inspect their drawers and cabinets and ask
 * the manager for the complete or the fail panel. Failing waits about 4 s of game time, so many
 * checks sit just before and just after a limit.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/interaction/DoorOpener.h"
#include "game/interaction/DrawerOpener.h"
#include "game/interaction/KitchenCabnitOpener.h"
#include "game/levelmode/GamePlayManagerMode2.h"
#include "game/levelmode/LevelHandlers.h"
#include "game/menus/updatecoinsui.h"
#include "game/puzzles/OwnComputerHandler.h"
#include "game/puzzles/ScrewDriverCatch.h"
#include "game/scripting/timeManagerScript.h"
#include "game/services/ServicesFixture.h"

namespace {
using namespace engine;

// The level mode with `levels` empty levels, its three panels, the action button and a coin counter, started
// with the ad manager (so the level events are logged).
class LevelModeTest : public sneak::test::ServicesFixture {
 protected:
  // A test must store its selected level and progress before calling this. The root is kept
  // inactive until the panels, button, levels and rewards are in place, since the manager reads
  // them once it is activated. Level i pays 100 + 10 * i, so level 3 pays 130.
  GamePlayManagerMode2& StartRun(int levels = 10, bool withCounter = true) {
    Start();
    SceneObject& root = tw->CreateObject("LevelManager");
    root.SetActive(false);
    auto& manager = root.AddComponent<GamePlayManagerMode2>();
    // The three panels differ only in the field they fill, so a list of member pointers does for
    // all of them.
    for (auto field : {&GamePlayManagerMode2::GamePausePanel, &GamePlayManagerMode2::GameCompletePanel,
                       &GamePlayManagerMode2::GameFailPanel}) {
      SceneObject& panel = root.CreateChild("Panel");
      panel.SetActive(false);
      manager.*field = &panel;
    }
    SceneObject& button = root.CreateChild("DrawerOpenButton");
    manager.DrawerOpenButton = &button.AddComponent<ui::Button>();
    button.SetActive(false);
    for (int i = 0; i < levels; ++i) {
      manager.Levels.emplace_back(&tw->CreateObject("Level" + std::to_string(i)));
      manager.LevelRewards.push_back(100 + 10 * i);
    }
    if (withCounter) {
      SceneObject& coins = tw->CreateObject("Coins");
      coins.AddComponent<updatecoinsui>().Showtext.emplace_back(&coins.AddComponent<ui::Text>());
    }
    root.SetActive(true);
    tw.Step();
    return manager;
  }
  // Closed is z = 0 and open is z = 1, so a drawer's z position reads directly as how far out it
  // is.
  DrawerOpener& Drawer(const char* name = "Drawer") {
    SceneObject& object = tw->CreateObject(name);
    auto& drawer = object.AddComponent<DrawerOpener>();
    drawer.drawerclosepos = {0, 0, 0};
    drawer.draweropenpos = {0, 0, 1};
    return drawer;
  }
  KitchenCabnitOpener& Cabinet() {
    auto& cabinet = tw->CreateObject("Cabinet").AddComponent<KitchenCabnitOpener>();
    cabinet.OpenCabnitrot = {0, 90, 0};
    return cabinet;
  }
  // Looks through the recent events for an exact name; the level number is part of the name, so a
  // wrong level also counts as not logged.
  bool Logged(const std::string& name) {
    for (const auto& e : tw->GetSystem<sdk::Analytics>().recentEvents()) {
      if (e.name == name) return true;
    }
    return false;
  }
};

TEST_F(LevelModeTest, WithNoStoredSelectionTheFirstLevelRuns) {
  GamePlayManagerMode2& manager = StartRun();
  EXPECT_EQ(manager.currentlevelno, 0);
  EXPECT_TRUE(manager.Levels[0]->activeSelf());
  for (size_t i = 1; i < manager.Levels.size(); ++i) EXPECT_FALSE(manager.Levels[i]->activeSelf());
  EXPECT_TRUE(Logged("Pibo_Level_0_Start"));
  manager.gamepause();
  EXPECT_FLOAT_EQ(tw->time().timeScale(), 0.00001f);
  EXPECT_TRUE(Logged("Pibo_Level_0_Paused"));
}

// The first result wins: the second completion adds nothing and the later fail neither shows its
// panel nor logs. Level 3 pays 130 on top of the 5 coins stored.
TEST_F(LevelModeTest, CompletingTwicePaysOnceAndBlocksTheFail) {
  Prefs::SetInt("Temp_Level_Selected", 3);
  Prefs::SetInt("PlayerCoins", 5);
  GamePlayManagerMode2& manager = StartRun();
  manager.ShowGameCompletePanel();
  manager.ShowGameCompletePanel();
  manager.ShowGameFailPanel();
  tw.RunFor(10);  // the counter counts the coins in
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 5 + 130);
  EXPECT_TRUE(manager.GameCompletePanel->activeSelf());
  EXPECT_FALSE(manager.GameFailPanel->activeSelf());
  EXPECT_TRUE(Logged("Pibo_Level_3_Complete"));
  EXPECT_FALSE(Logged("Pibo_Level_3_Failed"));
}

TEST_F(LevelModeTest, TheRewardIsKeptWithoutACoinCounter) {
  Prefs::SetInt("PlayerCoins", 0);
  GamePlayManagerMode2& manager = StartRun(10, false);
  manager.ShowGameCompletePanel();
  // Level 0's 100 coins are stored by the time the call returns; no frame runs in between, so the
  // payment can't depend on a counter.
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 100);
}

TEST_F(LevelModeTest, NextOpensTheFollowingLevelInOrder) {
  struct Case {
    int level, unlocked;
    int selectedAfter, unlockedAfter;
    const char* event;
  };
  // Next selects level + 1, and progress rises only if that level was not open yet. Index 9 is the
  // last of ten levels, so nothing moves and the event keeps the number 9. In the other cases the
  // event names the level being opened, such as 3 after 2.
  for (const Case c : {Case{2, 2, 3, 3, "Pibo_Level_3_Next"},       // the next level opens now
                       Case{2, 6, 3, 6, "Pibo_Level_3_Next"},       // already open: progress unchanged
                       Case{9, 9, 9, 9, "Pibo_Level_9_Next"},       // the last level: home
                       Case{4, 12, 5, 12, "Pibo_Level_5_Next"}}) {  // progress past the end still plays on
    SetUp();
    Prefs::SetInt("Temp_Level_Selected", c.level);
    Prefs::SetInt("LevelsUnlocked", c.unlocked);
    GamePlayManagerMode2& manager = StartRun();
    manager.NextButton();
    EXPECT_EQ(Prefs::GetInt("Temp_Level_Selected"), c.selectedAfter) << c.level << " " << c.unlocked;
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.unlockedAfter) << c.level << " " << c.unlocked;
    EXPECT_TRUE(Logged(c.event)) << c.event;
  }
}

TEST_F(LevelModeTest, TheKitchenFailsOnlyWithADrawerAndACabinetOpen) {
  struct Case {
    bool drawerOpen, cabinetOpen, fails;
  };
  // Only the last case fails. An open drawer alone or an open cabinet alone still completes the
  // level, so the handler must find one of each.
  for (const Case c :
       {Case{true, false, false}, Case{false, true, false}, Case{false, false, false}, Case{true, true, true}}) {
    SetUp();
    GamePlayManagerMode2& manager = StartRun();
    auto& kitchen = tw->CreateObject("Kitchen").AddComponent<Level8Handler>();
    int failedMoments = 0;
    kitchen.LevelFailed.AddListener([&] { ++failedMoments; });
    DrawerOpener& drawer = Drawer();
    KitchenCabnitOpener& cabinet = Cabinet();
    kitchen.KitchenallDrawers.emplace_back(&drawer);
    kitchen.KitchenallCabnits.emplace_back(&cabinet);
    // The handler, drawer and cabinet were created after StartRun, so they need this frame to
    // start before they are toggled.
    tw.Step();
    if (c.drawerOpen) drawer.toggledrawerstate();
    if (c.cabinetOpen) cabinet.toggleCabnitstate();
    kitchen.LevelCompleteDecision();
    // Completion and the LevelFailed event come within the call itself; only the fail panel is
    // delayed.
    EXPECT_EQ(manager.GameCompletePanel->activeSelf(), !c.fails);
    EXPECT_EQ(failedMoments, c.fails ? 1 : 0);
    tw.RunFor(3.9);
    // The delay is about 4 s: no panel at 3.9 s, and one at 4.1 s if the level failed.
    EXPECT_FALSE(manager.GameFailPanel->activeSelf());
    tw.RunFor(0.2);
    EXPECT_EQ(manager.GameFailPanel->activeSelf(), c.fails) << c.drawerOpen << c.cabinetOpen;
  }
}

TEST_F(LevelModeTest, APauseHoldsTheFailDelay) {
  GamePlayManagerMode2& manager = StartRun();
  auto& room = tw->CreateObject("Room").AddComponent<Level5Handler>();
  DrawerOpener& drawer = Drawer();
  room.RoomallDrawers.emplace_back(&drawer);
  tw.Step();
  // In this handler a single open drawer is enough to fail, unlike in the kitchen.
  drawer.toggledrawerstate();
  room.LevelCompleteDecision();
  EXPECT_TRUE(tw.log().Contains("Level Failed here"));
  tw.RunFor(1);
  manager.gamepause();
  // At a time scale of 0.00001, 30 s of running add only 0.0003 s to the delay.
  tw.RunFor(30);
  EXPECT_FALSE(manager.GameFailPanel->activeSelf());
  manager.gameResume();
  // Game time is now 1 + 2.9 s, just short of the 4 s limit; the next 0.2 s crosses it, which
  // shows that the pause neither restarted nor used up the delay.
  tw.RunFor(2.9);
  EXPECT_FALSE(manager.GameFailPanel->activeSelf());
  tw.RunFor(0.2);
  EXPECT_TRUE(manager.GameFailPanel->activeSelf());
  EXPECT_TRUE(Logged("Pibo_Level_0_Failed"));
}

TEST_F(LevelModeTest, ADrawerRemembersBeingShutAndTurnsRoundMidMove) {
  GamePlayManagerMode2& manager = StartRun();
  auto& hall = tw->CreateObject("Hall").AddComponent<LevelFourHanlder>();
  SceneObject& footprints = tw->CreateObject("Footprints");
  footprints.SetActive(false);
  hall.GobackFootprints = &footprints;
  DrawerOpener& drawer = Drawer();
  // The drawer is listed with both the hall, which judges it, and the manager.
  hall.halldrawers.emplace_back(&drawer);
  manager.alldrawers.emplace_back(&drawer);
  tw.Step();

  // Looking at it lends it the button.
  drawer.Interact();
  ASSERT_TRUE(manager.DrawerOpenButton->gameObject().activeSelf());
  manager.DrawerOpenButton->onClick.Invoke();
  EXPECT_TRUE(drawer.isdraweropen);
  EXPECT_FALSE(drawer.isAnyTimeInteractedOrNot);  // only opened
  tw.RunFor(0.1);                                 // half way out
  const float halfWay = drawer.transform().position().z;
  EXPECT_GT(halfWay, 0.2f);
  EXPECT_LT(halfWay, 0.8f);
  // The flag flips at the click, not at the end of the move, so this second click counts as a shut
  // even though the drawer never reached its open position.
  manager.DrawerOpenButton->onClick.Invoke();  // back at once, from where it is
  EXPECT_FALSE(drawer.isdraweropen);
  EXPECT_TRUE(drawer.isAnyTimeInteractedOrNot);
  // The hall reacts to that first shut at once: no frame runs between the click and these checks.
  EXPECT_TRUE(hall.Drawerstate);
  EXPECT_TRUE(footprints.activeSelf());
  tw.Step();
  // One frame later it must already be nearer to closed than the halfway point, which rules out
  // finishing the opening move first.
  EXPECT_LT(drawer.transform().position().z, halfWay);
  tw.RunFor(0.3);
  EXPECT_NEAR(drawer.transform().position().z, 0.0f, 1e-4f);
  // Looking away gives the shared button back by hiding it.
  drawer.NonInteract();
  EXPECT_FALSE(manager.DrawerOpenButton->gameObject().activeSelf());

  hall.LevelCompleteDecision();  // everything shut again
  EXPECT_TRUE(manager.GameCompletePanel->activeSelf());
}

TEST_F(LevelModeTest, AnyoneLeavingTheTriggerDoorShutsIt) {
  StartRun();
  SceneObject& doorObject = tw->CreateObject("Door");
  auto& door = doorObject.AddComponent<DoorOpener>();
  door.dooropenrot = {0, 90, 0};
  // This is the tag that the door lets in, not the tag of the door's own object.
  door.tag = "Player";
  door.animspeed = 0.5f;
  SceneObject& child = tw->CreateObject("Child");
  child.SetTag("Player");
  auto& childCollider = child.AddComponent<BoxCollider>();
  SceneObject& cat = tw->CreateObject("Cat");
  auto& catCollider = cat.AddComponent<BoxCollider>();
  tw.Step();
  // The trigger methods are called directly with a collider, so no physics overlap is needed. The
  // tag is checked on entering only.
  door.OnTriggerEnter(catCollider);  // no tag of the door's: stays shut
  tw.RunFor(1);
  EXPECT_NEAR(doorObject.transform().eulerAngles().y, 0.0f, 0.5f);
  door.OnTriggerEnter(childCollider);
  // One second is ample for a full swing at an animspeed of 0.5.
  tw.RunFor(1);
  EXPECT_NEAR(doorObject.transform().eulerAngles().y, 90.0f, 0.5f);
  door.OnTriggerExit(catCollider);  // the cat was never let in, yet its leaving shuts the door
  tw.RunFor(1);
  EXPECT_NEAR(doorObject.transform().eulerAngles().y, 0.0f, 0.5f);
}

TEST_F(LevelModeTest, TheScrewdriverFliesIntoTheHand) {
  GamePlayManagerMode2& manager = StartRun();
  SceneObject& player = tw->CreateObject("Player");
  player.transform().SetPosition({5, 0, 0});
  // The screwdriver is expected to end up under this child and not under the player object itself.
  SceneObject& body = player.CreateChild("Body");
  SceneObject& hand = tw->CreateObject("Hand");
  hand.transform().SetPosition({5, 1, 0.3f});
  manager.Player = &player;
  manager.playerhandpos = &hand;
  auto& screwdriver = tw->CreateObject("Screwdriver").AddComponent<ScrewDriverCatch>();
  int caught = 0;
  screwdriver.screwcatched.AddListener([&] { ++caught; });
  tw.Step();
  screwdriver.Interact();
  manager.DrawerOpenButton->onClick.Invoke();
  // The flag, the event and the new parent are set by the click itself, before the flight has
  // moved a frame.
  EXPECT_TRUE(screwdriver.isscrewcathed);
  EXPECT_EQ(caught, 1);
  EXPECT_EQ(screwdriver.gameObject().parent(), &body);
  // Half a second covers the flight, after which x and y match the hand's 5 and 1.
  tw.RunFor(0.5);
  const Vec3 at = screwdriver.transform().position();
  EXPECT_NEAR(at.x, 5.0f, 1e-3f);
  EXPECT_NEAR(at.y, 1.0f, 1e-3f);
}

TEST_F(LevelModeTest, TheComputerSendsAndDadAnswersEightSecondsLater) {
  GamePlayManagerMode2& manager = StartRun();
  SceneObject& panel = tw->CreateObject("ComputerPanel");
  panel.SetActive(false);
  manager.computerPanel = &panel;
  auto& computer = tw->CreateObject("Computer").AddComponent<OwnComputerHandler>();
  int sent = 0, answered = 0;
  computer.onMessageSending.AddListener([&] { ++sent; });
  computer.EndEvent.AddListener([&] { ++answered; });
  tw.Step();
  // Interact only lends the button; the panel opens on the click.
  computer.Interact();
  manager.DrawerOpenButton->onClick.Invoke();
  EXPECT_TRUE(panel.activeSelf());
  computer.messagesenttodad();
  tw.RunFor(0.25);
  EXPECT_EQ(sent, 1);
  // That makes 8.05 s since sending with no answer yet; the next 0.2 s reaches 8.25 s, by when it
  // has come.
  tw.RunFor(7.8);
  EXPECT_EQ(answered, 0);
  tw.RunFor(0.2);
  EXPECT_EQ(answered, 1);
}

// The last field is the fraction in thousandths, rounded and not padded: 75.25 is 1 min 15 s and
// 250, and 5.0 ends in a bare 0. Rounding does not carry into the seconds, so 59.9996 gives 999.6,
// shown as 1000 after 59. Negative times show as zero.
TEST(TimeDisplay, FormatsMinutesSecondsAndThousandths) {
  EXPECT_EQ(timeManagerScript::FormatTime(75.25f), "01:15:250");
  EXPECT_EQ(timeManagerScript::FormatTime(5.0f), "00:05:0");
  EXPECT_EQ(timeManagerScript::FormatTime(59.9996f), "00:59:1000");
  EXPECT_EQ(timeManagerScript::FormatTime(-3.0f), "00:00:0");
}

TEST_F(LevelModeTest, TheCountdownWarnsThenFailsOnce) {
  Prefs::SetInt("Temp_Level_Selected", 1);
  GamePlayManagerMode2& manager = StartRun();
  SceneObject& clock = tw->CreateObject("Clock");
  clock.SetActive(false);
  auto& timer = clock.AddComponent<timeManagerScript>();
  // The time limit is looked up by the selected level, so level 1 gets 11 s. The clock stays
  // inactive until its limits, label and warning are set, because it takes the limit as it is
  // activated.
  timer.levelsTimer = {30, 11};
  auto& label = clock.AddComponent<ui::Text>();
  timer.timetext = &label;
  SceneObject& warning = tw->CreateObject("TimeIsLow");
  warning.SetActive(false);
  timer.TimeisLOw = &warning;
  int fails = 0;
  timer.showLevelFailedevent.AddListener([&] {
    ++fails;
    manager.ShowGameFailPanel();
  });
  clock.SetActive(true);
  EXPECT_FLOAT_EQ(timeManagerScript::timeValue, 11.0f);
  tw.RunFor(1.1);  // 9.9 s left
  EXPECT_TRUE(warning.activeSelf());
  EXPECT_EQ(label.color, timer.Redcolor);
  EXPECT_EQ(fails, 0);
  // The 9.9 s left run out with 0.1 s to spare, and the value stops at 0 instead of going
  // negative.
  tw.RunFor(10);
  EXPECT_FLOAT_EQ(timeManagerScript::timeValue, 0.0f);
  EXPECT_EQ(label.text(), "00:00:0");
  const int before = fails;
  EXPECT_GT(before, 0);
  tw.StepFrames(5);
  // The event repeats each frame once time is up, so whatever listens to it must cope with
  // repeated calls.
  EXPECT_EQ(fails, before + 5);  // every frame at 0
  EXPECT_TRUE(manager.GameFailPanel->activeSelf());
  int failedEvents = 0;
  // Despite the repeated calls, the manager logs the failure just once.
  for (const auto& e : tw->GetSystem<sdk::Analytics>().recentEvents()) failedEvents += e.name == "Pibo_Level_1_Failed";
  EXPECT_EQ(failedEvents, 1);
}
}  // namespace
