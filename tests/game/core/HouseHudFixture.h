#pragma once

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ai/FatherHandler.h"
#include "game/audio/SoundManager.h"
#include "game/core/LoadingScript.h"
#include "game/core/PlayerController.h"
#include "game/core/UIHandler.h"
#include "game/interaction/RaycastHandler.h"
#include "support/TestWorld.h"

namespace sneak::test {

// A house-mode HUD built in code: hand button, centre dot, touch overlay, coin labels, the three panels and the
// pizza countdown, with the player, the Father and the persistent loader and sound manager beside it.
class HouseHudFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto* r : {&UIHandler::Instance}) r->Reset();
    PlayerController::instance.Reset();
    FatherHandler::instance.Reset();
    RaycastHandler::instance.Reset();
    LoadingScript::instance.Reset();
    SoundManager::instance.Reset();
    LoadingScript::OnceOnly = true;
    w->GetSystem<engine::AudioSystem>().UseSilentBackend();
  }

  engine::SceneObject& Panel(engine::SceneObject& parent, const char* name, bool active) {
    engine::SceneObject& o = parent.CreateChild(name);
    o.AddComponent<engine::ui::RectTransform>();
    o.SetActive(active);
    return o;
  }

  // Builds the HUD in the current scene; Start runs at the next frame.
  void BuildHud() {
    engine::SceneObject& canvas = w->CreateObject("HudCanvas");
    canvas.SetActive(false);
    canvas.AddComponent<engine::ui::Canvas>();
    hud = &canvas.AddComponent<UIHandler>();
    engine::SceneObject& hand = Panel(canvas, "InteractBtn", false);
    hud->interactHandBtn = &hand.AddComponent<engine::ui::Button>();
    hud->centerDot = &Panel(canvas, "CenterDot", true).AddComponent<engine::ui::Image>();
    hud->cFCG = &Panel(canvas, "TouchControls", true).AddComponent<engine::ui::CanvasGroup>();
    hud->cashTxt.emplace_back(&Panel(canvas, "Cash", true).AddComponent<engine::ui::Text>());
    hud->pausePanel = &Panel(canvas, "PausePanel", false);
    hud->levelCompletePanel = &Panel(canvas, "CompletePanel", false);
    hud->failPanel = &Panel(canvas, "FailPanel", false);
    engine::SceneObject& pizza = Panel(canvas, "PizzaTimer", false);
    hud->pizzaTimerObj = &pizza;
    hud->pizzaTimerTxt = &pizza.AddComponent<engine::ui::Text>();
    canvas.SetActive(true);
  }

  TestWorld w;
  UIHandler* hud = nullptr;
};

}  // namespace sneak::test
