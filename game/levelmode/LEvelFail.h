#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GamePlayHud;

// A hazard: a solid body tagged "Player", "PlayerT" or "PlayerC" bumping into it fails the level (the fail
// panel shows two seconds later). A hazard inside a level resource cannot refer to the scene's HUD, so with
// `GP` left empty it takes the scene's HUD when it wakes.
class LEvelFail : public engine::Component {
  SNEAK_COMPONENT(LEvelFail)
 public:
  engine::Ref<GamePlayHud> GP;

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
