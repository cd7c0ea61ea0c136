#include "engine/core/Scene.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name), parent ? parent->scene() : *this);
  SceneObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  ref.UpdateActiveState(ref.ParentActive());
  return ref;
}

size_t Scene::ObjectCount() const {
  size_t n = 0;
  auto count = [&](auto& self, const SceneObject& o) -> void {
    ++n;
    for (const auto& c : o.children()) self(self, *c);
  };
  for (const auto& r : roots_) count(count, *r);
  return n;
}

void Scene::Activate() {
  activated_ = true;
  // A root may leave the scene while it wakes (a persistent manager moves itself out in Awake), so walk a
  // snapshot rather than the list itself.
  std::vector<Ref<SceneObject>> snapshot;
  for (const auto& root : roots_) snapshot.emplace_back(root.get());
  for (const Ref<SceneObject>& root : snapshot) {
    if (SceneObject* o = root.Get()) o->UpdateActiveState(o->ParentActive());
  }
}

void Scene::DestroyAll() {
  // Hooks first, on every object, while the whole scene still exists; then free everything.
  std::vector<Ref<SceneObject>> snapshot;
  for (const auto& root : roots_) snapshot.emplace_back(root.get());
  for (const Ref<SceneObject>& root : snapshot) {
    if (SceneObject* o = root.Get(); o && &o->scene() == this) world_->RunDestroyHooks(*o);
  }
  std::vector<std::unique_ptr<SceneObject>> doomed;
  doomed.swap(roots_);
  doomed.clear();
  activated_ = false;
}

}  // namespace engine
