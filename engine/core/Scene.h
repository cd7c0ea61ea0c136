#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

// A loaded scene: its root objects and whether it is running. Objects created in a scene that is still
// being built stay asleep (no Awake) until the scene is activated.
class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  World& world() const { return *world_; }
  bool isActivated() const { return activated_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  size_t ObjectCount() const;

  // Wakes every object: Awake and OnEnable in hierarchy order, object by object.
  void Activate();
  // Destroys every object at once (OnDisable, then OnDestroy).
  void DestroyAll();

 private:
  friend class SceneObject;
  friend class World;

  World* world_;
  std::string name_;
  int buildIndex_;
  bool activated_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
