#pragma once

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

// One component of class T per run of the game. The first copy to wake keeps itself across every scene
// change; a later copy (say, in a scene loaded again) destroys its whole object as soon as it wakes.
//
// The wake step compares identity: if the accessor found this very component before it woke, it is the
// instance and stays, rather than destroying itself.
template <class T>
class SingletonDoNotDestroy : public engine::Component {
 public:
  static inline engine::Ref<T> instance;

  static T& Instance() {
    if (!instance) {
      engine::World& world = engine::World::Current();
      if (T* found = world.FindObjectOfType<T>()) {
        instance = found;
      } else {
        engine::SceneObject& object = world.CreateObject(std::string(T::kTypeName));
        T& created = object.AddComponent<T>();  // its wake step records it first
        instance = &created;
      }
    }
    return *instance;
  }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (instance && instance.Get() != self) {
      world().Destroy(&gameObject());
      return;
    }
    instance = self;
    world().DontDestroyOnLoad(gameObject());
  }
};
