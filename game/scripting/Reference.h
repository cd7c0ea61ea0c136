#pragma once

#include "engine/core/Component.h"

// A marker with no behaviour of its own: scenes put it on objects that other objects point at.
class Reference : public engine::Component {
  SNEAK_COMPONENT(Reference)
};
