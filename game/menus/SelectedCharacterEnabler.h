#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// On the player's character root: shows the boy or the girl chosen in the main menu ("SelectedCharacter": even
// the boy, odd the girl) and gives the shared animator the matching skeleton.
class SelectedCharacterEnabler : public engine::Component {
  SNEAK_COMPONENT(SelectedCharacterEnabler)
 public:
  engine::Ref<engine::SceneObject> boycharacter;
  engine::Ref<engine::SceneObject> girlcharacter;
  std::shared_ptr<engine::Avatar> boycharacteravatar;
  std::shared_ptr<engine::Avatar> girlcharacteravatar;
  engine::Ref<engine::Animator> parentAnimator;

  void OnEnable() override;
};
