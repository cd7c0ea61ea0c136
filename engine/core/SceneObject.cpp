/*
 * Maintains the ownership tree of scene objects and the active state that follows from it. A
 * change of flag or parent ends in UpdateActiveState, which walks components and children only
 * when the cached state differs. Components get their hooks at once on an active object, otherwise
 * at its first activation. Hooks can call back into the same object, so the loops and the order of
 * steps allow for changes made midway.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children first, then components, so that nothing sees a half-gone parent.
  children_.clear();
  // Left to the language, members would go in reverse order of declaration, components_ before
  // children_.
  components_.clear();
}

World& SceneObject::world() const { return scene_->world(); }

bool SceneObject::ParentActive() const { return parent_ ? parent_->activeInHierarchy_ : scene_->activated_; }

void SceneObject::SetActive(bool active) {
  activeSelf_ = active;
  UpdateActiveState(ParentActive());
}

void SceneObject::UpdateActiveState(bool parentActive) {
  const bool now = activeSelf_ && parentActive && !destroying_;
  // Descendants depend only on this state and their own flags, so an unchanged state ends the
  // walk.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (now) {
      if (!activeInHierarchy_) break;  // an Awake or OnEnable deactivated us again
      if (!c.awoken_) c.RunAwake();
      if (activeInHierarchy_) c.RefreshEnabledState();
    } else {
      c.RefreshEnabledState();
      c.StopRoutinesForDeactivation();
    }
  }
  // Passes the field rather than now: if a hook switched the object off, the nested call already
  // reached the children, and this pass must not wake them.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveState(activeInHierarchy_);
}

void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
  Component& c = *component;
  c.owner_ = this;
  c.hooks_ = hooks;
  c.classId_ = detail::ComponentClassId(typeid(c));
  components_.push_back(std::move(component));
  ++world().liveComponents_;
  world().Enlist(c);
  if (activeInHierarchy_) {
    c.RunAwake();
    c.RefreshEnabledState();
  }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component, uint8_t hooks) {
  Component& c = *component;
  Attach(std::move(component), hooks);
  return c;
}

SceneObject& SceneObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

// Takes one path segment per level: "Body/Arm" looks for Arm in the first Body found, without
// trying a second Body. An empty path gives this object, and "Body/" gives Body.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      // Moved out before erase, which would otherwise destroy this object.
      std::unique_ptr<SceneObject> self = std::move(*it);
      siblings.erase(it);
      return self;
    }
  }
  return nullptr;
}

void SceneObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (const SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("\"{}\" cannot become a child of its own descendant \"{}\"", name_, parent->name_);
      return;
    }
  }
  // Read while the old parent still applies; after relinking, these would give the pose under the
  // new one.
  const Vec3 position = transform_.position();
  const Quat rotation = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();

  std::unique_ptr<SceneObject> self = DetachFromOwner();
  Scene& target = parent ? parent->scene() : *scene_;
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    target.roots_.push_back(std::move(self));
  }
  if (&target != scene_) SetSceneRecursive(target);
  // MarkDirty returns early on a dirty transform, so the flag is cleared to make the move count.
  transform_.dirty_ = false;
  transform_.MarkDirty();

  if (worldPositionStays) {
    transform_.SetPositionAndRotation(position, rotation);
    const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1);
    // World scale 2 under a parent of scale 4 gives local 0.5; the floor avoids division by zero.
    transform_.SetLocalScale(scale / glm::max(parentScale, Vec3(1e-6f)));
  }
  // Last, so that hooks run by the change see the final parent, scene and pose.
  UpdateActiveState(ParentActive());
}

}  // namespace engine
