#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

// A node of a scene: a name, a tag, a layer, an active flag, a Transform, components and children.
// It owns its components and children; its scene owns it (or its parent does).
class SceneObject final : public Object {
 public:
  SceneObject(std::string name, Scene& scene);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer_ != layer) ++layerChanges_;
    layer_ = layer;
  }
  // How many times any object has changed its layer: what the physics' queries find depends on layers.
  static uint64_t layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, and its scene running.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  World& world() const;
  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* FindChild(std::string_view path) const;
  SceneObject& root();

  // Makes a child object at the parent's origin.
  SceneObject& CreateChild(std::string name);
  // Moves this object under `parent` (nullptr: to the root of its scene), keeping its world pose or not.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);

  // Adds a component. On an active object its Awake and OnEnable run before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), Component::HooksOf<T>());
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component, uint8_t hooks);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (!c->destroying_ && detail::ClassIsA<T>(c->classId_, *c)) return detail::AsA<T>(c.get());
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (!c->destroying_ && detail::ClassIsA<T>(c->classId_, *c)) out.push_back(detail::AsA<T>(c.get()));
    }
    return out;
  }
  // Searches this object, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool IsDestroying() const { return destroying_; }

 private:
  friend class Scene;
  friend class World;
  friend class Component;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component, uint8_t hooks);
  void UpdateActiveState(bool parentActive);
  void SetSceneRecursive(Scene& scene);
  std::unique_ptr<SceneObject> DetachFromOwner();
  bool ParentActive() const;

  static inline uint64_t layerChanges_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  // What a move reads (the parent, the children it marks) lies beside the transform.
  Scene* scene_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return owner_->transform_; }

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
