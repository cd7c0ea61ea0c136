#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

class Graphic;
class RectTransform;

// One drawn graphic after layout, in draw order: what the renderer draws and what pointer hits test.
struct UiElement {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  Rect rect;        // screen pixels
  float alpha = 1;  // product of the canvas groups above
  bool blocksRaycasts = true;
  bool interactable = true;
  float rotationDegrees = 0;  // about the screen's normal, counter-clockwise, from the Transform
};

// A screen-space overlay canvas: lays out the RectTransforms below it, scaled from `referenceResolution`
// to the screen. Children draw in hierarchy order (parent first, then children in order); later ones are on
// top. Canvases draw in ascending `sortingOrder`, ties in the order they were enabled. Objects without a
// RectTransform, and everything below them, are not part of the UI.
class Canvas final : public Component {
  SNEAK_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1280, 720};
  // Scale with screen size: 0 follows the width, 1 the height, between blends them (logarithmically).
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Canvas units to screen pixels for the current screen.
  float scaleFactor() const;

  // Lays the tree out for the current screen and refreshes elements(). Cheap enough to run per pointer
  // event; the event system and the draw list call it before reading.
  void Layout();
  const std::vector<UiElement>& elements() const { return elements_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // What the canvas groups above an object add up to.
  struct GroupState {
    float alpha;
    bool blocks;
    bool interactable;
  };

 private:
  void LayoutChildren(SceneObject& parent, RectTransform& parentRect, GroupState state);
  void LayoutOne(SceneObject& object, RectTransform& rect, RectTransform& parentRect, GroupState state);
  void AddElements(SceneObject& object, const RectTransform& rect, const GroupState& state);

  std::vector<UiElement> elements_;
};

// Every root canvas of the world laid out, in draw order.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);

}  // namespace engine::ui
