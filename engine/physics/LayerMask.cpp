/*
 * Maps layer names to numbers and bit masks through a compiled-in table whose index is the layer
 * number.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr std::string_view kLayerNames[LayerMask::kLayerCount] = {
#include "engine/physics/LayerNames.inc"
};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers are empty strings in the table, so an empty name would otherwise match the
  // first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (kLayerNames[i] == name) return i;
  }
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < kLayerCount ? kLayerNames[layer] : std::string_view{};
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
      Log::Warn("LayerMask: there is no layer named \"{}\"", name);
      continue;
    }
    // A repeated name sets the same bit again, which changes nothing.
    mask.value |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
