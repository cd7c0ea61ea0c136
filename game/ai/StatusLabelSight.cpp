#include "game/ai/StatusLabelSight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

using engine::Vec2;
using engine::Vec3;

Vec2 StatusLabelSight::EdgePoint(Vec2 direction, Vec2 size, float margin) {
  const Vec2 centre = size * 0.5f;
  const Vec2 half{std::max(centre.x - margin, 1.0f), std::max(centre.y - margin, 1.0f)};
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (len < 1e-6f) return {centre.x, margin};  // straight behind: the bottom edge
  const Vec2 d = direction / len;
  const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
  const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
  return centre + d * std::min(tx, ty);
}

const char* StatusLabelSight::ArrowGlyph(Vec2 d) {
  if (std::abs(d.x) >= std::abs(d.y)) return d.x >= 0 ? ">" : "<";
  return d.y >= 0 ? "^" : "v";
}

bool StatusLabelSight::PlayerViewShown(engine::World& world, const engine::Camera& main) {
  const engine::Camera* shown = engine::Camera::Rendering(world);
  for (const engine::Transform* t = shown ? &shown->transform() : nullptr; t; t = t->parent()) {
    if (t == &main.transform()) return true;
  }
  return false;
}

void StatusLabelSight::Awake() { restLocal_ = transform().localPosition(); }

bool StatusLabelSight::Blocked(Vec3 eye, Vec3 body) {
  const Vec3 toBody = body - eye;
  const float distance = glm::length(toBody);
  if (distance <= 0.05f) return false;
  auto& physics = world().GetSystem<engine::PhysicsWorld>();
  const Sight sight{eye, body, obstructionMask, physics.queriesHitTriggers};
  const bool still =
      sightMemo_.Unchanged(physics, glm::min(eye, body), glm::max(eye, body), sight.mask, sight.hitTriggers);
  if (still && sight_ && *sight_ == sight) return sightBlocked_;
  sight_ = sight;
  sightBlocked_ = physics.Raycast(eye, toBody / distance, distance - 0.05f, obstructionMask);
  return sightBlocked_;
}

void StatusLabelSight::LateUpdate() {
  auto* label = GetComponent<engine::Label>();
  engine::Camera* camera = engine::Camera::main(world());
  if (!label || !camera) return;
  transform().SetLocalPosition(restLocal_);
  const engine::Transform* parent = transform().parent();
  const Vec3 head = transform().position();
  const Vec3 body = (parent ? parent->position() : head - Vec3{0, bodyHeight, 0}) + Vec3{0, bodyHeight, 0};
  const Vec3 eye = camera->transform().position();
  const bool blocked = Blocked(eye, body);
  const Vec2 size = engine::ui::Screen::Of(world()).size();
  const Vec3 s = camera->WorldToScreenPoint(body, size);
  const bool inFront = s.z > camera->nearClipPlane;
  const bool onScreen = inFront && s.x >= 0 && s.x <= size.x && s.y >= 0 && s.y <= size.y;

  labelSeen_ = !blocked;
  // While the "!" says he is coming, the status line rests, so the two never print over each other.
  const engine::SceneObject* alert = restWhileShown.Get();
  const bool drawn = labelSeen_ && !(alert && alert->activeInHierarchy());
  if (label->enabled() != drawn) label->SetEnabled(drawn);

  // The parent in the frame, his label above the top: bring it down along the line from the head to the body
  // until it sits under the top margin (never below the body itself).
  const float top = size.y - topMargin;
  if (onScreen && !blocked) {
    const Vec3 h = camera->WorldToScreenPoint(head, size);
    if (h.z <= camera->nearClipPlane || h.y > top) {
      float lo = 0, hi = 1;  // fraction of the way from the head down to the body
      for (int i = 0; i < 12; ++i) {
        const float mid = (lo + hi) * 0.5f;
        const Vec3 p = camera->WorldToScreenPoint(head + (body - head) * mid, size);
        if (p.z > camera->nearClipPlane && p.y <= top) {
          hi = mid;
        } else {
          lo = mid;
        }
      }
      transform().SetPosition(head + (body - head) * hi);
    }
    // And sideways: a parent at the side of the frame keeps his whole line on the screen. The line's width is
    // judged from its height in pixels (the font's letters are a little over half as wide as they are tall).
    const Vec3 at = transform().position();
    const Vec3 p = camera->WorldToScreenPoint(at, size);
    if (p.z > camera->nearClipPlane) {
      const float focal = size.y / (2 * std::tan(glm::radians(camera->fieldOfView) * 0.5f));
      const float pixels = label->size * focal / p.z;
      const float half = std::min(0.3f * pixels * static_cast<float>(label->text().size()) + 8, size.x * 0.5f);
      float shift = 0;
      if (p.x < half) shift = half - p.x;
      if (p.x > size.x - half) shift = size.x - half - p.x;
      if (shift != 0) transform().SetPosition(at + camera->transform().right() * (shift * p.z / focal));
    }
  }

  // The parent is present when the handler shows a status; an out-of-view parent near enough gets the arrow.
  const bool present = !label->text().empty() && isActiveAndEnabled();
  arrowShown_ =
      PlayerViewShown(world(), *camera) && present && glm::length(body - eye) <= arrowRange && (!onScreen || blocked);
  if (arrowShown_) {
    Vec2 d{s.x - size.x * 0.5f, s.y - size.y * 0.5f};
    if (!inFront) d = -d;  // behind the camera the projection is mirrored
    // Also in the frame but behind a wall: the arrow at the edge points the way to where the parent stands.
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    arrowDirection_ = len > 1e-6f ? d / len : Vec2{0, -1};
    arrowPosition_ = EdgePoint(arrowDirection_, size, edgeMargin);
    arrowPosition_.y = std::min(arrowPosition_.y, top);
  }
  if (engine::SceneObject* arrow = edgeArrow.Get()) {
    if (arrow->activeSelf() != arrowShown_) arrow->SetActive(arrowShown_);
    if (arrowShown_) {
      arrow->transform().SetPosition({arrowPosition_.x, arrowPosition_.y, 0});
      if (engine::ui::Text* t = edgeArrowText.Get()) {
        const char* glyph = ArrowGlyph(arrowDirection_);
        const bool glyphFirst = arrowDirection_.x < 0 && std::abs(arrowDirection_.x) >= std::abs(arrowDirection_.y);
        const std::string text = glyphFirst ? std::string(glyph) + " " + who : who + " " + glyph;
        if (t->text() != text) t->SetText(text);
      }
    }
  }
}

#include "engine/content/Reflect.h"
#include "game/core/LayerMaskCodec.h"

SNEAK_REFLECT(StatusLabelSight, [](auto& r) {
  r.Field("obstructionMask", &StatusLabelSight::obstructionMask);
  r.Field("edgeArrow", &StatusLabelSight::edgeArrow);
  r.Field("edgeArrowText", &StatusLabelSight::edgeArrowText);
  r.Field("restWhileShown", &StatusLabelSight::restWhileShown);
  r.Field("who", &StatusLabelSight::who);
  r.Field("arrowRange", &StatusLabelSight::arrowRange);
  r.Field("edgeMargin", &StatusLabelSight::edgeMargin);
  r.Field("topMargin", &StatusLabelSight::topMargin);
  r.Field("bodyHeight", &StatusLabelSight::bodyHeight);
});
