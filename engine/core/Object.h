#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A stable, stale-safe name for an engine object: a slot index plus the slot's generation at the time the
// object was registered. Once the object is destroyed its slot's generation moves on, so every old id
// resolves to nothing instead of dangling.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Base of everything a Ref<T> can point at (scene objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  // Resolves an id to its live object, or nullptr once that object is gone.
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace engine
