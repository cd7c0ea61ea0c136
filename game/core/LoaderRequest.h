#pragma once

#include "engine/core/Component.h"

// Lets a scene's button ask the persistent loader for a build index: the loader lives in another scene, which a
// scene event cannot reach directly.
class LoaderRequest : public engine::Component {
  SNEAK_COMPONENT(LoaderRequest)
 public:
  void Load(int buildIndex);
};
