#include "HouseFixture.h"
#include "engine/content/Prefs.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/core/LoadingScript.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventorySlot.h"
#include "game/interaction/SimpleDoubleAnimationObj.h"
#include "game/interaction/SimpleInteractableObj.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

bool Shown(World& world, const char* name) {
  SceneObject* o = world.Find(name);
  return o && o->activeInHierarchy();
}

class HouseHudTest : public ContentFixture {
 protected:
  void LoadHouse() {
    Load("House");
    ASSERT_NE(UIHandler::Instance.Get(), nullptr);
    SkipOpeningCutscene();
  }
  World& world() { return w.world(); }
};

TEST_F(HouseHudTest, TheHouseStartsItsLevelRun) {
  Prefs::SetFloat("MusicLevel", 0.3f);
  Prefs::SetFloat("SoundLevel", 0.4f);
  LoadHouse();
  // The volume sliders waking up do not overwrite the player's stored levels.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicLevel", 1), 0.3f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundLevel", 1), 0.4f);
  UIHandler& hud = *UIHandler::Instance;
  EXPECT_FALSE(PlayerController::IsStealth());
  EXPECT_EQ(&PlayerController::Instance().gameObject(), &Object("Player"));
  EXPECT_TRUE(hud.AdtimerIsRunning);
  const float before = hud.timeToShowAd;
  w.RunFor(1);
  EXPECT_LT(hud.timeToShowAd, before);
  // The first objective is on the hint panel; the hand button waits for something to look at.
  EXPECT_EQ(ui::ReadText(world(), "HintText"),
            "Get out of your room: the padlock's code is on the notepad on your desk.");
  EXPECT_FALSE(Shown(world(), "InteractBtn"));
  EXPECT_FALSE(Shown(world(), "PausePanel"));
  EXPECT_TRUE(Object("HintMarker0").activeSelf());  // the first objective's marker, over the notepad
  EXPECT_FALSE(Object("HintMarker1").activeSelf());
  EXPECT_EQ(ui::ReadText(world(), "CashText"), "0");
  // The stealth button switches the child's speed, and says so.
  EXPECT_EQ(ui::ReadText(world(), "StealthText"), "Run: off");
  EXPECT_TRUE(ui::Click(world(), "StealthBtn"));
  EXPECT_TRUE(PlayerController::IsStealth());
  EXPECT_EQ(ui::ReadText(world(), "StealthText"), "Run: on");
  EXPECT_FLOAT_EQ(Object("Player").GetComponent<CharacterController>()->runningSpeed, 2.6f);
}

TEST_F(HouseHudTest, APickUpFillsItsSlotAndATapShowsItsNameForThreeSeconds) {
  LoadHouse();
  const Vec3 notepad = PositionOf("NotepadKidsRoom");
  LookFrom(notepad + Vec3{1.4f, 0.6f, 0}, notepad);
  w.Step();
  ASSERT_TRUE(Shown(world(), "InteractBtn"));
  EXPECT_EQ(UIHandler::CenterDot()->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(ui::Click(world(), "InteractBtn"));
  w.Step();
  EXPECT_EQ(w->Find("NotepadKidsRoom"), nullptr);  // picked: gone from the desk
  ASSERT_EQ(Inventory::Instance().items.size(), 1u);
  EXPECT_EQ(Inventory::Instance().items[0]->itemName, InventoryItemName::NotepadKidsRoom);
  auto* slot = Object("Slot1").GetComponent<InventorySlot>();
  ASSERT_TRUE(slot->icon);
  EXPECT_TRUE(slot->icon->gameObject().activeSelf());
  EXPECT_EQ(slot->icon->sprite, "Icons/Notepad");
  EXPECT_FALSE(Shown(world(), "Slot1Name"));

  // A tap on the slot shows the notepad (the item's action) and the item's name for 3 seconds.
  EXPECT_TRUE(ui::Click(world(), "Slot1"));
  EXPECT_TRUE(Shown(world(), "NotepadPanel"));
  EXPECT_TRUE(Shown(world(), "Slot1Name"));
  EXPECT_EQ(ui::ReadText(world(), "Slot1Name"), "Notepad");
  w.RunFor(2.9);
  EXPECT_TRUE(Shown(world(), "Slot1Name"));
  w.RunFor(0.2);
  EXPECT_FALSE(Shown(world(), "Slot1Name"));
  EXPECT_TRUE(ui::Click(world(), "NoteCloseBtn"));
  EXPECT_FALSE(Shown(world(), "NotepadPanel"));
}

TEST_F(HouseHudTest, LookingFromOneDoorStraightOntoAnotherRewiresTheHandButton) {
  LoadHouse();
  auto* left = Object("LivingRoomDoorLeft").GetComponent<SimpleDoubleAnimationObj>();
  auto* right = Object("LivingRoomDoorRight").GetComponent<SimpleDoubleAnimationObj>();
  const Vec3 eye{-1.5f, 1.4f, -3.0f};
  LookFrom(eye, PositionOf("LivingRoomDoorLeft"));
  w.Step();
  ASSERT_TRUE(Shown(world(), "InteractBtn"));
  LookFrom(eye, PositionOf("LivingRoomDoorRight"));  // the next frame's ray rests on the other leaf
  w.Step();
  ASSERT_TRUE(Shown(world(), "InteractBtn"));
  EXPECT_EQ(UIHandler::CenterDot()->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(ui::Click(world(), "InteractBtn"));
  w.RunFor(0.6);
  EXPECT_TRUE(right->isAtEnd);
  EXPECT_FALSE(left->isAtEnd);
  EXPECT_NEAR(glm::distance(PositionOf("LivingRoomDoorRight"), right->endPosition), 0, 0.01f);

  // A locked door offers no button; a wall ends the offer.
  LookFrom(Vec3{-1, 1.4f, -6}, PositionOf("FrontDoor"));
  w.Step();
  EXPECT_FALSE(Shown(world(), "InteractBtn"));
  LookFrom(eye, Vec3{-4, 1.4f, 1});
  w.Step();
  EXPECT_FALSE(Shown(world(), "InteractBtn"));
  EXPECT_EQ(UIHandler::CenterDot()->color, (Color{1, 1, 1, 1}));
}

// The kitchen phone orders a pizza: the countdown shows and, when it ends, goes again.
TEST_F(HouseHudTest, ThePhoneStartsThePizzaCountdown) {
  LoadHouse();
  auto* phone = Object("Phone").GetComponent<SimpleInteractableObj>();
  ASSERT_NE(phone, nullptr);
  phone->Interact();
  w.Step();
  ASSERT_TRUE(ui::Click(world(), "InteractBtn"));
  EXPECT_TRUE(Shown(world(), "PizzaTimer"));
  EXPECT_EQ(ui::ReadText(world(), "PizzaTimerText"), "Pizza arriving in 20");
  w.RunFor(1.05);
  EXPECT_EQ(ui::ReadText(world(), "PizzaTimerText"), "Pizza arriving in 19");
  w.RunFor(19);
  EXPECT_EQ(ui::ReadText(world(), "PizzaTimerText"), "Pizza Has Arrived!");
  w.RunFor(3.1);
  EXPECT_FALSE(Shown(world(), "PizzaTimer"));
}

// From the loader through the menu into the house, then pause, resume and restart on the real buttons.
TEST_F(HouseHudTest, PauseResumeAndRestartThroughTheLoader) {
  Load("Loading");
  w.RunFor(3.5);
  ASSERT_EQ(w->scenes().activeScene().name(), "MainMenu");
  auto* panel = LoadingScript::Instance().GetComponent<ui::CanvasGroup>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->alpha, 0.0f);               // uncovered once the menu is up
  EXPECT_TRUE(ui::Click(world(), "PlayBtn"));  // the modes, then the house
  EXPECT_TRUE(ui::Click(world(), "HouseModeBtn"));
  w.RunFor(0.1);
  EXPECT_EQ(panel->alpha, 1.0f);
  w.RunFor(2.5);
  ASSERT_EQ(w->scenes().activeScene().name(), "House");
  EXPECT_EQ(panel->alpha, 0.0f);
  EXPECT_FALSE(panel->blocksRaycasts);
  SkipOpeningCutscene();

  UIHandler* first = UIHandler::Instance.Get();
  ASSERT_NE(first, nullptr);
  first->pizzaTime = 99;  // marks this run's HUD
  EXPECT_TRUE(ui::Click(world(), "PauseBtn"));
  EXPECT_TRUE(Shown(world(), "PausePanel"));
  EXPECT_FALSE(first->AdtimerIsRunning);
  EXPECT_EQ(w->time().timeScale(), 0.0f);          // the world behind the panel stops
  EXPECT_FALSE(ui::Click(world(), "StealthBtn"));  // the panel covers the HUD
  w.Step();
  EXPECT_TRUE(ui::Click(world(), "ResumeBtn"));
  EXPECT_FALSE(Shown(world(), "PausePanel"));
  EXPECT_TRUE(first->AdtimerIsRunning);
  EXPECT_EQ(w->time().timeScale(), 1.0f);

  // The music slider stores the level through the house's sound manager.
  EXPECT_TRUE(ui::Click(world(), "PauseBtn"));
  w.Step();
  ui::FindControl<ui::Slider>(world(), "MusicSlider")->SetValue(0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicLevel", 1), 0.25f);

  EXPECT_TRUE(ui::Click(world(), "RestartBtn"));
  w.RunFor(3);
  ASSERT_EQ(w->scenes().activeScene().name(), "House");
  ASSERT_NE(UIHandler::Instance.Get(), nullptr);
  EXPECT_EQ(UIHandler::Instance->pizzaTime, 20);  // a fresh run's HUD
  EXPECT_FALSE(Shown(world(), "PausePanel"));
  EXPECT_TRUE(UIHandler::Instance->AdtimerIsRunning);
  EXPECT_EQ(panel->alpha, 0.0f);
}

}  // namespace
