/*
 * Turns the JSON of scenes, prefabs, build lists and data assets into live objects. A parsed text
 * is first walked by the planner, which fills a plan of objects, components and field values; then
 * every field value is read once into scratch components, so that problems are gathered as a list
 * of issues before the scene is touched. With no issues, the plan is built: all objects asleep,
 * then all fields through the same codecs, then the roots wake. Prefab instances are planned from
 * the prefab's cached text into the plan of whatever holds them. One shared cache keeps loaded
 * prefabs and assets, the stacks that stop cycles, and the prefabs that failed during the load in
 * progress.
 */
#include "engine/content/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"

namespace engine::content {

namespace fs = std::filesystem;

// The loader's way to the name_, file_ and text_ of a Prefab, both to fill them and to walk the
// text.
struct PrefabAccess {
  // The text is shared rather than copied, so a plan that holds the prefab also holds the parsed
  // document its keys point into.
  static std::shared_ptr<Prefab> Make(std::string name, std::string file, std::shared_ptr<const JsonText> text) {
    auto p = std::make_shared<Prefab>();
    p->name_ = std::move(name);
    p->file_ = std::move(file);
    p->text_ = std::move(text);
    return p;
  }
  // The prefab's root object (the file is known to be {"root": {...}}).
  static simdjson::dom::element Root(const Prefab& prefab);
};

namespace {

// Prefab instances may nest; a prefab that (through others) holds itself would never end.
constexpr int kMaxPrefabDepth = 16;
// No load makes more objects than this (the house, the largest scene, has 483). Prefabs that hold several
// instances of prefabs that hold several more multiply quickly: ten small files could otherwise ask for a billion.
constexpr size_t kMaxObjectsPerLoad = 100000;

// ------------------------------------------------------------------------------------------------------------
// The plan: a file read into objects, components and the field values still to set, checked before anything is
// made.

struct PlanObject;

// The id space of one file being instanced: the file itself, or one prefab instance inside it.
struct Scope {
  // The display name that issues found in this scope are reported under.
  std::string file;
  // The objects belong to the plan through unique_ptr, so these pointers stay good while the
  // vectors holding them grow. Of two objects with the same id the first stays here and the second
  // is reported.
  std::unordered_map<int64_t, PlanObject*> ids;
};

// One value waiting to be set. It is read twice, by CheckFields into a scratch component and by
// SetFields into the real one. Its pointers lead into the Plan (values, scopes, pathSteps), so it
// must not outlive that plan.
struct PlanField {
  const FieldInfo* field;
  const Json* value;
  Scope* scope;             // where the value's ids are looked up and its errors reported
  const PathRef* fieldsAt;  // where the "fields" object holding the value sits (kept by the plan)
  // A view into the parsed text, which therefore has to live as long as the plan does.
  std::string_view key;

  // The full path is put together when asked for; the fields of one "fields" object share the same
  // kept parent step.
  PathRef Path() const { return fieldsAt->Key(key); }
};

// A component as the file describes it. Overrides of a prefab instance change it in place, so by
// the time it is built it already holds the final values.
struct PlanComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<PlanField> fields;
  // Null until MakeObjects has run, and so null throughout the checking pass.
  Component* built = nullptr;
};

// The initial values here are what an entry gets when it leaves a key out. For a prefab instance
// the plan of the prefab's root is reused, and the instance's own keys are written over it.
struct PlanObject {
  std::string name = "Object";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  std::vector<PlanComponent> components;
  // Held by pointer because Scope::ids keeps the address of each object while siblings are still
  // being added.
  std::vector<std::unique_ptr<PlanObject>> children;
  // Set by MakeObjects. References read before then find null here, which is why checking yields
  // null targets even for good ids.
  SceneObject* built = nullptr;
};

// Everything one load needs between reading and building. Its parts point at one another, so it
// can be neither copied nor moved.
struct Plan {
  // Held by pointer: planning a nested prefab adds a scope while references to the outer ones are
  // still in use.
  std::vector<std::unique_ptr<Scope>> scopes;
  // The paths of the "fields" objects, step by step, for the errors of their values. The steps' keys are literals
  // or keys of the JSON, which the plan keeps alive; the text is written only for an error.
  std::deque<PathRef> pathSteps;
  // An array entry of a scene's "objects" each, or the single "root" of a prefab.
  std::vector<std::unique_ptr<PlanObject>> roots;
  std::vector<ContentIssue> issues;
  // A deque because adding at its end leaves earlier elements where they are, and each PlanField
  // points at its own.
  std::deque<Json> values;                             // the field values, as the codecs read them
  std::vector<std::shared_ptr<const Prefab>> prefabs;  // keeps the texts the keys point into alive
  // Names of the prefabs being planned at this moment, outermost first. PlanPrefabBase looks here
  // for a prefab that holds itself and for nesting that goes too deep.
  std::vector<std::string> prefabStack;
  size_t objectCount = 0;  // objects planned so far, against kMaxObjectsPerLoad

  Plan() = default;
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;
  ~Plan() {
    for (Json& value : values) FreeJson(value);
  }

  // Copies a path, parents first, into pathSteps. The steps passed in live in the stack frames of
  // the planning functions and are gone by the time field values are read; the copies point at
  // copied parents, and the deque never moves them as it grows.
  const PathRef* Keep(const PathRef& path) {
    const PathRef* parent = path.parent ? Keep(*path.parent) : nullptr;
    return &pathSteps.emplace_back(PathRef{parent, path.key, path.index});
  }

  // The returned reference stays good as further scopes are added, since the vector holds pointers
  // and not the scopes themselves.
  Scope& NewScope(std::string file) {
    scopes.push_back(std::make_unique<Scope>());
    scopes.back()->file = std::move(file);
    return *scopes.back();
  }
};

// ------------------------------------------------------------------------------------------------------------
// Reading values: one context for checking, building and assets.

class FileContext final : public ReadContext {
 public:
  // With `building` false the context serves planning and checking, when no object exists yet;
  // with true it serves SetFields, when every planned object has its `built` pointer. Ids are
  // looked up in `scope` and issues carry that scope's file in both cases.
  FileContext(Plan& plan, Scope& scope, bool building) : plan_(plan), scope_(scope), building_(building) {}

  bool building() const override { return building_; }
  void Fail(const PathRef& path, std::string_view expected, const Json& found) override {
    FailMessage(path, "expected " + std::string(expected) + ", found " + Describe(found));
  }
  // Problems are gathered and not thrown, so a single run can report many. An issue inside a
  // prefab instance names the prefab's file, since that is the file of its scope.
  void FailMessage(const PathRef& path, std::string message) override {
    plan_.issues.push_back({scope_.file, path.ToString(), std::move(message)});
  }
  int LayerIndex(std::string_view name) const override { return content::LayerIndex(name); }

  // Null is a valid empty reference. While checking, success means that the id exists; `out` is
  // still null then because nothing has been built.
  bool ReadObject(const Json& value, const PathRef& path, SceneObject*& out) override {
    out = nullptr;
    if (value.is_null()) return true;
    PlanObject* target = ReadRefId(value, path, nullptr);
    if (!target) return false;
    out = target->built;
    return true;
  }

  // Finds the component among the planned ones, so it can tell before building whether the
  // reference holds. With "component" given, the named type must match exactly; without it, the
  // first component that satisfies `isA` is taken.
  bool ReadComponent(const Json& value, const PathRef& path, std::string_view wanted, bool (*isA)(const TypeInfo&),
                     Component*& out) override {
    out = nullptr;
    if (value.is_null()) return true;
    const Json* component = nullptr;
    PlanObject* target = ReadRefId(value, path, &component);
    if (!target) return false;
    const PlanComponent* found = nullptr;
    // Used for messages alone; the type test itself is `isA`.
    std::string wantedName = wanted.empty() ? "the field's type" : std::string(wanted);
    if (component) {
      const Json& typeName = *component;
      PathRef at = path.Key("component");
      if (!typeName.is_string()) return Fail(at, "a component type name", typeName), false;
      const TypeInfo* type = TypeRegistry::Global().Find(typeName.get<std::string>());
      if (!type || !type->isComponent) return FailMessage(at, "unknown component type " + Describe(typeName)), false;
      // The named type has to fit the field as well as exist, or a pointer of the wrong type would
      // reach the field when it is set.
      if (!isA(*type)) return Fail(at, "a component that is a " + wantedName, typeName), false;
      // Type infos are compared by address, so naming a base type does not find a component of a
      // derived type.
      found = FindComponent(*target, [&](const TypeInfo& t) { return &t == type; });
      if (!found) {
        return FailMessage(path, "object " + Describe(value["ref"]) + " has no " + type->name + " component"), false;
      }
    } else {
      // Order in the file decides: if two components of the object both satisfy `isA`, the one
      // listed first is referred to.
      found = FindComponent(*target, isA);
      if (!found) {
        return FailMessage(path, "object " + Describe(value["ref"]) + " has no component that is a " + wantedName),
               false;
      }
    }
    out = found->built;
    return true;
  }

  // Resolves a call in steps that depend on each other: the id gives the object, the component
  // name gives the type, the type gives the method, and the method's argument kind says how "arg"
  // is read. All of it is verified in both passes, but `out` is written just when building.
  bool ReadCall(const Json& value, const PathRef& path, ArgKind eventArg, BoundCall& out) override {
    if (!value.is_object()) {
      return Fail(path, "a call {\"target\": id, \"component\": type, \"method\": name, \"arg\": value}", value), false;
    }
    static constexpr std::string_view kCallKeys[] = {"target", "component", "method", "arg"};
    const Json* keys[4];
    if (!Pick(value, path, kCallKeys, keys)) return false;
    const Json* targetId = keys[0];
    if (!targetId || !keys[2]) {
      return FailMessage(path, "a call needs \"target\" (an object id) and \"method\""), false;
    }
    PlanObject* target = LookUp(*targetId, path.Key("target"));
    if (!target) return false;
    // A call without "component", or with "SceneObject" there, goes to the object itself;
    // `component` then stays null and decides the target below.
    const TypeInfo* type = &TypeRegistry::Global().SceneObjectType();
    const PlanComponent* component = nullptr;
    if (keys[1]) {
      const Json& typeName = *keys[1];
      PathRef at = path.Key("component");
      if (!typeName.is_string()) return Fail(at, "a component type name", typeName), false;
      if (typeName.get<std::string>() != "SceneObject") {
        type = TypeRegistry::Global().Find(typeName.get<std::string>());
        if (!type || !type->isComponent) return FailMessage(at, "unknown component type " + Describe(typeName)), false;
        component = FindComponent(*target, [&](const TypeInfo& t) { return &t == type; });
        if (!component) {
          return FailMessage(at, "object " + Describe(*targetId) + " has no " + type->name + " component"), false;
        }
      }
    }
    const Json& methodName = *keys[2];
    PathRef methodPath = path.Key("method");
    if (!methodName.is_string()) return Fail(methodPath, "an operation name", methodName), false;
    const MethodInfo* method = type->FindMethod(methodName.get<std::string>());
    if (!method) {
      return FailMessage(methodPath, "unknown operation " + Describe(methodName) + " of " + type->name +
                                         " (its operations: " + MethodList(*type) + ")"),
             false;
    }
    MethodArg arg;
    bool passEventArg = false;
    if (!ReadArg(value, path, *method, eventArg, arg, passEventArg)) return false;
    // While checking, the `built` pointers are still null, so `out` is left as it was.
    if (building_) {
      // The target is kept as a plain Object pointer, so the type's own cast and the method's call
      // function are stored beside it.
      out.target = component ? static_cast<Object*>(component->built) : static_cast<Object*>(target->built);
      out.cast = type->cast;
      out.call = method->call;
      out.arg = std::move(arg);
      out.passEventArg = passEventArg;
    }
    return true;
  }

  // The asset is really loaded during the checking pass, because that is the way to learn whether
  // it can be used. The cache lets the building pass get the same asset without reading its file
  // again.
  bool ReadAsset(const Json& value, const PathRef& path, const AssetRequest& request,
                 std::shared_ptr<void>& out) override {
    out = nullptr;
    if (value.is_null()) return true;
    if (!value.is_string()) return Fail(path, "the name of a data asset", value), false;
    // Kept apart from the plan's issues so that a bad asset becomes one issue at the field that
    // names it, with the first of the asset's own problems as the reason.
    std::vector<ContentIssue> issues;
    out = LoadAssetOf(request, value.get<std::string>(), issues);
    if (out) return true;
    std::string reason = issues.empty() ? "it could not be loaded" : issues.front().ToString();
    FailMessage(path, "asset " + Describe(value) + " cannot be used: " + reason);
    return false;
  }

  // Picks the members of a JSON object by name in one pass (`out[k]` for `names[k]`, null when absent) and reports
  // every other key. False when there was one.
  template <size_t N>
  bool Pick(const Json& value, const PathRef& path, const std::string_view (&names)[N], const Json* (&out)[N]) {
    // Callers pass arrays that are not initialised, so absent keys have to be made null here.
    for (auto& slot : out) slot = nullptr;
    bool ok = true;
    // nlohmann's get_ref throws if the value is not an object, so callers test that first. The
    // pointers stored in `out` lead into `value` and last as long as it does.
    for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
      size_t k = 0;
      while (k < N && names[k] != key) ++k;
      if (k < N) {
        out[k] = &member;
      } else {
        UnknownKey(path, key, names, N);
        ok = false;
      }
    }
    return ok;
  }

  // Shared by both forms of Pick. The path ends in the unknown key itself, so the issue points at
  // the offending member and not at the object around it.
  void UnknownKey(const PathRef& path, std::string_view key, const std::string_view* names, size_t count) {
    std::string list;
    for (size_t k = 0; k < count; ++k) list += (list.empty() ? "" : ", ") + std::string(names[k]);
    FailMessage(path.Key(key), "unknown key \"" + std::string(key) + "\" (expected one of " + list + ")");
  }

  // Ids count within one file or one prefab instance. Field values are read after the whole file
  // has been planned, so a reference may name an object that comes later in the file.
  PlanObject* LookUp(const Json& id, const PathRef& path) {
    // A number written as 7.0 is a floating point value to the JSON reader and is refused as an
    // id.
    if (!id.is_number_integer()) return Fail(path, "an object id (an integer)", id), nullptr;
    auto it = scope_.ids.find(id.get<int64_t>());
    if (it == scope_.ids.end()) {
      return FailMessage(path, "unknown id " + Describe(id) + " (no object of this file has it)"), nullptr;
    }
    return it->second;
  }

 private:
  // {"ref": id} for an object, {"ref": id, "component": type} for a component (`component` not null).
  PlanObject* ReadRefId(const Json& value, const PathRef& path, const Json** component) {
    // Without a component wanted, "component" is an unknown key: {"ref": 3, "component": "X"} is
    // an error in a field that holds an object.
    static constexpr std::string_view kObjectKeys[] = {"ref"};
    static constexpr std::string_view kComponentKeys[] = {"ref", "component"};
    const Json* ref = nullptr;
    // "ref" is looked for before the other keys are judged, so a value that is no reference at all
    // gets one message about the expected form and not a list of unknown keys.
    if (value.is_object()) {
      if (auto found = value.find("ref"); found != value.end()) ref = &*found;
    }
    if (!ref) return Fail(path, "a reference {\"ref\": id} or null", value), nullptr;
    if (component) {
      const Json* keys[2];
      if (!Pick(value, path, kComponentKeys, keys)) return nullptr;
      *component = keys[1];
    } else {
      const Json* keys[1];
      if (!Pick(value, path, kObjectKeys, keys)) return nullptr;
    }
    return LookUp(*ref, path.Key("ref"));
  }

  // Searches the plan rather than the live object, so it gives the same answer before and after
  // building. Null when nothing matches.
  template <class Pred>
  static const PlanComponent* FindComponent(const PlanObject& object, Pred&& matches) {
    for (const PlanComponent& c : object.components) {
      if (matches(*c.type)) return &c;
    }
    return nullptr;
  }

  static std::string MethodList(const TypeInfo& type) {
    std::string out;
    for (const MethodInfo& m : type.methods) out += (out.empty() ? "" : ", ") + m.name;
    return out.empty() ? "none" : out;
  }

  // Settles where a method's argument comes from. A written "arg" is read as the kind the method
  // takes, even if the event could supply one. Without it, a method that takes nothing is fine,
  // and one whose kind equals `eventArg` gets the event's value when called; anything else is an
  // error. A method taking Float on an event that carries Float may thus leave "arg" out, while on
  // an event that carries Bool it may not.
  bool ReadArg(const Json& call, const PathRef& path, const MethodInfo& method, ArgKind eventArg, MethodArg& arg,
               bool& passEventArg) {
    PathRef at = path.Key("arg");
    if (!call.contains("arg")) {
      if (method.arg == ArgKind::None) return true;
      // Sets the flag and reports success in one statement; `arg` keeps its default since the
      // event will supply the value.
      if (method.arg == eventArg) return passEventArg = true, true;
      return FailMessage(path, "operation " + method.name + " takes " + std::string(ArgKindName(method.arg)) +
                                   ": give it as \"arg\""),
             false;
    }
    const Json& v = call["arg"];
    switch (method.arg) {
      case ArgKind::None: return FailMessage(at, "operation " + method.name + " takes no argument"), false;
      case ArgKind::Bool: {
        bool b = false;
        if (!Codec<bool>::Read(v, b, *this, at)) return false;
        arg = b;
        return true;
      }
      case ArgKind::Int: {
        int i = 0;
        if (!Codec<int>::Read(v, i, *this, at)) return false;
        arg = i;
        return true;
      }
      case ArgKind::Float: {
        float f = 0;
        if (!Codec<float>::Read(v, f, *this, at)) return false;
        arg = f;
        return true;
      }
      case ArgKind::String: {
        std::string s;
        if (!Codec<std::string>::Read(v, s, *this, at)) return false;
        arg = std::move(s);
        return true;
      }
      case ArgKind::Object: {
        SceneObject* o = nullptr;
        if (!ReadObject(v, at, o)) return false;
        // While checking, `o` is null even for a good id, so this reference is empty then; the
        // building pass makes the real one.
        arg = Ref<SceneObject>(o);
        return true;
      }
    }
    return false;
  }

  Plan& plan_;
  Scope& scope_;
  bool building_;
};

// Assets are shared data: they may hold other assets but never scene objects.
class AssetContext final : public ReadContext {
 public:
  // Issues go straight into the caller's list, so the list must outlive the context.
  AssetContext(std::string file, std::vector<ContentIssue>& issues) : file_(std::move(file)), issues_(issues) {}
  // An asset is read once, directly into its record, with no checking pass before it.
  // ReadRecordAsset throws the record away if any issue came up.
  bool building() const override { return true; }
  void Fail(const PathRef& path, std::string_view expected, const Json& found) override {
    FailMessage(path, "expected " + std::string(expected) + ", found " + Describe(found));
  }
  void FailMessage(const PathRef& path, std::string message) override {
    issues_.push_back({file_, path.ToString(), std::move(message)});
  }
  int LayerIndex(std::string_view name) const override { return content::LayerIndex(name); }
  // Null passes, so a record type may have an object field as long as its file leaves it empty.
  bool ReadObject(const Json& value, const PathRef& path, SceneObject*& out) override {
    out = nullptr;
    return value.is_null() || (NoScene(path), false);
  }
  bool ReadComponent(const Json& value, const PathRef& path, std::string_view, bool (*)(const TypeInfo&),
                     Component*& out) override {
    out = nullptr;
    return value.is_null() || (NoScene(path), false);
  }
  // Refused whatever the value, null included.
  bool ReadCall(const Json&, const PathRef& path, ArgKind, BoundCall&) override { return NoScene(path), false; }
  bool ReadAsset(const Json& value, const PathRef& path, const AssetRequest& request,
                 std::shared_ptr<void>& out) override {
    out = nullptr;
    if (value.is_null()) return true;
    if (!value.is_string()) return Fail(path, "the name of a data asset", value), false;
    // Nested problems land in the same list first, followed by one issue that gives the path of
    // the field in this file. FileContext folds the two into a single issue instead.
    out = LoadAssetOf(request, value.get<std::string>(), issues_);
    return out != nullptr || (FailMessage(path, "asset " + Describe(value) + " cannot be used"), false);
  }

 private:
  void NoScene(const PathRef& path) { FailMessage(path, "a data asset cannot refer to scene objects or events"); }
  std::string file_;
  std::vector<ContentIssue>& issues_;
};

// ------------------------------------------------------------------------------------------------------------
// Caches.

struct Caches {
  // Holds prefabs that passed all checks; a failed one goes to failedThisLoad and is not kept
  // beyond the load.
  std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs;  // "prefabs/X" or "resources/X"
  // The type is part of the key because the pointer is untyped: the same name asked for as two
  // types gives two entries.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets;
  std::vector<std::string> loadingAssets;   // assets being read, against cycles
  std::vector<std::string> loadingPrefabs;  // prefab files being checked, against cycles
  // Prefab files found bad during the load in progress, with the reason: a bad prefab that a file uses many times
  // (or that prefabs used many times use) is checked once per load, not once per use.
  std::map<std::string, std::string, std::less<>> failedThisLoad;
  // How many LoadScopes are alive. Loads nest, as when a scene needs a prefab that needs another.
  int openLoads = 0;
};

// Made on first use and shared by every load in the process.
Caches& Cache() {
  static Caches caches;
  return caches;
}

// Held by every load (a scene, a check, an instance, a prefab): the bad prefabs are forgotten when the outermost
// one ends, so a file mended on disk is read again by the next load.
class LoadScope {
 public:
  // A scene load counts 1, the loading of a prefab inside it 2 or more; the count is back at 0
  // just when the outermost one ends, and then the failures are forgotten.
  LoadScope() { ++Cache().openLoads; }
  ~LoadScope() {
    if (--Cache().openLoads == 0) Cache().failedThisLoad.clear();
  }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
};

// ------------------------------------------------------------------------------------------------------------
// Planning: the structure of a file, walked where simdjson left it.

using Node = simdjson::dom::element;

// The members of an object, the items of an array (the node is known to be one).
simdjson::dom::object Members(Node node) { return node.get_object().value_unsafe(); }
simdjson::dom::array Items(Node node) { return node.get_array().value_unsafe(); }

// A member picked out of an object by name.
struct Picked {
  Node value;
  // Kept apart from the value because a default Node refers to nothing and cannot be asked for its
  // type. A key written with null counts as present.
  bool present = false;
  explicit operator bool() const { return present; }
};

// The members of `object` named `names`, in one pass; a key written twice counts with its last value. Every other
// key is reported. False when there was one.
template <size_t N>
bool Pick(Node object, const PathRef& path, const std::string_view (&names)[N], Picked (&out)[N], FileContext& ctx) {
  // Unlike the other Pick, this one does not reset `out`; it relies on Picked starting out as
  // absent.
  bool ok = true;
  for (simdjson::dom::key_value_pair member : Members(object)) {
    size_t k = 0;
    while (k < N && names[k] != member.key) ++k;
    if (k < N) {
      out[k] = {member.value, true};
    } else {
      ctx.UnknownKey(path, member.key, names, N);
      ok = false;
    }
  }
  return ok;
}

// An integer as nlohmann reads it: any whole number that fits 64 bits.
bool IntegerOf(Node value, int64_t& out) {
  // Unsigned values above the signed range wrap, so 18446744073709551615 becomes -1.
  // FileContext::LookUp converts ids the same way, so a reference to such an id still finds its
  // object. Numbers with a fraction or exponent are not integers here.
  switch (value.type()) {
    case simdjson::dom::element_type::INT64: out = value.get_int64().value_unsafe(); return true;
    case simdjson::dom::element_type::UINT64:
      out = static_cast<int64_t>(value.get_uint64().value_unsafe());
      return true;
    default: return false;
  }
}

std::string DescribeNode(Node value) { return Describe(ToJson(value)); }

void FailNode(FileContext& ctx, const PathRef& path, std::string_view expected, Node found) {
  ctx.Fail(path, expected, ToJson(found));
}

// The header values read as their codecs read them.
template <class T>
void ReadValue(Node value, T& out, FileContext& ctx, const PathRef& path) {
  // The codecs read the loader's Json and not simdjson nodes, so the one value is converted for
  // the call and freed after it. Whether the read succeeded is not passed on: a failure is already
  // among the issues.
  Json json = ToJson(value);
  Codec<T>::Read(json, out, ctx, path);
  FreeJson(json);
}

// On a wrong type `out` keeps what it had, a default or the prefab's value, and planning goes on.
void ReadString(Node value, std::string& out, FileContext& ctx, const PathRef& path) {
  if (!value.is_string()) return FailNode(ctx, path, "a string", value);
  out = std::string(value.get_string().value_unsafe());
}

void ReadBool(Node value, bool& out, FileContext& ctx, const PathRef& path) {
  if (!value.is_bool()) return FailNode(ctx, path, "true or false", value);
  out = value.get_bool().value_unsafe();
}

// The last value of `key` in an object (which has it).
Node LastMember(Node object, std::string_view key) {
  // Runs to the end on purpose: with a key written twice the last one counts, as in Pick. If the
  // key is missing the result refers to nothing, so callers make sure of it first through
  // OnlyTopKey or HasMember.
  Node found;
  for (simdjson::dom::key_value_pair member : Members(object)) {
    if (member.key == key) found = member.value;
  }
  return found;
}

// Accepts any node and answers false for one that is not an object, so callers may use it before
// checking the type.
bool HasMember(Node object, std::string_view key) {
  if (!object.is_object()) return false;
  for (simdjson::dom::key_value_pair member : Members(object)) {
    if (member.key == key) return true;
  }
  return false;
}

}  // namespace

// The key is sure to be there because LoadPrefabFile makes a Prefab only from a text that passed
// OnlyTopKey. All instances walk this one document, and planning just reads it.
simdjson::dom::element PrefabAccess::Root(const Prefab& prefab) { return LastMember(prefab.text_->root, "root"); }

namespace {

// Walks the structure of a file and fills the plan. PlanEntry calls itself for children and,
// through PlanPrefabBase, for the root of a prefab. Field values are merely copied here and judged
// later by CheckFields, once every id of the file is known.
class Planner {
 public:
  explicit Planner(Plan& plan) : plan_(plan) {}

  // `i` advances for entries that fail too, so the index in an error path is the position in the
  // file and not in `roots`.
  void PlanRoots(Node objects, const PathRef& path, Scope& scope) {
    FileContext ctx(plan_, scope, false);
    if (!objects.is_array()) return FailNode(ctx, path, "an array of objects", objects);
    auto items = Items(objects);
    plan_.roots.reserve(plan_.roots.size() + items.size());
    size_t i = 0;
    for (Node item : items) {
      if (auto o = PlanEntry(item, path.Index(i), scope, 0)) plan_.roots.push_back(std::move(o));
      ++i;
    }
  }

  // Plans one object with all below it. Null means the entry could not be used and its issue has
  // been recorded; smaller problems are recorded while the object is still returned, so that the
  // rest of the file gets checked. `depth` grows with each level of children and each prefab
  // entered.
  std::unique_ptr<PlanObject> PlanEntry(Node j, const PathRef& path, Scope& scope, int depth) {
    FileContext ctx(plan_, scope, false);
    // Counts 0 to 99999 let an object through. The first entry to find 100000 reports it and
    // raises the count to 100001, which keeps the entries after it silent.
    if (plan_.objectCount >= kMaxObjectsPerLoad) {
      // Said once, where the limit was reached; everything after it is left unread.
      if (plan_.objectCount++ == kMaxObjectsPerLoad) {
        ctx.FailMessage(path, "this load would make more than " + std::to_string(kMaxObjectsPerLoad) +
                                  " objects (prefabs holding prefabs multiply), more than one load may make");
      }
      return nullptr;
    }
    if (!j.is_object()) return FailNode(ctx, path, "an object", j), nullptr;
    Picked keys[std::size(kObjectKeys)];
    // An unknown key drops the whole entry before its id is noted, so references to that id are
    // reported as unknown too.
    if (!Pick(j, path, kObjectKeys, keys, ctx)) return nullptr;
    std::unique_ptr<PlanObject> object;
    Scope* prefabScope = nullptr;
    if (keys[kPrefab]) {
      // The prefab's root becomes this very object; there is no extra parent around an instance.
      // `prefabScope` receives the ids of the prefab's file, which the overrides need at the end.
      object = PlanPrefabBase(keys[kPrefab].value, path.Key("prefab"), scope, depth, prefabScope);
      if (!object) return nullptr;
    } else {
      if (keys[kOverrides]) ctx.FailMessage(path.Key("overrides"), "\"overrides\" needs \"prefab\"");
      object = std::make_unique<PlanObject>();
      ++plan_.objectCount;  // an instance is counted as its prefab's root
    }
    // The id goes into the scope of the file that writes the entry. The root of an instance can
    // therefore be known by two ids, its own inside the prefab's scope and this one here. From
    // here on the function returns the object in every case, which keeps the scope from pointing
    // at an object that was thrown away.
    if (keys[kId]) {
      Node id = keys[kId].value;
      int64_t value = 0;
      if (!IntegerOf(id, value)) {
        FailNode(ctx, path.Key("id"), "an integer id", id);
      } else if (!scope.ids.emplace(value, object.get()).second) {
        ctx.FailMessage(path.Key("id"), "id " + DescribeNode(id) + " is used twice in this file");
      }
    }
    // For an instance this writes over the prefab root's values, and just those whose keys are
    // given.
    ReadHeader(keys, path, ctx, *object);
    // Components are added after the ones already there: a prefab root with A and an entry listing
    // B give an object with A, then B.
    if (keys[kComponents]) PlanComponents(keys[kComponents].value, path.Key("components"), scope, *object);
    if (keys[kChildren]) {
      Node children = keys[kChildren].value;
      PathRef at = path.Key("children");
      // Objects at depth 0 to 256 may have children; "children" at depth 257 is refused. This
      // bounds the recursion here and in the later passes over the same tree.
      if (!children.is_array()) {
        FailNode(ctx, at, "an array of objects", children);
      } else if (depth > 256) {
        ctx.FailMessage(at, "objects are nested too deeply");
      } else {
        size_t i = 0;
        for (Node child : Items(children)) {
          if (auto c = PlanEntry(child, at.Index(i), scope, depth + 1)) object->children.push_back(std::move(c));
          ++i;
        }
      }
    }
    // Overrides come last and so win over the entry's own header: if the entry says "name": "A"
    // and an override of the prefab's root says "B", the object is called "B".
    if (prefabScope && keys[kOverrides]) {
      PlanOverrides(keys[kOverrides].value, path.Key("overrides"), scope, *prefabScope);
    }
    return object;
  }

 private:
  // The keys of an object entry, in the order of their indices below.
  static constexpr std::string_view kObjectKeys[] = {"id",        "name",       "tag",      "layer",  "active",
                                                     "transform", "components", "children", "prefab", "overrides"};
  // These values index kObjectKeys, so both lists must keep the same order; "prefab" is at 8 in
  // each.
  enum ObjectKey { kId, kName, kTag, kLayer, kActive, kTransform, kComponents, kChildren, kPrefab, kOverrides };

  static void ReadHeader(const Picked* keys, const PathRef& path, FileContext& ctx, PlanObject& o) {
    if (keys[kName]) ReadString(keys[kName].value, o.name, ctx, path.Key("name"));
    if (keys[kTag]) ReadString(keys[kTag].value, o.tag, ctx, path.Key("tag"));
    if (keys[kActive]) ReadBool(keys[kActive].value, o.active, ctx, path.Key("active"));
    if (keys[kLayer]) ReadLayer(keys[kLayer].value, path.Key("layer"), ctx, o.layer);
    if (keys[kTransform]) ReadTransform(keys[kTransform].value, path.Key("transform"), ctx, o);
  }

  // Accepts 0 to 31 or a known name. The number 32 fails the range test, is not a string either,
  // and so ends as an issue with `layer` unchanged.
  static void ReadLayer(Node j, const PathRef& path, FileContext& ctx, int& layer) {
    int64_t number = 0;
    if (IntegerOf(j, number) && number >= 0 && number < 32) {
      layer = static_cast<int>(number);
    } else if (j.is_string() && ctx.LayerIndex(j.get_string().value_unsafe()) >= 0) {
      layer = ctx.LayerIndex(j.get_string().value_unsafe());
    } else {
      FailNode(ctx, path, "a layer number 0-31 or a layer name from content/layers.json", j);
    }
  }

  // Parts left out keep their value: an instance that gives just "position" keeps the rotation and
  // scale of the prefab's root.
  static void ReadTransform(Node j, const PathRef& path, FileContext& ctx, PlanObject& o) {
    if (!j.is_object()) return FailNode(ctx, path, "an object with position, rotation and scale", j);
    static constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};
    Picked keys[3];
    if (!Pick(j, path, kTransformKeys, keys, ctx)) return;
    if (keys[0]) ReadValue(keys[0].value, o.position, ctx, path.Key("position"));
    if (keys[1]) ReadValue(keys[1].value, o.rotation, ctx, path.Key("rotation"));
    if (keys[2]) ReadValue(keys[2].value, o.scale, ctx, path.Key("scale"));
  }

  static std::string FieldList(const TypeInfo& type) {
    std::string out;
    for (const FieldInfo& f : type.fields) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "none" : out;
  }

  // Adds (or, for an override, replaces) the field values of `fields` to a planned component. Each value becomes
  // the loader's own tree here, once, for the codecs that check it and then set it.
  void PlanFields(Node fields, const PathRef& path, Scope& scope, FileContext& ctx, PlanComponent& component) {
    if (!fields.is_object()) return FailNode(ctx, path, "an object of field values", fields);
    // One kept copy of the path serves all the fields of this object.
    const PathRef* fieldsAt = plan_.Keep(path);
    auto members = Members(fields);
    component.fields.reserve(component.fields.size() + members.size());
    for (simdjson::dom::key_value_pair member : members) {
      const FieldInfo* field = component.type->FindField(member.key);
      if (!field) {
        ctx.FailMessage(path.Key(member.key), "unknown field \"" + std::string(member.key) + "\" of " +
                                                  component.type->name + " (its fields: " + FieldList(*component.type) +
                                                  ")");
        continue;
      }
      // Stored in the plan so that its address holds until building. A value that is later
      // replaced stays here unused until the plan ends.
      Json& value = plan_.values.emplace_back();
      ToJson(member.value, value);
      // `scope` belongs to the file that wrote the value, which for an override is not the file of
      // the component. An override can thus refer to objects of the file around the instance.
      PlanField planned{field, &value, &scope, fieldsAt, member.key};
      bool replaced = false;
      // The whole record is replaced, scope and path included, so later lookups and errors follow
      // the file that had the last word. The same rule makes the last of two equal keys count, and
      // the field keeps its place in the order.
      for (PlanField& f : component.fields) {
        if (f.field == field) f = planned, replaced = true;
      }
      if (!replaced) component.fields.push_back(std::move(planned));
    }
  }

  // Record types are registered as well, so being found is not enough; the type must also be a
  // component.
  static const TypeInfo* ComponentType(Node name, const PathRef& path, FileContext& ctx) {
    if (!name.is_string()) return FailNode(ctx, path, "a component type name", name), nullptr;
    const TypeInfo* type = TypeRegistry::Global().Find(name.get_string().value_unsafe());
    if (!type || !type->isComponent) {
      return ctx.FailMessage(path, "unknown component type " + DescribeNode(name)), nullptr;
    }
    return type;
  }

  void PlanComponents(Node list, const PathRef& path, Scope& scope, PlanObject& object) {
    FileContext ctx(plan_, scope, false);
    if (!list.is_array()) return FailNode(ctx, path, "an array of components", list);
    auto items = Items(list);
    object.components.reserve(object.components.size() + items.size());
    size_t i = 0;
    for (Node c : items) {
      // The index advances before any `continue`, so paths stay true after a skipped item.
      PathRef at = path.Index(i++);
      if (!c.is_object()) {
        FailNode(ctx, at, "a component {\"type\": name, \"fields\": {...}}", c);
        continue;
      }
      static constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};
      Picked keys[3];
      if (!Pick(c, at, kComponentKeys, keys, ctx)) continue;
      if (!keys[0]) {
        ctx.FailMessage(at, "a component needs \"type\"");
        continue;
      }
      const TypeInfo* type = ComponentType(keys[0].value, at.Key("type"), ctx);
      if (!type) continue;
      // Types without a `create` function can still be named in references, where `isA` or an
      // exact match is tested, but cannot be listed as components.
      if (!type->create) {
        ctx.FailMessage(at.Key("type"), type->name + " cannot be made from a content file (it is abstract)");
        continue;
      }
      PlanComponent planned;
      planned.type = type;
      if (keys[1]) ReadBool(keys[1].value, planned.enabled, ctx, at.Key("enabled"));
      if (keys[2]) PlanFields(keys[2].value, at.Key("fields"), scope, ctx, planned);
      // Kept even if some of its fields were refused, so that references to the component do not
      // raise further issues.
      object.components.push_back(std::move(planned));
    }
  }

  // Plans the root object of the named prefab for one instance of it. Null when the name is bad,
  // the prefab fails to load, or its nesting is not allowed; `prefabScope` is set once a scope has
  // been made.
  std::unique_ptr<PlanObject> PlanPrefabBase(Node name, const PathRef& path, Scope& scope, int depth,
                                             Scope*& prefabScope) {
    FileContext ctx(plan_, scope, false);
    if (!name.is_string()) return FailNode(ctx, path, "a prefab name", name), nullptr;
    std::string prefabName(name.get_string().value_unsafe());
    // The test comes before the push, so up to 17 names can be open at once; with 17 open the next
    // prefab is refused.
    if (static_cast<int>(plan_.prefabStack.size()) > kMaxPrefabDepth) {
      return ctx.FailMessage(path, "prefabs are nested too deeply"), nullptr;
    }
    for (const auto& open : plan_.prefabStack) {
      if (open == prefabName) return ctx.FailMessage(path, "prefab \"" + prefabName + "\" contains itself"), nullptr;
    }
    std::string error;
    // The first use of a prefab in the cache's life plans and checks its file by itself here,
    // before this instance is planned. Any failure comes back as one text, reported at the
    // "prefab" key that asked for it.
    auto prefab = LoadPrefabFile("prefabs", prefabName, error);
    if (!prefab) return ctx.FailMessage(path, error), nullptr;
    // The plan's keys are views into the prefab's text, and the cache alone might let go of it
    // before the plan is done.
    plan_.prefabs.push_back(prefab);
    // Each instance gets ids of its own, so two instances of one prefab in a scene do not clash.
    prefabScope = &plan_.NewScope(prefab->file());
    plan_.prefabStack.push_back(prefabName);
    // Paths start again at the prefab's root because issues from here on name the prefab's file.
    PathRef root;
    auto object = PlanEntry(PrefabAccess::Root(*prefab), root.Key("root"), *prefabScope, depth + 1);
    plan_.prefabStack.pop_back();
    return object;
  }

  // Changes the planned objects of an instance before anything is built. The scope searched holds
  // the ids of that prefab's own file; objects inside a prefab nested in it have another scope and
  // are not reached from here.
  void PlanOverrides(Node list, const PathRef& path, Scope& scope, Scope& prefabScope) {
    FileContext ctx(plan_, scope, false);
    if (!list.is_array()) return FailNode(ctx, path, "an array of overrides", list);
    static constexpr std::string_view kOverrideKeys[] = {"object", "component", "fields", "active", "name"};
    size_t i = 0;
    for (Node o : Items(list)) {
      PathRef at = path.Index(i++);
      if (!HasMember(o, "object")) {
        FailNode(ctx, at, "an override {\"object\": id in the prefab, \"component\": type, \"fields\": {...}}", o);
        continue;
      }
      Picked keys[5];
      if (!Pick(o, at, kOverrideKeys, keys, ctx)) continue;
      PlanObject* target = nullptr;
      {
        // The id belongs to the prefab's file; the error belongs to this one.
        Node id = keys[0].value;
        int64_t value = 0;
        auto it = IntegerOf(id, value) ? prefabScope.ids.find(value) : prefabScope.ids.end();
        if (it == prefabScope.ids.end()) {
          ctx.FailMessage(at.Key("object"), "unknown id " + DescribeNode(id) + " in prefab " + prefabScope.file);
          continue;
        }
        target = it->second;
      }
      if (keys[3]) ReadBool(keys[3].value, target->active, ctx, at.Key("active"));
      if (keys[4]) ReadString(keys[4].value, target->name, ctx, at.Key("name"));
      // Exactly one of the two is an error; with neither, the override is about "active" or "name"
      // alone and is finished.
      if (keys[2].present != keys[1].present) {
        ctx.FailMessage(at, "an override of fields needs both \"component\" and \"fields\"");
        continue;
      }
      if (!keys[1]) continue;
      const TypeInfo* type = ComponentType(keys[1].value, at.Key("component"), ctx);
      if (!type) continue;
      PlanComponent* component = nullptr;
      // If the object has several components of this type, the first one is overridden.
      for (PlanComponent& c : target->components) {
        if (c.type == type) {
          component = &c;
          break;
        }
      }
      if (!component) {
        ctx.FailMessage(at.Key("component"), "that prefab object has no " + type->name + " component");
        continue;
      }
      // Passes the outer scope, so ids within the new values are looked up in the file that wrote
      // the override.
      PlanFields(keys[2].value, at.Key("fields"), scope, ctx, *component);
    }
  }

 public:
  static std::shared_ptr<const Prefab> LoadPrefabFile(std::string_view folder, std::string_view name,
                                                      std::string& error);

 private:
  Plan& plan_;
};

// Checks every planned field value, reading it into a scratch instance of its component type.
void CheckFields(Plan& plan) {
  // One instance per component type is enough and is used again for each component: what it ends
  // up holding does not matter, only the issues raised while reading into it. These instances are
  // never added to an object.
  std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> scratch;
  auto visit = [&](auto& self, PlanObject& o) -> void {
    for (PlanComponent& c : o.components) {
      auto& instance = scratch[c.type];
      if (!instance) instance = c.type->create();
      void* target = c.type->cast(instance.get());
      for (PlanField& f : c.fields) {
        // The context is made per field, since fields of one component may come from different
        // files once overrides are applied.
        FileContext ctx(plan, *f.scope, false);
        // The result is not looked at; a failed read has already added to plan.issues, which the
        // callers test.
        f.field->read(target, *f.value, ctx, f.Path());
      }
    }
    for (auto& child : o.children) self(self, *child);
  };
  for (auto& root : plan.roots) visit(visit, *root);
}

// Creates the object, its components and then its children, and notes each in the plan's `built`
// pointers, which SetFields needs to resolve references. No field is set here.
void MakeObjects(PlanObject& plan, Scene& scene, SceneObject* parent, bool isRoot) {
  SceneObject& o = parent ? parent->CreateChild(plan.name) : scene.CreateObject(plan.name);
  if (isRoot) o.SetActive(false);  // nothing wakes before every field is set
  plan.built = &o;
  o.SetTag(plan.tag);
  o.SetLayer(plan.layer);
  o.transform().SetLocalPosition(plan.position);
  o.transform().SetLocalRotation(plan.rotation);
  o.transform().SetLocalScale(plan.scale);
  for (PlanComponent& c : plan.components) {
    // The object takes over the component; the plan keeps just the pointer.
    c.built = &o.AddComponent(c.type->create(), c.type->hooks);
    if (!c.enabled) c.built->SetEnabled(false);
  }
  for (auto& child : plan.children) MakeObjects(*child, scene, &o, false);
  // A child may get its own flag at once because the root above it is still inactive. The flag of
  // the root waits for Build.
  if (!isRoot) o.SetActive(plan.active);
}

// The second reading of the values CheckFields has already passed, now into the real components
// and with ids leading to live objects. It must run after MakeObjects has finished for all roots,
// or a reference to a later root would come out null.
void SetFields(Plan& plan, PlanObject& o) {
  for (PlanComponent& c : o.components) {
    void* target = c.type->cast(c.built);
    for (PlanField& f : c.fields) {
      FileContext ctx(plan, *f.scope, true);
      f.field->read(target, *f.value, ctx, f.Path());
    }
  }
  for (auto& child : o.children) SetFields(plan, *child);
}

// Builds a checked plan: every object first (asleep), then every field, then the roots wake.
std::vector<SceneObject*> Build(Plan& plan, Scene& scene, SceneObject* parent) {
  std::vector<SceneObject*> made;
  for (auto& root : plan.roots) {
    MakeObjects(*root, scene, parent, true);
    made.push_back(root->built);
  }
  // Separate loops and not one: fields may refer to any root, so all objects must exist first, and
  // code that runs when a root wakes may look at another root, so all fields must be set before
  // the first wakes.
  for (auto& root : plan.roots) SetFields(plan, *root);
  for (auto& root : plan.roots) root->built->SetActive(root->active);
  return made;
}

// Checks the outer shape shared by scene, prefab and build list files: an object whose one
// permitted key is `key`. All foreign keys are reported, not just the first. Callers use
// LastMember on `key` only after this returned true.
bool OnlyTopKey(Node json, std::string_view key, const std::string& file, std::vector<ContentIssue>& issues) {
  if (!json.is_object()) {
    issues.push_back(
        {file, "/", "expected an object {\"" + std::string(key) + "\": ...}, found " + DescribeNode(json)});
    return false;
  }
  bool ok = true, found = false;
  for (simdjson::dom::key_value_pair member : Members(json)) {
    if (member.key == key) {
      found = true;
    } else {
      std::string name(member.key);
      issues.push_back({file, "/" + name, "unknown key \"" + name + "\" (expected \"" + std::string(key) + "\")"});
      ok = false;
    }
  }
  if (!found) {
    issues.push_back({file, "/", "missing \"" + std::string(key) + "\""});
    ok = false;
  }
  return ok;
}

// Plans and checks a scene file ({"objects": [...]}) or a prefab file ({"root": {...}}).
void PlanFile(Plan& plan, Node json, const std::string& file, bool isScene) {
  // Keeps the list of failed prefabs alive for the whole file, planning and checking alike.
  LoadScope load;
  std::string_view key = isScene ? "objects" : "root";
  // Without the right outer shape there is nothing to walk, so neither planning nor field checks
  // follow.
  if (!OnlyTopKey(json, key, file, plan.issues)) return;
  Scope& scope = plan.NewScope(file);
  Planner planner(plan);
  PathRef root;
  if (isScene) {
    planner.PlanRoots(LastMember(json, "objects"), root.Key("objects"), scope);
  } else if (auto o = planner.PlanEntry(LastMember(json, "root"), root.Key("root"), scope, 0)) {
    plan.roots.push_back(std::move(o));
  }
  // Field values are checked even after a structural problem, so that one run reports everything.
  CheckFields(plan);
}

// Answers from the cache or from the failures of this load if it can; otherwise reads the file,
// plans and checks it in a plan of its own, and caches it if there were no issues. On null,
// `error` holds the reason.
std::shared_ptr<const Prefab> Planner::LoadPrefabFile(std::string_view folder, std::string_view name,
                                                      std::string& error) {
  // The folder is part of the key, so a prefab and a resource of the same name are separate
  // entries.
  std::string key = std::string(folder) + "/" + std::string(name);
  LoadScope load;
  Caches& cache = Cache();
  if (auto it = cache.prefabs.find(key); it != cache.prefabs.end()) return it->second;
  if (auto it = cache.failedThisLoad.find(key); it != cache.failedThisLoad.end()) return error = it->second, nullptr;
  auto file = ResolveContentName(name, folder, ".json", error);
  if (!file) return nullptr;
  // Catches cycles through other files. If A holds B and B holds A, B is planned with a fresh
  // prefabStack that does not mention A, but loadingPrefabs still lists A as open.
  for (const auto& open : cache.loadingPrefabs) {
    if (open == key) return error = "prefab \"" + std::string(name) + "\" contains itself", nullptr;
  }
  if (cache.loadingPrefabs.size() > kMaxPrefabDepth) return error = "prefabs are nested too deeply", nullptr;
  std::vector<ContentIssue> issues;
  std::string display = DisplayName(*file);
  // On the heap and shared because the finished Prefab takes it over.
  auto parsed = std::make_shared<JsonText>();
  auto text = ReadFileText(*file, issues);
  if (text && ParseText(*text, true, display, *parsed, issues)) {
    cache.loadingPrefabs.push_back(key);
    Plan plan;
    // Puts the prefab's own name on the stack, so an entry in the file that uses the same prefab
    // is refused at once.
    plan.prefabStack.push_back(std::string(name));
    PlanFile(plan, parsed->root, display, false);
    // Only the issues are wanted from this plan. Each instance is planned anew from the text,
    // since overrides change the plan.
    issues = std::move(plan.issues);
    cache.loadingPrefabs.pop_back();
  }
  if (!issues.empty()) {
    error = ContentError(issues).what();
    // Further uses during this load get the same text from here without reading the file again.
    cache.failedThisLoad.emplace(key, error);
    return nullptr;
  }
  auto prefab = PrefabAccess::Make(std::string(name), display, std::move(parsed));
  cache.prefabs.emplace(key, prefab);
  return prefab;
}

// A parsed text to plan a scene from: one of this thread's that an earlier load left (its buffers stay sized for
// the largest file so far), or a new one. Loads may nest, each with its own.
class SceneText {
 public:
  // Takes a spare text off the list, so a load that starts while another is running does not find
  // the one in use and gets a different one.
  SceneText() {
    auto& spare = Spare();
    if (spare.empty()) {
      text_ = std::make_unique<JsonText>();
    } else {
      text_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  // Handing the text back makes nodes obtained from it unreliable for further use, as the next
  // load parses into the same buffers. Plans made from it must be finished by then.
  ~SceneText() { Spare().push_back(std::move(text_)); }
  SceneText(const SceneText&) = delete;
  SceneText& operator=(const SceneText&) = delete;
  JsonText& get() { return *text_; }

 private:
  static std::vector<std::unique_ptr<JsonText>>& Spare() {
    // The list grows to as many texts as were in use at once on this thread.
    thread_local std::vector<std::unique_ptr<JsonText>> spare;
    return spare;
  }
  std::unique_ptr<JsonText> text_;
};

// `root` must stay parsed until this returns. The throw comes before Build, so a file with issues
// adds no object to the scene.
void BuildParsedScene(Scene& scene, Node root, const std::string& displayName) {
  Plan plan;
  PlanFile(plan, root, displayName, true);
  if (!plan.issues.empty()) throw ContentError(std::move(plan.issues));
  Build(plan, scene, nullptr);
}

// Runs the planning and checking of a real load but stops before building, so no scene is needed.
// `text` is declared before `plan` and therefore outlives the views the plan holds into it.
std::vector<ContentIssue> CheckJson(const Json& json, const std::string& displayName, bool isScene) {
  SceneText text;
  std::vector<ContentIssue> issues;
  if (!ParseTree(json, displayName, text.get(), issues)) return issues;
  Plan plan;
  PlanFile(plan, text.get().root, displayName, isScene);
  return std::move(plan.issues);
}

// Plans, checks and builds one instance. It does not go through PlanFile because the outer shape
// was verified when the prefab was loaded.
SceneObject* InstantiateIn(const Prefab& prefab, Scene& scene, SceneObject* parent) {
  LoadScope load;
  Plan plan;
  // As in LoadPrefabFile, the prefab's own name counts as open while its content is planned.
  plan.prefabStack.push_back(prefab.name());
  Scope& scope = plan.NewScope(prefab.file());
  Planner planner(plan);
  PathRef root;
  if (auto o = planner.PlanEntry(PrefabAccess::Root(prefab), root.Key("root"), scope, 0)) {
    plan.roots.push_back(std::move(o));
  }
  CheckFields(plan);
  // Failure is logged and gives null here, where scene building throws instead. Nothing has been
  // made at this point.
  if (!plan.issues.empty()) {
    Log::Error("Cannot instantiate {}: {}", prefab.name(), ContentError(plan.issues).what());
    return nullptr;
  }
  // A given parent decides the scene, and `scene` is used without one. front() is sure to exist: a
  // root that could not be planned leaves an issue, and that case has returned above.
  return Build(plan, parent ? parent->scene() : scene, parent).front();
}

}  // namespace

// ------------------------------------------------------------------------------------------------------------

std::shared_ptr<const Prefab> LoadPrefab(std::string_view name, std::string* error) {
  // The caller's string is written on failure alone, and may be null if the reason is not wanted.
  std::string e;
  auto p = Planner::LoadPrefabFile("prefabs", name, e);
  if (!p && error) *error = e;
  return p;
}

// Differs from LoadPrefab in the folder, which also makes these entries the ones
// ReleaseUnusedResources may drop.
std::shared_ptr<const Prefab> LoadResource(std::string_view name, std::string* error) {
  std::string e;
  auto p = Planner::LoadPrefabFile("resources", name, e);
  if (!p && error) *error = e;
  return p;
}

SceneObject* Instantiate(const Prefab& prefab, Scene& scene, SceneObject* parent) {
  return InstantiateIn(prefab, scene, parent);
}

SceneObject* Instantiate(std::string_view prefabName, SceneObject* parent) {
  std::string error;
  auto prefab = LoadPrefab(prefabName, &error);
  if (!prefab) {
    Log::Error("Cannot instantiate prefab: {}", error);
    return nullptr;
  }
  // The active scene matters just when `parent` is null.
  return InstantiateIn(*prefab, World::Current().scenes().activeScene(), parent);
}

// The position is applied after the instance has been built and its root's active flag set, so
// code that runs on waking sees the position from the prefab.
SceneObject* Instantiate(std::string_view prefabName, Vec3 position, Quat rotation, SceneObject* parent) {
  SceneObject* o = Instantiate(prefabName, parent);
  if (o) o->transform().SetPositionAndRotation(position, rotation);
  return o;
}

SceneObject* InstantiateResource(std::string_view resourceName, SceneObject* parent) {
  std::string error;
  auto resource = LoadResource(resourceName, &error);
  if (!resource) {
    Log::Error("Cannot load resource: {}", error);
    return nullptr;
  }
  return InstantiateIn(*resource, World::Current().scenes().activeScene(), parent);
}

void BuildSceneFromFile(Scene& scene, const fs::path& file) {
  std::vector<ContentIssue> issues;
  std::string display = DisplayName(file);
  SceneText text;
  auto contents = ReadFileText(file, issues);
  // ReadFileText and ParseText both add their reasons to `issues`, so either failure is thrown
  // with its cause.
  if (!contents || !ParseText(*contents, true, display, text.get(), issues)) throw ContentError(issues);
  BuildParsedScene(scene, text.get().root, display);
}

// The tree is brought into the same parsed form as a file, so both ways share the planner and its
// messages.
void BuildSceneFromJson(Scene& scene, const Json& json, const std::string& displayName) {
  std::vector<ContentIssue> issues;
  SceneText text;
  if (!ParseTree(json, displayName, text.get(), issues)) throw ContentError(issues);
  BuildParsedScene(scene, text.get().root, displayName);
}

void BuildScene(Scene& scene) { BuildScene(scene, scene.name()); }

// Throws ContentError if the name does not resolve, just as for a file with problems, so callers
// have one kind of failure to handle.
void BuildScene(Scene& scene, std::string_view fileName) {
  std::string error;
  auto file = ResolveContentName(fileName, "scenes", ".json", error);
  if (!file) throw ContentError({{"scenes/" + std::string(fileName) + ".json", "", error}});
  BuildSceneFromFile(scene, *file);
}

// Gives all entries or none: any issue found in this file empties the result, though the checks go
// on so that the issues are complete.
std::vector<BuildListEntry> ReadBuildListFile(const fs::path& file, std::vector<ContentIssue>& issues) {
  std::vector<BuildListEntry> entries;
  std::string display = DisplayName(file);
  JsonText json;
  auto text = ReadFileText(file, issues);
  if (!text || !ParseText(*text, true, display, json, issues)) return entries;
  // The list may already hold issues of files read earlier, so this file is judged by whether the
  // count grew.
  size_t before = issues.size();
  if (!OnlyTopKey(json.root, "scenes", display, issues)) return entries;
  Node list = LastMember(json.root, "scenes");
  if (!list.is_array()) {
    issues.push_back({display, "/scenes", "expected an array of scene names, found " + DescribeNode(list)});
    return entries;
  }
  // Passes a name on only if it is a string that resolves in the scenes folder; otherwise it
  // records an issue at `at` and gives nothing.
  auto checkedName = [&](Node item, const std::string& at) -> std::optional<std::string> {
    if (!item.is_string()) {
      issues.push_back({display, at, "expected a scene name, found " + DescribeNode(item)});
      return std::nullopt;
    }
    std::string name(item.get_string().value_unsafe());
    std::string error;
    if (!ResolveContentName(name, "scenes", ".json", error)) {
      issues.push_back({display, at, error});
      return std::nullopt;
    }
    return name;
  };
  size_t i = 0;
  for (Node item : Items(list)) {
    std::string at = "/scenes/" + std::to_string(i++);
    // "Loading", or {"name": "Loading", "file": "Vehicle/Loading"} for a name built from another file.
    if (item.is_object()) {
      // An unknown key does not end the entry: name and file are still checked, so their problems
      // are reported too, but the entry is not added.
      bool shaped = true;
      for (simdjson::dom::key_value_pair member : Members(item)) {
        if (member.key != "name" && member.key != "file") {
          issues.push_back({display, at + "/" + std::string(member.key),
                            "unknown key \"" + std::string(member.key) + "\" (expected name, file)"});
          shaped = false;
        }
      }
      if (!HasMember(item, "name") || !HasMember(item, "file")) {
        issues.push_back({display, at, "expected {\"name\": ..., \"file\": ...}, found " + DescribeNode(item)});
        continue;
      }
      auto name = checkedName(LastMember(item, "name"), at + "/name");
      auto sceneFile = checkedName(LastMember(item, "file"), at + "/file");
      if (shaped && name && sceneFile) entries.push_back({std::move(*name), std::move(*sceneFile)});
      continue;
    }
    // An empty file name means that the scene is built from the file of its own name.
    if (auto name = checkedName(item, at)) entries.push_back({std::move(*name), {}});
  }
  // Compares all pairs, as a scene name must have a single build index. For ["A", "B", "A"] the
  // issue is at /scenes/2 and says that "A" is already build index 0.
  for (size_t a = 0; a < entries.size(); ++a) {
    for (size_t b = a + 1; b < entries.size(); ++b) {
      if (entries[a].name == entries[b].name) {
        issues.push_back({display, "/scenes/" + std::to_string(b),
                          "\"" + entries[b].name + "\" is already build index " + std::to_string(a)});
      }
    }
  }
  if (issues.size() != before) entries.clear();
  return entries;
}

// Reads the main list, where a separate file is refused unless it equals the name. Any issue in
// the passed list, even one that was there before, leaves the result empty.
std::vector<std::string> ReadBuildList(std::vector<ContentIssue>& issues) {
  std::vector<std::string> names;
  for (BuildListEntry& entry : ReadBuildListFile(ContentDir() / "build.json", issues)) {
    if (!entry.file.empty() && entry.file != entry.name) {
      issues.push_back(
          {"build.json", "/scenes", "the main list builds every scene from its own file (\"" + entry.name + "\")"});
    }
    names.push_back(std::move(entry.name));
  }
  if (!issues.empty()) names.clear();
  return names;
}

// A missing "builds" folder is no error and gives no lists.
std::vector<std::pair<std::string, std::vector<BuildListEntry>>> ReadOtherBuildLists(
    std::vector<ContentIssue>& issues) {
  std::vector<std::pair<std::string, std::vector<BuildListEntry>>> lists;
  const fs::path dir = ContentDir() / "builds";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return lists;
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(dir, ec)) {
    if (item.path().extension() == ".json") files.push_back(item.path());
  }
  // The order in which a directory is walked is unspecified; sorting makes the lists and their
  // issues come out the same each time.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string listName = file.stem().string();
    // The name of the main list is taken, so a file in this folder may not use it.
    if (listName == SceneManager::kMainBuildList) {
      issues.push_back({DisplayName(file), "", "\"Main\" is the list of build.json"});
      continue;
    }
    auto entries = ReadBuildListFile(file, issues);
    // A list without entries is left out, whether it was written empty or had issues.
    if (!entries.empty()) lists.emplace_back(std::move(listName), std::move(entries));
  }
  return lists;
}

// Reads both kinds of list completely before touching the world, so a failure leaves its scene
// manager as it was.
bool InstallContent(World& world, std::string* error) {
  std::vector<ContentIssue> issues;
  auto names = ReadBuildList(issues);
  auto others = ReadOtherBuildLists(issues);
  if (!issues.empty()) {
    if (error) *error = ContentError(issues).what();
    return false;
  }
  world.scenes().SetBuildList(std::move(names));
  for (auto& [listName, entries] : others) world.scenes().AddBuildList(listName, std::move(entries));
  // The file is looked up when a scene is built, not now. The lambda holds `world` by reference
  // and so must not be called after the world is gone.
  world.scenes().SetFallbackBuilder(
      [&world](Scene& scene) { BuildScene(scene, world.scenes().SceneFileOf(scene.name())); });
  return true;
}

std::vector<ContentIssue> CheckSceneJson(const Json& json, const std::string& displayName) {
  return CheckJson(json, displayName, true);
}

std::vector<ContentIssue> CheckPrefabJson(const Json& json, const std::string& displayName) {
  return CheckJson(json, displayName, false);
}

namespace {

// Reads a record file into a new record of the given type. A wrong or missing type ends it at
// once; unknown keys do not, so problems in the fields are reported along with them.
std::shared_ptr<void> ReadRecordAsset(const fs::path& file, const TypeInfo& type, std::vector<ContentIssue>& issues) {
  auto json = ReadJsonFile(file, issues);
  if (!json) return nullptr;
  std::string display = DisplayName(file);
  size_t before = issues.size();
  if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string()) {
    issues.push_back({display, "/type", "expected {\"type\": \"" + type.name + "\", \"fields\": {...}}"});
    return nullptr;
  }
  for (auto it = json->begin(); it != json->end(); ++it) {
    if (it.key() != "type" && it.key() != "fields") {
      issues.push_back({display, "/" + it.key(), "unknown key \"" + it.key() + "\" (expected type, fields)"});
    }
  }
  if ((*json)["type"] != type.name) {
    issues.push_back({display, "/type", "expected \"" + type.name + "\", found " + Describe((*json)["type"])});
    return nullptr;
  }
  // Without "fields" the record is returned as createRecord made it.
  auto value = type.createRecord();
  if (json->contains("fields")) {
    AssetContext ctx(display, issues);
    PathRef root;
    ReadRecord((*json)["fields"], type, value.get(), ctx, root.Key("fields"));
  }
  // A record with any new issue is dropped, since its fields may be partly set.
  return issues.size() == before ? value : nullptr;
}

}  // namespace

// Goes past the cache: each call reads the file and gives a separate record.
std::shared_ptr<void> ReadRecordFile(const fs::path& file, const TypeInfo& type, std::vector<ContentIssue>& issues) {
  return ReadRecordAsset(file, type, issues);
}

// Finds an asset in the cache or loads it with the registered loader of its type, or else as a
// JSON record. Records may name further assets, so this is entered again through
// AssetContext::ReadAsset while an outer asset is still being read.
std::shared_ptr<void> LoadAssetOf(const AssetRequest& request, std::string_view name,
                                  std::vector<ContentIssue>& issues) {
  Caches& cache = Cache();
  auto key = std::make_pair(request.type, std::string(name));
  if (auto it = cache.assets.find(key); it != cache.assets.end()) return it->second;
  const AssetLoader* loader = TypeRegistry::Global().FindAssetLoader(request.type);
  // A loader takes precedence; the record type is looked up only without one.
  const TypeInfo* record = loader ? nullptr : FindRecordType(request.type);
  if (!loader && (!record || !record->createRecord)) {
    issues.push_back({"", "", "no asset type " + std::string(request.typeName) + " is registered"});
    return nullptr;
  }
  std::string error;
  auto file = loader ? ResolveContentName(name, loader->folder, loader->extension, error)
                     : ResolveContentName(name, "assets", ".json", error);
  if (!file) {
    // File and path are left empty because neither is known here; the contexts that ask for an
    // asset add an issue or message with the place that named it.
    issues.push_back({"", "", error});
    return nullptr;
  }
  std::string id = file->string();
  // An asset still on this list is being read further up the call chain, so meeting it again means
  // a cycle; going on would never end.
  for (const auto& open : cache.loadingAssets) {
    if (open == id) {
      issues.push_back({DisplayName(*file), "", "asset refers to itself"});
      return nullptr;
    }
  }
  cache.loadingAssets.push_back(id);
  std::shared_ptr<void> asset;
  if (loader) {
    asset = loader->load(file->string(), error);
    if (!asset) issues.push_back({DisplayName(*file), "", error.empty() ? "cannot be loaded" : error});
  } else {
    asset = ReadRecordAsset(*file, *record, issues);
  }
  cache.loadingAssets.pop_back();
  // Failures are not remembered, so the next request tries the file again.
  if (asset) cache.assets.emplace(key, asset);
  return asset;
}

// The type comes from the file itself, as no field is asking for one. The file is then read again
// in full by ReadRecordAsset and the record dropped; assets it refers to do enter the cache.
std::vector<ContentIssue> CheckAssetFile(const fs::path& file) {
  std::vector<ContentIssue> issues;
  auto json = ReadJsonFile(file, issues);
  if (!json) return issues;
  std::string display = DisplayName(file);
  if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string()) {
    issues.push_back({display, "/type", "expected {\"type\": record type name, \"fields\": {...}}"});
    return issues;
  }
  const TypeInfo* type = TypeRegistry::Global().Find((*json)["type"].get<std::string>());
  if (!type || type->isComponent || !type->createRecord) {
    issues.push_back({display, "/type", "unknown asset type " + Describe((*json)["type"])});
    return issues;
  }
  ReadRecordAsset(file, *type, issues);
  return issues;
}

// Searches the cache by address, in time linear in its size. The returned string is a key of the
// cache and goes away with its entry, for example in ForgetCachedContent. Null for an asset that
// is not in the cache.
const std::string* LoadedAssetName(const void* asset) {
  if (!asset) return nullptr;
  for (const auto& [key, loaded] : Cache().assets) {
    if (loaded.get() == asset) return &key.second;
  }
  return nullptr;
}

// Gives up the cache's share alone: prefabs and assets held elsewhere live on, while the next
// request reads the file again and makes a new one.
void ForgetCachedContent() {
  Caches& cache = Cache();
  cache.prefabs.clear();
  cache.assets.clear();
}

void ReleaseUnusedResources() {
  // A use count of 1 means that the cache is the last holder. Entries from the prefabs folder
  // stay, used or not.
  std::erase_if(Cache().prefabs, [](const auto& entry) {
    return entry.first.starts_with("resources/") && entry.second.use_count() == 1;
  });
}

}  // namespace engine::content
