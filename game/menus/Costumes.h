#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Model.h"

// One costume of the girl: the whole material set of her mesh.
struct Costumes {
  static constexpr std::string_view kTypeName = "Costumes";
  std::vector<std::shared_ptr<engine::Material>> Materials;
};

// A material set of the player model of the secondary menus.
struct CharacterMaterials {
  static constexpr std::string_view kTypeName = "CharacterMaterials";
  std::vector<std::shared_ptr<engine::Material>> Materials;
};
