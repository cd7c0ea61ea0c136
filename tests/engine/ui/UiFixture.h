#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace uitest {

// A 1280x720 canvas at reference 1280x720 (one canvas unit = one pixel) and helpers to place controls.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : canvas(w->CreateObject("Canvas")) { canvas.AddComponent<engine::ui::Canvas>(); }

  engine::ui::EventSystem& events() { return engine::ui::EventSystem::Of(w.world()); }

  // A child with a RectTransform anchored at the canvas's bottom-left corner, placed by its bottom-left
  // corner in pixels (relative to the parent's bottom-left corner), and an Image that takes hits.
  engine::SceneObject& Box(std::string name, engine::Vec2 corner, engine::Vec2 size,
                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = engine::ui::CreateUiObject(parent ? *parent : canvas, std::move(name));
    auto* rect = o.GetComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(corner);
    o.AddComponent<engine::ui::Image>();
    return o;
  }
  engine::ui::Button& ButtonAt(std::string name, engine::Vec2 corner, engine::Vec2 size,
                               engine::SceneObject* parent = nullptr) {
    return Box(std::move(name), corner, size, parent).AddComponent<engine::ui::Button>();
  }
  void Tap(engine::Vec2 at, int id = 0) {
    events().PointerDown(id, at);
    events().PointerUp(id, at);
  }

  sneak::test::TestWorld w;
  engine::SceneObject& canvas;
};

}  // namespace uitest
