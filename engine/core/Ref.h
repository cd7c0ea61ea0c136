#pragma once

#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object or component. It reads as absent once its target is destroyed, so a
// reference kept across a scene change, or inside a routine that outlived its scene, never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    Object* o = Object::Resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  ObjectId id_;
};

}  // namespace engine
