#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The registry is process-wide: ids never repeat within a run, whichever World made the object.
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero id is always null
  std::vector<uint32_t> free;
  size_t live = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = registry();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back(Slot{});
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = registry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // generation 0 means null
  r.free.push_back(id_.index);
  --r.live;
}

Object* Object::Resolve(ObjectId id) {
  Registry& r = registry();
  if (id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return registry().live; }

}  // namespace engine
