/*
 * Passes a clip's event to the components of one object. SendAnimationEvent looks up each
 * component's type in the registry, finds the method by the event's function name and calls it
 * with the argument that ArgumentFor picks for its kind.
 */
#include "engine/anim/AnimationEvents.h"

#include <set>
#include <string>
#include <typeindex>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

content::MethodArg ArgumentFor(content::ArgKind kind, const AnimationEvent& event) {
  switch (kind) {
    // An event has no bool of its own, so an int other than 0 means true.
    case content::ArgKind::Bool: return event.intParameter != 0;
    case content::ArgKind::Int: return event.intParameter;
    case content::ArgKind::Float: return event.floatParameter;
    case content::ArgKind::String: return event.stringParameter;
    default: return {};
  }
}

}  // namespace

bool SendAnimationEvent(SceneObject& object, const AnimationEvent& event, bool alreadyHeard) {
  bool delivered = false;
  // A snapshot: an operation may add components to the object.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object.components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    if (!c || c->IsDestroying()) continue;
    // typeid of the dereferenced pointer gives the component's actual class, not Component.
    const content::TypeInfo* type = content::TypeRegistry::Global().Find(std::type_index(typeid(*c)));
    if (!type) continue;
    const content::MethodInfo* method = type->FindMethod(event.functionName);
    if (!method || !method->call) continue;
    method->call(type->cast(c), ArgumentFor(method->arg, event));
    delivered = true;
  }
  if (!delivered && !alreadyHeard) {
    static std::set<std::string> reported;
    // insert reports true only for a new key, so a looping clip logs the warning once, not on
    // every pass.
    if (reported.insert(object.name() + "/" + event.functionName).second) {
      Log::Warn("Animation event \"{}\" on \"{}\" has no receiver", event.functionName, object.name());
    }
  }
  return delivered;
}

}  // namespace engine
