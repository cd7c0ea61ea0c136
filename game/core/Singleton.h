#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// One component of class T per scene, found or created on first access:
//   class FatherHandler : public Singleton<FatherHandler> { ... };
//   FatherHandler::Instance().GoForPlayer();
// A record left over from an unloaded scene reads as absent, so the next access finds the new scene's T.
template <class T>
class Singleton : public engine::Component {
 public:
  static inline engine::Ref<T> instance;

  static T& Instance() {
    if (!instance) instance = FindOrCreate();
    return *instance;
  }

 protected:
  static T* FindOrCreate() {
    engine::World& world = engine::World::Current();
    if (T* found = world.FindObjectOfType<T>()) return found;
    // Nothing in the scene: a fresh, empty one on a new object named after the class.
    engine::SceneObject& object = world.CreateObject(std::string(T::kTypeName));
    return &object.AddComponent<T>();
  }
};
