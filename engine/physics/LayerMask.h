#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// A set of the 32 physics layers, one bit per layer. An object's layer is SceneObject::layer(); the names
// come from content/layers.json (compiled in).
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  static constexpr int kLayerCount = 32;

  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
  // Every layer but "Ignore Raycast" (layer 2): what a query uses when the caller names no mask.
  static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
  static constexpr LayerMask Layer(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
  }

  // The mask of the named layers; an unknown name is logged once per call and adds nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // The layer with this name, or -1 if none has it (the empty name never matches).
  static int NameToLayer(std::string_view name);
  // The layer's name; empty for an unnamed or out-of-range layer.
  static std::string_view LayerToName(int layer);

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0; }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
  constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
