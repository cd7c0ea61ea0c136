#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Graphic;
class CanvasGroup;

// The 2D layout of a UI object inside its parent's rectangle: anchors (fractions of the parent's rect),
// pivot (fraction of its own rect), size beyond the anchors and the pivot's offset from the anchors.
//
// Units are canvas units (the canvas's reference resolution); the canvas turns them into screen pixels.
// Like a screen-space overlay canvas, the object's Transform is kept at the pivot's place on the screen:
// its world position is the pivot in screen pixels. So a tween that moves the object's Transform moves the
// control on screen, and the layout picks the move up as a new anchored position.
class RectTransform final : public Component {
  SNEAK_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vec2 p) {
    anchoredPosition_ = p;
    anchoredDirty_ = true;
  }
  // Anchors at one point of the parent and a fixed size: the common case for buttons and labels.
  void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
  // Fills the parent, inset by `inset` canvas units on every side.
  void SetStretch(float inset = 0);

  // Results of the last layout: the rect in screen pixels and the size in canvas units.
  const Rect& screenRect() const { return screenRect_; }
  Vec2 size() const { return size_; }

 public:
  // What the layout needs of this object and its children, found once and checked cheaply each time
  // (fingerprints of component ids), so laying out a big HUD costs no type lookups.
  struct Parts {
    size_t componentsKey = static_cast<size_t>(-1);
    Ref<Graphic> graphic;
    Ref<CanvasGroup> group;
  };
  struct ChildEntry {
    ObjectId object;
    size_t componentsKey = 0;
    Ref<RectTransform> rect;
  };

 private:
  friend class Canvas;
  friend struct RectTransformReflection;
  Vec2 anchoredPosition_{0, 0};
  bool anchoredDirty_ = true;
  Vec3 lastLocal_{0, 0, 0};
  Vec2 size_{100, 100};
  Rect screenRect_{};

  Parts parts_;
  std::vector<ChildEntry> children_;
};

// An object draws at most one graphic (an Image or a Text) and takes at most one canvas group into account.

// Makes a child UI object with a RectTransform.
SceneObject& CreateUiObject(SceneObject& parent, std::string name);

}  // namespace engine::ui
