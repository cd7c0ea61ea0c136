#pragma once

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/menus/Costumes.h"

// On the girl's model: dresses her in the costume chosen in the main menu (1, 3, 5, 7 are the girl in costume 0
// to 3) by replacing her whole material list.
class GirlCostumeSelector : public engine::Component {
  SNEAK_COMPONENT(GirlCostumeSelector)
 public:
  std::vector<Costumes> GirlMaterials;

  void Start() override;
};
