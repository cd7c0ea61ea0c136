#pragma once

#include "engine/core/Math.h"

namespace engine::ui {

// An axis-aligned rectangle in screen pixels. Screen space has its origin at the bottom-left corner of the
// window, x to the right and y up (touch and mouse positions use the same space).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vec2 size() const { return {width, height}; }
  // Edges are inside on the left and bottom, outside on the right and top, so two rects that share an edge
  // never both claim a point.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine::ui
