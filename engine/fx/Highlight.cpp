/*
 * Tints the mesh filters on and under an object while enabled, remembering each filter's original
 * and applied colour so that disabling can undo the change.
 */
#include "engine/fx/Highlight.h"

#include "engine/content/Reflect.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
Color Mix(Color a, Color b, float t) {
  t = math::Clamp01(t);
  // Alpha stays that of the first colour. Red 0.2 mixed towards 1.0 at 0.5 gives 0.6.
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
}  // namespace

void Highlight::Awake() {
  if (!startOn) SetEnabled(false);
}

void Highlight::OnEnable() {
  // The list is taken afresh on each enabling, so filters added while lit stay untinted until the
  // next one.
  tinted_.clear();
  for (MeshFilter* f : gameObject().GetComponentsInChildren<MeshFilter>(true)) {
    const Color applied = Mix(f->color, color, intensity);
    tinted_.push_back({Ref<MeshFilter>(f), f->color, applied});
    f->color = applied;
  }
}

void Highlight::OnDisable() {
  for (const Tinted& t : tinted_) {
    // A colour changed by someone else while lit is theirs to keep.
    if (MeshFilter* f = t.filter.Get(); f && f->color == t.applied) f->color = t.original;
  }
  tinted_.clear();
}

bool Highlight::IsOn(const SceneObject& object) {
  // Looks upwards because OnEnable tints downwards.
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (const Highlight* h : o->GetComponents<Highlight>()) {
      if (h->isOn()) return true;
    }
  }
  return false;
}

SNEAK_REFLECT(Highlight, [](auto& r) {
  r.Field("color", &Highlight::color);
  r.Field("intensity", &Highlight::intensity);
  r.Field("startOn", &Highlight::startOn);
  r.Method("On", &Highlight::On);
  r.Method("Off", &Highlight::Off);
});

}  // namespace engine
