/*
 * Provides the common anchor setups and a factory for UI children. These only store layout inputs;
 * screenRect and size keep the results of the last layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

void RectTransform::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  anchorMin = anchorMax = anchor;
  sizeDelta = size;
  // Goes through the setter because it also marks the position dirty.
  SetAnchoredPosition(position);
}

void RectTransform::SetStretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Size is relative to the anchors, so an inset of 10 gives -20, and a parent 200 units wide
  // yields 180.
  sizeDelta = {-2 * inset, -2 * inset};
  SetAnchoredPosition({0, 0});
}

SceneObject& CreateUiObject(SceneObject& parent, std::string name) {
  SceneObject& child = parent.CreateChild(std::move(name));
  child.AddComponent<RectTransform>();
  return child;
}

struct RectTransformReflection {
  static auto AnchoredPosition() { return &RectTransform::anchoredPosition_; }
};

SNEAK_REFLECT(RectTransform, [](auto& r) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("pivot", &RectTransform::pivot);
  r.Field("sizeDelta", &RectTransform::sizeDelta);
  r.Field("anchoredPosition", RectTransformReflection::AnchoredPosition());
});

}  // namespace engine::ui
