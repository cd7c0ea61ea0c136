#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The main-menu coin balance "PlayerCoins": every change goes through here, one coin at a time, and every
// coin label of the scene follows. The newest counter is the one callers reach.
class updatecoinsui : public engine::Component {
  SNEAK_COMPONENT(updatecoinsui)
 public:
  std::vector<engine::Ref<engine::ui::Text>> Showtext;
  static inline engine::Ref<updatecoinsui> instance;

  void Awake() override { instance = this; }
  void Start() override;
  void Update() override;

  // Add or take `coins`; the store and the labels hold the new balance when the call returns.
  void updatingUI(int coins);
  void updatingMinus(int coins);
  engine::Routine updatewithanim(int coinstoupdate);
  engine::Routine updatewithanimminus(int coinstoupdate);

 private:
  engine::Routine Count(int coinstoupdate, int step);
  void ShowBalance(int balance);
};
