/*
 * Builds the shared stage for the puzzle tests: a world with the HUD, hints, message line and
 * inventory in it, plus helpers to act on them and read them back. SetUp clears the static
 * instances first and then creates fresh components in the test's own world. Puzzles report
 * through these services, so tests read Message, CompletedHints and PlayerHasControl to see what a
 * puzzle did. Fixtures that override SetUp call this one before adding their own objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/core/UIHandler.h"
#include "game/interaction/Inventory.h"
#include "game/interaction/RaycastHandler.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"
#include "support/TestWorld.h"

namespace sneak::test {

// The house services the puzzles talk to, built in code: the HUD's touch-control overlay, the seven
// objective hints (positions 0 to 6), the message line and the inventory.
class PuzzleFixture : public ::testing::Test {
 protected:
  static constexpr int kHints = 7;

  void SetUp() override {
    // These instances are static and outlast a test's world, so each test must clear them before
    // its own components appear.
    UIHandler::Instance.Reset();
    RaycastHandler::instance.Reset();
    HintHandler::instance.Reset();
    ShortTermInfo::instance.Reset();
    Inventory::instance.Reset();
    SoundManager::instance.Reset();
    // Lets tests play sounds without an audio device.
    w->GetSystem<engine::AudioSystem>().UseSilentBackend();

    canvas = &w->CreateObject("HudCanvas");
    // Off while it is being wired, so that the handler wakes with cFCG already set.
    canvas->SetActive(false);
    canvas->AddComponent<engine::ui::Canvas>();
    hud = &canvas->AddComponent<UIHandler>();
    hud->cFCG = &UiChild(*canvas, "TouchControls").AddComponent<engine::ui::CanvasGroup>();
    canvas->SetActive(true);

    engine::SceneObject& hintPanel = w->CreateObject("HintPanel");
    hints = &hintPanel.AddComponent<HintHandler>();
    hints->hintObj = &hintPanel;
    hints->hintTxt = &hintPanel.CreateChild("HintText").AddComponent<engine::ui::Text>();
    // Each hint starts without markers, not complete and not repeatable.
    for (int i = 0; i < kHints; ++i) hints->hints.push_back({"hint " + std::to_string(i), {}, false, false});

    engine::SceneObject& info = w->CreateObject("Info");
    messages = &info.AddComponent<ShortTermInfo>();
    messages->infoText = &info.AddComponent<engine::ui::Text>();
    inventory = &w->CreateObject("Inventory").AddComponent<Inventory>();
  }

  engine::SceneObject& UiChild(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& o = parent.CreateChild(name);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  engine::ui::InputField& Field(const std::string& name) {
    return UiChild(*canvas, name).AddComponent<engine::ui::InputField>();
  }

  std::shared_ptr<InventoryItem> Carry(InventoryItemName name) {
    auto item = std::make_shared<InventoryItem>();
    item->itemName = name;
    inventory->AddItem(item);
    // Returned so that a test can check that this very item, not just one of the same name, stayed
    // in the inventory.
    return item;
  }
  std::string Message() const { return messages->infoText->text(); }
  // Gives positions in ascending order, not in the order of completion.
  std::vector<int> CompletedHints() const {
    std::vector<int> done;
    for (int i = 0; i < kHints; ++i) {
      if (hints->hints[static_cast<size_t>(i)].isComplete) done.push_back(i);
    }
    return done;
  }
  // What the HUD's touch-control overlay and the look ray do now: both on means the player has control.
  bool PlayerHasControl() { return hud->cFCG->gameObject().activeSelf() && RaycastHandler::Instance().canRay; }

  TestWorld w;
  engine::SceneObject* canvas = nullptr;
  UIHandler* hud = nullptr;
  HintHandler* hints = nullptr;
  ShortTermInfo* messages = nullptr;
  Inventory* inventory = nullptr;
};

}  // namespace sneak::test
