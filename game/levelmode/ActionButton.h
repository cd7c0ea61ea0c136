#pragma once

#include "engine/fx/Highlight.h"
#include "engine/ui/Button.h"
#include "game/levelmode/GamePlayManagerMode2.h"

// The level's one action button, lent to whatever the child stands at: a drawer, a cabinet, the computer, the
// screwdriver. Taking it shows it with `onPress` as its only listener and lights the piece up; dropping it hides it.
namespace action_button {

template <class F>
void TakeButton(engine::Highlight* highlighter, F onPress) {
  if (engine::ui::Button* button = GamePlayManagerMode2::Instance().DrawerOpenButton.Get()) {
    button->gameObject().SetActive(true);
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(onPress);
  }
  if (highlighter) highlighter->On();
}

inline void DropButton(engine::Highlight* highlighter) {
  if (engine::ui::Button* button = GamePlayManagerMode2::Instance().DrawerOpenButton.Get()) {
    button->gameObject().SetActive(false);
  }
  if (highlighter) highlighter->Off();
}

}  // namespace action_button
