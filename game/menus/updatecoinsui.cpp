/*
 * Changes the stored coin balance and keeps the labels in step with it. The public calls for
 * adding and taking both start a routine that runs Count, which reads, saves and shows the balance
 * for each coin. The balance is not cached here; the stored value is read anew at each step.
 */
#include "game/menus/updatecoinsui.h"

#include <string>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"

namespace {
constexpr std::string_view kPlayerCoins = "PlayerCoins";
}

void updatecoinsui::Start() { ShowBalance(engine::Prefs::GetInt(kPlayerCoins, 0)); }

void updatecoinsui::Update() {
  // C gives 50 coins: a developer's aid, so it works only while the developer overlay (F1) is open.
  if (!engine::Application::Of(world()).developerOverlayOpen()) return;
  if (!engine::InputSystem::Of(world()).GetKeyDown(engine::KeyCode::C)) return;
  engine::Log::Info("Clicked");
  if (instance) instance->StartRoutine(instance->updatewithanim(50));
}

void updatecoinsui::updatingUI(int coins) { StartRoutine(updatewithanim(coins)); }
void updatecoinsui::updatingMinus(int coins) { StartRoutine(updatewithanimminus(coins)); }

engine::Routine updatecoinsui::updatewithanim(int coinstoupdate) { return Count(coinstoupdate, +1); }
engine::Routine updatecoinsui::updatewithanimminus(int coinstoupdate) { return Count(coinstoupdate, -1); }

engine::Routine updatecoinsui::Count(int coinstoupdate, int step) {
  engine::Log::Info("Prev{}", engine::Prefs::GetInt(kPlayerCoins, 0));
  // Nothing suspends inside the loop, so two changes cannot interleave. A balance of 10 with 3
  // coins and step -1 goes 9, 8, 7; a count of zero or less leaves it as it was.
  for (int n = 0; n < coinstoupdate; ++n) {
    const int balance = engine::Prefs::GetInt(kPlayerCoins, 0) + step;
    engine::Prefs::SetInt(kPlayerCoins, balance);
    ShowBalance(balance);
  }
  // The wait makes this function a coroutine and has to stay after the loop: inside it, the coins
  // would be spread over frames and a caller reading the balance straight after the call would
  // find it unfinished.
  co_await engine::NextFrame{};
}

void updatecoinsui::ShowBalance(int balance) {
  const std::string shown = std::to_string(balance);
  for (const auto& text : Showtext) {
    if (text) text->SetText(shown);
  }
}

SNEAK_REFLECT(updatecoinsui, [](auto& r) {
  r.Field("Showtext", &updatecoinsui::Showtext);
  r.Method("updatingUI", &updatecoinsui::updatingUI);
  r.Method("updatingMinus", &updatecoinsui::updatingMinus);
});
