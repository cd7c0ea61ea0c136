/*
 * Turns a tree of RectTransforms into a flat list of UiElements in draw order, with screen
 * rectangles and the opacity and input state inherited from canvas groups. CanvasesInDrawOrder
 * picks and sorts the root canvases and calls Layout on each. Layout fits the root to the screen,
 * then LayoutChildren and LayoutOne call each other down the tree, parents first because a child's
 * place depends on its parent's size_ and Transform. Component lookups are cached in the
 * RectTransforms and renewed when an object's components change.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {
namespace {
void SetLocalPositionIfChanged(Transform& t, Vec3 p) {
  if (t.localPosition() != p) t.SetLocalPosition(p);
}

// Alpha 0.5 from above and 0.5 here give 0.25; with ignoreParentGroups the result is 0.5. A nested
// group can switch input off but not back on, unless it ignores its parents.
Canvas::GroupState Apply(const CanvasGroup& g, Canvas::GroupState s) {
  if (g.ignoreParentGroups) return {g.alpha, g.blocksRaycasts, g.interactable};
  return {s.alpha * g.alpha, s.blocks && g.blocksRaycasts, s.interactable && g.interactable};
}
}  // namespace

namespace {
template <class T>
bool Live(const Ref<T>& ref) {
  T* t = ref.Get();
  return t && !t->IsDestroying();
}

// A fingerprint of an object's components (their ids, in order): it changes whenever one is added or removed,
// which a plain count misses when one goes and another comes.
size_t ComponentsKey(const SceneObject& object) {
  // Multiplying before each mix makes the order count.
  size_t key = object.components().size();
  for (const auto& c : object.components()) {
    const ObjectId id = c->Id();
    key = key * 1000003u ^ (static_cast<size_t>(id.index) << 20 ^ id.generation);
  }
  return key;
}

// The object's graphic and canvas group, looked up again only when its components change.
void RefreshParts(SceneObject& object, RectTransform::Parts& parts) {
  const size_t key = ComponentsKey(object);
  // A generation of 0 is taken as a reference left empty by the last lookup, so an object without
  // a graphic or group is not searched again at each layout.
  const bool stale = parts.componentsKey != key || (parts.graphic.Id().generation && !Live(parts.graphic)) ||
                     (parts.group.Id().generation && !Live(parts.group));
  if (!stale) return;
  parts.componentsKey = key;
  parts.graphic = object.GetComponent<Graphic>();
  parts.group = object.GetComponent<CanvasGroup>();
}
}  // namespace

// Climbs from the object towards the root. An active group with interactable off refuses; one that
// allows input and ignores its parents ends the climb, so groups further up no longer count. No
// groups at all means yes.
bool GroupsAllowInteraction(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

// For a 1280x720 reference and a 2560x360 screen the logs are 1 and -1; a match of 0.5 blends them
// to 0, a scale of 1. A plain average of 2 and 0.5 would give 1.25.
float Canvas::scaleFactor() const {
  Screen& screen = Screen::Of(world());
  float logW = std::log2(screen.width() / std::max(referenceResolution.x, 1.0f));
  float logH = std::log2(screen.height() / std::max(referenceResolution.y, 1.0f));
  return std::exp2(logW + (logH - logW) * math::Clamp01(matchWidthOrHeight));
}

void Canvas::Awake() {
  EventSystem::Of(world());  // made now, outside any frame phase
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { world().GetSystem<EventSystem>().AddCanvas(this); }
void Canvas::OnDisable() { world().GetSystem<EventSystem>().RemoveCanvas(this); }

void Canvas::Layout() {
  elements_.clear();
  auto* rect = GetComponent<RectTransform>();
  if (!rect || !gameObject().activeInHierarchy()) return;
  Screen& screen = Screen::Of(world());
  const float scale = scaleFactor();
  // The canvas covers the screen: its pivot at the screen's centre, one canvas unit = `scale` pixels.
  Transform& t = transform();
  Vec3 centre{screen.width() * 0.5f, screen.height() * 0.5f, 0};
  if (t.position() != centre) t.SetPosition(centre);
  if (t.localScale() != Vec3(scale, scale, 1)) t.SetLocalScale({scale, scale, 1});
  // The canvas's own rectangle is overwritten at each layout, so values set on it from outside do
  // not last. A 1920x1080 screen at scale 1.5 gives 1280x720 units.
  rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
  rect->size_ = screen.size() / scale;
  rect->sizeDelta = rect->size_;
  rect->anchoredPosition_ = {0, 0};
  rect->anchoredDirty_ = false;
  rect->screenRect_ = {0, 0, screen.size().x, screen.size().y};

  GroupState state{1, true, true};
  RefreshParts(gameObject(), rect->parts_);
  if (CanvasGroup* g = rect->parts_.group.Get(); g && g->isActiveAndEnabled()) state = Apply(*g, state);
  AddElements(gameObject(), *rect, state);
  LayoutChildren(gameObject(), *rect, state);
}

void Canvas::LayoutChildren(SceneObject& parent, RectTransform& parentRect, GroupState state) {
  const auto& children = parent.children();
  auto& cache = parentRect.children_;
  if (cache.size() != children.size()) cache.resize(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = *children[i];
    if (!child.activeSelf() || child.IsDestroying()) continue;
    RectTransform::ChildEntry& entry = cache[i];
    const size_t count = ComponentsKey(child);
    // The cache follows child positions, so a reordered child fails the id test and is looked up
    // afresh. A child found without a RectTransform is remembered as such, and its subtree is left
    // out.
    if (!(entry.object == child.Id()) || entry.componentsKey != count ||
        (entry.rect.Id().generation && !Live(entry.rect))) {
      entry.object = child.Id();
      entry.componentsKey = count;
      entry.rect = child.GetComponent<RectTransform>();
    }
    if (RectTransform* rect = entry.rect.Get()) LayoutOne(child, *rect, parentRect, state);
  }
}

void Canvas::LayoutOne(SceneObject& object, RectTransform& rect, RectTransform& parentRect, GroupState state) {
  const Vec2 parentSize = parentRect.size_;
  const Vec2 parentMin = -parentRect.pivot * parentSize;
  // Along x, a parent 200 wide with pivot 0.5 spans -100 to 100. Anchors 0 and 1 with a sizeDelta
  // of -20 give a width of 180, and a pivot of 0.5 puts the reference point at 0.
  const Vec2 aMin = parentMin + rect.anchorMin * parentSize;
  const Vec2 aMax = parentMin + rect.anchorMax * parentSize;
  rect.size_ = (aMax - aMin) + rect.sizeDelta;
  const Vec2 reference = aMin + (aMax - aMin) * rect.pivot;

  // Whoever moved last wins: code that set the anchored position, or something (a tween) that moved the
  // Transform since the previous layout.
  Transform& t = object.transform();
  Vec3 local = t.localPosition();
  if (!rect.anchoredDirty_ && local != rect.lastLocal_) {
    // With the reference at 50, a tween that moved the Transform to 80 leaves an anchored position
    // of 30.
    rect.anchoredPosition_ = Vec2(local) - reference;
  }
  rect.anchoredDirty_ = false;
  local = Vec3(reference + rect.anchoredPosition_, local.z);
  SetLocalPositionIfChanged(t, local);
  // Remembered so that the next layout does not take this write for an outside move.
  rect.lastLocal_ = local;

  // Read after the local position is written, as it depends on it. The rectangle takes no account
  // of rotation, which travels separately in the element.
  const Vec3 pivotOnScreen = t.position();
  const Vec3 scale = t.lossyScale();
  const Vec2 pixels{rect.size_.x * std::abs(scale.x), rect.size_.y * std::abs(scale.y)};
  rect.screenRect_ = {pivotOnScreen.x - rect.pivot.x * pixels.x, pivotOnScreen.y - rect.pivot.y * pixels.y, pixels.x,
                      pixels.y};

  RefreshParts(object, rect.parts_);
  if (CanvasGroup* g = rect.parts_.group.Get(); g && g->isActiveAndEnabled()) state = Apply(*g, state);
  // Added before its children, so they draw over it.
  AddElements(object, rect, state);
  LayoutChildren(object, rect, state);
}

void Canvas::AddElements(SceneObject& object, const RectTransform& rect, const GroupState& state) {
  if (Graphic* g = rect.parts_.graphic.Get(); g && g->isActiveAndEnabled()) {
    const Quat q = object.transform().rotation();
    const float z = q == math::Identity() ? 0.0f : math::ToEuler(q).z;
    elements_.push_back({&object, g, rect.screenRect_, state.alpha, state.blocks, state.interactable, z});
  }
}

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> out = world.GetSystem<EventSystem>().canvases();
  // Works on a copy, leaving the event system's list whole. The search starts at the parent so
  // that a canvas does not find itself.
  std::erase_if(out, [](Canvas* c) {
    SceneObject* p = c->gameObject().parent();
    return p && p->GetComponentInParent<Canvas>();  // nested canvases are laid out by their root
  });
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : out) c->Layout();
  return out;
}

SNEAK_REFLECT(Canvas, [](auto& r) {
  r.Field("referenceResolution", &Canvas::referenceResolution);
  r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.Field("sortingOrder", &Canvas::sortingOrder);
});

}  // namespace engine::ui
