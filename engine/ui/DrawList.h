#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// One thing to draw, after layout, in back-to-front order. Colour alpha already includes the canvas
// groups above. The strings point into the components and are valid until the UI next changes.
struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const SceneObject* object = nullptr;
  Rect rect;                  // screen pixels, origin bottom-left
  float rotationDegrees = 0;  // counter-clockwise about the rect's pivot
  Color color;
  int canvasOrder = 0;
  // Image
  std::string_view sprite;
  float fillAmount = 1;
  ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
  // Text
  const Text* text = nullptr;  // the label itself, for its revision and font
  std::string_view string;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  float scale = 1;  // canvas units to pixels, for the font size
};

// Lays every canvas out and lists what to draw, first drawn first. Fully transparent items are skipped.
std::vector<DrawItem> CollectDrawItems(World& world);

}  // namespace engine::ui
