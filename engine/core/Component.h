#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
class Collider2D;
class Component;

namespace detail {

// Every class of component gets a small number the first time one of its components is attached. Lookups by
// type compare these numbers instead of walking the class hierarchy of each component they pass.
uint32_t ComponentClassId(const std::type_info& type);

// Whether the components of class `id` are a T. Worked out once per class, by one dynamic_cast on a component of
// it (`sample`); every later lookup reads the answer. The engine runs on one thread, so the table needs no lock.
template <class T>
bool ClassIsA(uint32_t id, const Component& sample) {
  if constexpr (std::is_base_of_v<T, Component>) {
    (void)id, (void)sample;
    return true;  // every component is a Component
  } else {
    static std::vector<int8_t> answers;  // 0 not known yet, 1 yes, -1 no
    if (id >= answers.size()) answers.resize(id + 1, 0);
    int8_t& answer = answers[id];
    if (answer == 0) answer = dynamic_cast<const T*>(&sample) ? 1 : -1;
    return answer > 0;
  }
}

// A component already known to be a T, as a T: a plain cast for component classes, a cross-cast for interfaces
// that are not components themselves.
template <class T>
T* AsA(Component* c) {
  if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
    return static_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace detail

// Names a component class. Put it first in the class body: `SNEAK_COMPONENT(FatherHandler)`.
#define SNEAK_COMPONENT(Class)                          \
 public:                                                \
  static constexpr std::string_view kTypeName = #Class; \
  std::string_view TypeName() const override { return kTypeName; }

// A behaviour attached to a scene object. The engine calls its hooks in this order:
//   Awake       once, when its object first becomes active in the hierarchy (even if the component is disabled)
//   OnEnable    each time it becomes enabled and active
//   Start       once, before its first FixedUpdate or Update, at the start of the next frame after enabling
//   FixedUpdate at every fixed step, before physics;  Update once per frame;  LateUpdate after every Update
//   OnDisable   each time it stops being enabled and active (also just before OnDestroy)
//   OnDestroy   once, at the end of the frame in which it (or its object) was destroyed, if Awake ran
// Once Destroy() is called on it or its object it gets no further Start, FixedUpdate, Update or LateUpdate.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual std::string_view TypeName() const = 0;

  SceneObject& gameObject() const { return *owner_; }
  inline Transform& transform() const;  // defined with SceneObject
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabledState_; }
  bool IsDestroying() const;

  template <class T>
  T* GetComponent() const;

  // Life-cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contacts, delivered by the physics and particle systems.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnParticleCollision(SceneObject&) {}

  // The application going to the background (pause = true) and back, and losing or gaining focus.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}

  // Routines hosted by this component: they end when it is destroyed or its object is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls by name, in game time. Unlike routines they keep counting while the object is inactive,
  // and end only with CancelInvoke or the component's destruction.
  void Invoke(std::string name, float delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;

  // Which per-frame hooks a class overrides; classes that override none cost nothing per frame.
  enum Hook : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  template <class T>
  static constexpr uint8_t HooksOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
    return mask;
  }

 private:
  friend class SceneObject;
  friend class World;

  void RunAwake();
  void RefreshEnabledState();  // calls OnEnable or OnDisable when active-and-enabled changes
  void StopRoutinesForDeactivation();

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool enabledState_ = false;  // OnEnable called and OnDisable not yet
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  uint8_t hooks_ = 0;
  int32_t listIndex_[3] = {-1, -1, -1};  // position in the World's fixed, update and late lists
  int32_t startIndex_ = -1;
  uint32_t classId_ = 0;    // detail::ComponentClassId of its class, set when attached
  int32_t classSlot_ = -1;  // position in the World's list of the components of its class
  std::vector<RoutineId> routines_;
  struct NamedInvoke {
    std::string name;
    RoutineId routine;
  };
  std::vector<NamedInvoke> invokes_;
};

}  // namespace engine
