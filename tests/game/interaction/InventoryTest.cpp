/*
 * Tests how the inventory's item list is mirrored into a fixed row of HUD slots, and what a tap on
 * a slot does. A test calls Build first, which puts the list, the UI and the slots under one Hud
 * object, then adds items through Pick and reads the result back from the slots. Items are shared
 * pointers, so a slot is checked against the very object that was picked. The tap test also
 * depends on simulated time, since its records are read on the first step and the name hides on a
 * timer.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiDriver.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/InventoryUI.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

std::shared_ptr<InventoryItem> Item(InventoryItemName id, std::string name) {
  return std::make_shared<InventoryItem>(InventoryItem{std::move(name), id, "icon_" + std::to_string(int(id))});
}

// An inventory with a row of `slots` HUD slots.
struct InventoryFixture : ::testing::Test {
  // Both instances are static and outlast a test's world, so they are cleared before Build adds
  // new components.
  void SetUp() override {
    Inventory::instance.Reset();
    InventoryUI::instance.Reset();
  }
  void Build(int slotCount) {
    SceneObject& hud = w->CreateObject("Hud");
    inventory = &hud.AddComponent<Inventory>();
    ui = &hud.AddComponent<InventoryUI>();
    ui->inventory = inventory;
    for (int i = 0; i < slotCount; ++i) {
      SceneObject& s = hud.CreateChild("Slot" + std::to_string(i));
      auto& slot = s.AddComponent<InventorySlot>();
      slot.myBtn = &s.AddComponent<ui::Button>();
      SceneObject& icon = s.CreateChild("Icon");
      slot.icon = &icon.AddComponent<ui::Image>();
      SceneObject& label = s.CreateChild("Name");
      slot.itemName = &label.AddComponent<ui::Text>();
      label.SetActive(false);
      ui->slots.emplace_back(&slot);
    }
  }
  // Adding is followed by an explicit UpdateUI here, while the tests read the slots straight after
  // RemoveItem without one.
  void Pick(std::shared_ptr<InventoryItem> item) {
    inventory->AddItem(std::move(item));
    ui->UpdateUI();
  }
  InventorySlot& Slot(int i) { return *ui->slots[static_cast<size_t>(i)]; }
  TestWorld w;
  Inventory* inventory = nullptr;
  InventoryUI* ui = nullptr;
};

TEST_F(InventoryFixture, SameItemTwiceFillsTwoSlotsAndConsumingRemovesTheFirst) {
  Build(5);
  auto cassette = Item(InventoryItemName::Cassette, "Cassette");
  Pick(cassette);
  Pick(cassette);
  EXPECT_EQ(Slot(0).item, cassette);
  EXPECT_EQ(Slot(1).item, cassette);
  // Both entries are the same pointer, so this must drop one entry and not every match: two become
  // one, and slot 1 empties.
  inventory->RemoveItem(inventory->FirstItem(InventoryItemName::Cassette));
  EXPECT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(Slot(1).item, nullptr);
  EXPECT_FALSE(Slot(1).icon->enabled());
}

TEST_F(InventoryFixture, ItemsBeyondTheSlotsShowOnceRoomIsMade) {
  Build(3);
  auto a = Item(InventoryItemName::Screwdriver, "Screwdriver"), b = Item(InventoryItemName::Piler, "Pliers");
  auto c = Item(InventoryItemName::DogFood, "Dog food"), d = Item(InventoryItemName::Cassette, "Cassette");
  for (auto& i : {a, b, c, d}) Pick(i);
  EXPECT_EQ(Slot(2).item, c);
  // The list a, b, c, d becomes a, c, d, so c moves up to slot 1 and d gets slot 2.
  inventory->RemoveItem(b);
  EXPECT_EQ(Slot(1).item, c);
  EXPECT_EQ(Slot(2).item, d);
}

TEST_F(InventoryFixture, MissingItemsAreNotErrors) {
  Build(2);
  EXPECT_FALSE(inventory->ContainsItem(InventoryItemName::DogFood));
  inventory->RemoveItem(Item(InventoryItemName::DogFood, "Dog food"));
  inventory->RemoveItem(nullptr);
  // One lookup and two removals on an empty inventory, the null one included, add up to three log
  // lines.
  EXPECT_EQ(w.log().Count("Item not found in inventory."), 3u);
}

TEST_F(InventoryFixture, TapRunsTheFirstRecordsActionThenShowsTheNameForThreeSeconds) {
  Build(2);
  int first = 0, second = 0;
  ui->inventoryItemEvents.resize(2);
  ui->inventoryItemEvents[0].inventoryItemName = InventoryItemName::NotepadKidsRoom;
  ui->inventoryItemEvents[0].inventoryItemClickEvent.AddPersistentListener([&] { ++first; });
  ui->inventoryItemEvents[1].inventoryItemName = InventoryItemName::NotepadKidsRoom;
  ui->inventoryItemEvents[1].inventoryItemClickEvent.AddPersistentListener([&] { ++second; });
  w.Step();  // Start builds the dictionary
  Pick(Item(InventoryItemName::NotepadKidsRoom, "Notepad"));
  Pick(Item(InventoryItemName::Screwdriver, "Screwdriver"));  // no record: a tap only shows the name

  Slot(0).myBtn->Press();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(Slot(0).itemName->gameObject().activeSelf());
  EXPECT_EQ(Slot(0).itemName->text(), "Notepad");
  w.RunFor(2);
  Slot(0).myBtn->Press();  // restarts the 3 s
  w.RunFor(2);
  // This is 4 s after the first tap but only 2 s after the second; the name is gone 3.1 s after
  // the second.
  EXPECT_TRUE(Slot(0).itemName->gameObject().activeSelf());
  w.RunFor(1.1);
  EXPECT_FALSE(Slot(0).itemName->gameObject().activeSelf());

  Slot(1).myBtn->Press();
  EXPECT_EQ(first, 2);  // the two taps on the notepad, none from the screwdriver
  EXPECT_TRUE(Slot(1).itemName->gameObject().activeSelf());
}

}  // namespace
