#pragma once

#include <memory>
#include <vector>

#include "engine/render/MeshRenderer.h"

// The first active skinned mesh renderer on `object` or, failing that, below it.
engine::SkinnedMeshRenderer* FirstActiveSkinnedRenderer(engine::SceneObject& object);

// On the boy's model: dresses him in the costume chosen in the main menu (0, 2, 4, 6 are the boy in costume 0
// to 3) by replacing his main material.
class BoyCostumeSelector : public engine::Component {
  SNEAK_COMPONENT(BoyCostumeSelector)
 public:
  std::vector<std::shared_ptr<engine::Material>> BoyMaterials;

  void Start() override;
};
