#pragma once

// Lets scene files set engine::LayerMask fields like any other: a number, or a list of layer names or numbers.

#include "engine/content/Reflect.h"
#include "engine/physics/LayerMask.h"

namespace engine::content {
template <>
struct Codec<LayerMask> {
  static bool Read(const Json& j, LayerMask& out, ReadContext& ctx, const PathRef& path) {
    uint32_t bits = 0;
    if (!ReadLayerMask(j, bits, ctx, path)) return false;
    out = LayerMask(bits);
    return true;
  }
  static void Show(const LayerMask& mask, std::string& out) { ShowLayerMask(mask.value, out); }
};
}  // namespace engine::content
