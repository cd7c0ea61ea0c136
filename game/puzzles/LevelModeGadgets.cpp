/*
 * Drives two level-mode objects, a computer and a screwdriver, that both work through the shared
 * action button. Interact passes the highlight and a callback to TakeButton, and NonInteract gives
 * the button up through DropButton; the action itself sits in the callback. The computer's
 * callback opens a panel, from which a timed pair of events can be started. The screwdriver's
 * callback moves the object to the hand, reparents it and raises its event.
 */
#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/levelmode/ActionButton.h"
#include "game/levelmode/GamePlayManagerMode2.h"
#include "game/puzzles/OwnComputerHandler.h"
#include "game/puzzles/ScrewDriverCatch.h"

namespace {
using action_button::DropButton;
using action_button::TakeButton;
}  // namespace

void OwnComputerHandler::Start() {
  // A highlight assigned in the scene is kept; the lookup only fills an empty field.
  if (!myhghlighter) myhghlighter = GetComponent<engine::Highlight>();
}

void OwnComputerHandler::Interact() {
  engine::Ref<OwnComputerHandler> self(this);
  TakeButton(myhghlighter.Get(), [self] {
    if (self) self->openComputerPanel();
  });
}

void OwnComputerHandler::NonInteract() { DropButton(myhghlighter.Get()); }

void OwnComputerHandler::openComputerPanel() {
  if (engine::SceneObject* panel = GamePlayManagerMode2::Instance().computerPanel.Get()) panel->SetActive(true);
}

void OwnComputerHandler::messagesenttodad() { StartRoutine(SendMessage()); }

engine::Routine OwnComputerHandler::SendMessage() {
  // The two waits add up: onMessageSending fires 0.2 seconds after the call, EndEvent 8 seconds
  // after that, so 8.2 seconds from the start.
  co_await engine::WaitForSeconds{kSendSeconds};
  onMessageSending.Invoke();
  co_await engine::WaitForSeconds{kAnswerSeconds};
  EndEvent.Invoke();
}

void ScrewDriverCatch::Interact() {
  // This class has no Start of its own, so the highlight is looked up on the first interaction and
  // reused afterwards.
  if (!myhghlighter) myhghlighter = GetComponent<engine::Highlight>();
  engine::Ref<ScrewDriverCatch> self(this);
  TakeButton(myhghlighter.Get(), [self] {
    if (self) self->goinplayerhand();
  });
}

void ScrewDriverCatch::NonInteract() { DropButton(myhghlighter.Get()); }

void ScrewDriverCatch::goinplayerhand() {
  GamePlayManagerMode2& manager = GamePlayManagerMode2::Instance();
  engine::SceneObject& self = gameObject();
  if (engine::SceneObject* hand = manager.playerhandpos.Get()) {
    // An earlier tween on this object is ended first, so that two moves do not compete for its
    // position.
    engine::tween::Kill(self);
    engine::tween::MoveTo(self, hand->transform().position(), kFlySeconds).SetEase(engine::tween::Ease::Linear);
  }
  // The new parent is the player's first child, so the result depends on the order of the player's
  // children. The empty check must come first, because front() on an empty container is undefined.
  if (engine::SceneObject* player = manager.Player.Get(); player && !player->children().empty()) {
    self.SetParent(player->children().front().get(), true);
  }
  // The flag is set before the event, so a listener that reads it already sees true. Neither waits
  // for the 0.4 second flight to end.
  isscrewcathed = true;
  screwcatched.Invoke();
}

SNEAK_REFLECT(OwnComputerHandler, [](auto& r) {
  r.Field("myhghlighter", &OwnComputerHandler::myhghlighter);
  r.Field("onMessageSending", &OwnComputerHandler::onMessageSending);
  r.Field("EndEvent", &OwnComputerHandler::EndEvent);
  r.Method("openComputerPanel", &OwnComputerHandler::openComputerPanel);
  r.Method("messagesenttodad", &OwnComputerHandler::messagesenttodad);
});

SNEAK_REFLECT(ScrewDriverCatch, [](auto& r) {
  r.Field("myhghlighter", &ScrewDriverCatch::myhghlighter);
  r.Field("screwcatched", &ScrewDriverCatch::screwcatched);
  r.Field("isscrewcathed", &ScrewDriverCatch::isscrewcathed);
  r.Method("goinplayerhand", &ScrewDriverCatch::goinplayerhand);
});
