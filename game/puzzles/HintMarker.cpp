#include "game/puzzles/HintMarker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ai/StatusLabelSight.h"

using engine::Vec2;
using engine::Vec3;

void HintMarker::Retire() {
  retired_ = true;
  gameObject().SetActive(false);
}

void HintMarker::OnEnable() {
  // The hint panel lights every marker of the hint it shows; a retired one puts itself out again at once.
  if (retired_) gameObject().SetActive(false);
}

void HintMarker::OnDisable() { ShowArrow(false); }

void HintMarker::ShowArrow(bool shown) {
  arrowShown_ = shown;
  if (engine::SceneObject* arrow = edgeArrow.Get()) {
    if (arrow->activeSelf() != shown) arrow->SetActive(shown);
  }
}

namespace {
Vec2 PlateSize(const engine::SceneObject& plate) {
  if (const auto* r = plate.GetComponent<engine::ui::RectTransform>()) return r->sizeDelta;
  return {200, 36};
}
}  // namespace

Vec2 HintMarker::StandAside(Vec2 at, bool sideEdge, Vec2 size, float top) const {
  const engine::SceneObject* own = edgeArrow.Get();
  const Vec2 mine = own ? PlateSize(*own) : Vec2{200, 36};
  auto covers = [&](Vec2 p) {
    for (const auto& other : keepClearOf) {
      const engine::SceneObject* o = other.Get();
      if (!o || o == own || !o->activeInHierarchy()) continue;
      const Vec3 c = o->transform().position();
      const Vec2 theirs = PlateSize(*o);
      if (std::abs(c.x - p.x) < (mine.x + theirs.x) * 0.5f && std::abs(c.y - p.y) < (mine.y + theirs.y) * 0.5f)
        return true;
    }
    return false;
  };
  // Along a side edge the plate moves down (or up, near the bottom); along the top or bottom, inwards.
  const float step = sideEdge ? mine.y + 8 : mine.x + 8;
  for (const float way : {1.0f, -1.0f}) {
    Vec2 p = at;
    for (int i = 0; i < 6 && covers(p); ++i) {
      if (sideEdge) {
        p.y -= step * way;
      } else {
        p.x += step * way * (at.x > size.x * 0.5f ? -1.0f : 1.0f);
      }
    }
    const bool inside = p.x >= edgeMargin && p.x <= size.x - edgeMargin && p.y >= edgeMargin && p.y <= top;
    if (inside && !covers(p)) return p;
  }
  return at;
}

void HintMarker::LateUpdate() {
  engine::Camera* camera = engine::Camera::main(world());
  // The arrows point the way from the player's own view: a cutscene shot or a close-up shows none.
  if (!camera || retired_ || !StatusLabelSight::PlayerViewShown(world(), *camera)) {
    ShowArrow(false);
    return;
  }
  const Vec2 size = engine::ui::Screen::Of(world()).size();
  const Vec3 s = camera->WorldToScreenPoint(transform().position(), size);
  const bool inFront = s.z > camera->nearClipPlane;
  const float top = size.y - topMargin;
  // On screen means where the player would look for it: inside the frame and below the hint panel.
  const bool onScreen = inFront && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= top;
  if (onScreen) {
    ShowArrow(false);
    return;
  }
  Vec2 d{s.x - size.x * 0.5f, s.y - size.y * 0.5f};
  if (!inFront) d = -d;  // behind the camera the projection is mirrored
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  arrowDirection_ = len > 1e-6f ? d / len : Vec2{0, -1};
  Vec2 at = StatusLabelSight::EdgePoint(arrowDirection_, size, edgeMargin);
  // Plates of one hint at the same edge stand one under (or beside) the other instead of on top.
  constexpr float kPlateStep = 44.0f;
  const bool sideEdge = std::abs(arrowDirection_.x) * size.y >= std::abs(arrowDirection_.y) * size.x;
  if (sideEdge) {
    at.y -= kPlateStep * static_cast<float>(slot);
  } else {
    at.x += kPlateStep * 4 * static_cast<float>(slot) * (at.x > size.x * 0.5f ? -1.0f : 1.0f);
  }
  at.x = std::clamp(at.x, edgeMargin, size.x - edgeMargin);
  at.y = std::clamp(at.y, edgeMargin, top);
  arrowPosition_ = StandAside(at, sideEdge, size, top);
  ShowArrow(true);
  if (engine::SceneObject* arrow = edgeArrow.Get()) {
    arrow->transform().SetPosition({arrowPosition_.x, arrowPosition_.y, 0});
    if (engine::ui::Text* t = edgeArrowText.Get()) {
      const char* glyph = StatusLabelSight::ArrowGlyph(arrowDirection_);
      const bool glyphFirst = arrowDirection_.x < 0 && std::abs(arrowDirection_.x) >= std::abs(arrowDirection_.y);
      const std::string text = glyphFirst ? std::string(glyph) + " " + what : what + " " + glyph;
      if (t->text() != text) t->SetText(text);
    }
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(HintMarker, [](auto& r) {
  r.Field("edgeArrow", &HintMarker::edgeArrow);
  r.Field("edgeArrowText", &HintMarker::edgeArrowText);
  r.Field("what", &HintMarker::what);
  r.Field("edgeMargin", &HintMarker::edgeMargin);
  r.Field("topMargin", &HintMarker::topMargin);
  r.Field("slot", &HintMarker::slot);
  r.Field("keepClearOf", &HintMarker::keepClearOf);
  r.Method("Retire", &HintMarker::Retire);
});
