#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/Costumes.h"

// Dresses a player model in the material set of the secondary menus' choice ("SelectedPlayer").
class PlayerSelector : public engine::Component {
  SNEAK_COMPONENT(PlayerSelector)
 public:
  std::vector<CharacterMaterials> CopMaterials;
  engine::Ref<engine::SkinnedMeshRenderer> obj;

  void Awake() override;
};
