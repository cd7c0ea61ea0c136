#pragma once

// Reflection: what a scene file may set on a component and which of its operations a scene event may call.
//
// Register a component in its own .cpp, in one call beside the class:
//
//   SNEAK_REFLECT(FieldOfView, [](auto& r) {
//     r.Field("radius", &FieldOfView::radius);          // bool, ints, floats, std::string, Vec2/3/4, Quat, Color,
//     r.Field("viewAngle", &FieldOfView::viewAngle);    // enums, std::vector<...>, Ref<SceneObject>, SceneObject*,
//     r.Mask("targetMask", &FieldOfView::targetMask);   // Transform*, Ref<C>/C* of a component C, Event, EventOf<T>,
//     r.Method("CloseAll", &FieldOfView::CloseAll);     // registered records, std::shared_ptr<Asset>
//     r.Method("SetRadius", &FieldOfView::SetRadius);   // one bool, int, float, std::string or SceneObject* arg
//   });
//
// A derived component inherits its base's fields and operations with `r.template Base<SimpleInteractableObj>();`
// (the base registers itself the same way). Enums are written by name once their names are registered:
//
//   SNEAK_REFLECT_ENUM(InventoryItemName, {{"Screwdriver", InventoryItemName::Screwdriver}, {"DogFood", ...}});
//
// Plain structs (aggregates: public fields, no constructors) used as nested values or as data assets are records:
//
//   SNEAK_REFLECT_RECORD(ItemData, [](auto& r) { r.Field("name", &ItemData::name); r.Field("icon", ...); });
//
// A field `std::shared_ptr<ItemData>` is then written as the asset's name ("Items/Screwdriver") and loaded once
// from content/assets/Items/Screwdriver.json ({"type": "ItemData", "fields": {...}}). Other asset kinds (sounds)
// register a loader: `TypeRegistry::Global().RegisterAssetLoader<AudioClip>("sounds", ".wav", LoadFn)`.
//
// How values are written in content files:
//   Vec3 [x, y, z]; Quat as Euler degrees [x, y, z]; Color [r, g, b(, a)] or "#RRGGBB(AA)"; enums "Name";
//   an object {"ref": 12}; a component {"ref": 12, "component": "Collider"} (the type may be left out when the
//   field's own type says it: the first matching component of object 12 is taken); null leaves a reference
//   empty; a layer mask 5, or ["Player", "Walls"] (names from content/layers.json), or [0, 8];
//   an Event [{"target": 12, "component": "Door", "method": "Open", "arg": true}, ...] ("component" may be
//   "SceneObject" for the object's own SetActive(bool)); the calls become persistent listeners.
//
// Linking: static libraries drop object files nothing refers to, and a component that only scenes create is
// such a file. Every library that uses SNEAK_REFLECT calls `sneak_keep_registrations(<library>)` in its
// CMakeLists.txt (defined by engine/content/CMakeLists.txt); whatever links the library then links all of its
// object files, so every registration in it runs at start-up. Tests may also call TypeRegistry::Register
// directly.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::content {

// Objects keep their keys in file order, so problems are reported in the order a designer reads them.
using Json = nlohmann::ordered_json;

// Where a value sits in its file, as a JSON pointer ("/objects/3/components/1/fields/radius"). Built on the
// stack while reading; turned into text only for an error. A root (no parent) may carry a ready-made pointer
// text in `key`, used as it stands.
struct PathRef {
  const PathRef* parent = nullptr;
  std::string_view key;
  int64_t index = -1;

  PathRef Key(std::string_view k) const { return {this, k, -1}; }
  PathRef Index(size_t i) const { return {this, {}, static_cast<int64_t>(i)}; }
  std::string ToString() const;
};

// A short description of a JSON value for error messages: 5, "abc", an object, an array of 2, null.
std::string Describe(const Json& value);

// What an operation takes from the scene event that calls it.
enum class ArgKind { None, Bool, Int, Float, String, Object };
std::string_view ArgKindName(ArgKind kind);
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

class TypeInfo;

// One call of a scene event, resolved: the operation of a component (or object) with its argument.
struct BoundCall {
  Ref<Object> target;
  void* (*cast)(Object*) = nullptr;
  std::function<void(void*, const MethodArg&)> call;
  MethodArg arg;
  bool passEventArg = false;  // an EventOf<T> hands its own argument on when the call names none

  void Invoke(const MethodArg& eventArg = {}) const {
    if (Object* o = target.Get()) call(cast(o), passEventArg ? eventArg : arg);
  }
};

// How a field of type std::shared_ptr<T> finds its asset.
struct AssetRequest {
  std::type_index type;
  std::string_view typeName;  // for messages
};

// The reader's side of a load: collects errors, resolves ids within the file, finds assets and layer names.
// While checking (building() == false) references come back empty; while building, the file is known to be
// good and they come back filled.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  virtual bool building() const = 0;
  // "expected <expected>, found <Describe(found)>" at `path`.
  virtual void Fail(const PathRef& path, std::string_view expected, const Json& found) = 0;
  virtual void FailMessage(const PathRef& path, std::string message) = 0;

  virtual bool ReadObject(const Json& value, const PathRef& path, SceneObject*& out) = 0;
  // `isA` tells whether a registered component type is acceptable for the field; `wanted` names it.
  virtual bool ReadComponent(const Json& value, const PathRef& path, std::string_view wanted,
                             bool (*isA)(const TypeInfo&), Component*& out) = 0;
  virtual bool ReadCall(const Json& value, const PathRef& path, ArgKind eventArg, BoundCall& out) = 0;
  virtual bool ReadAsset(const Json& value, const PathRef& path, const AssetRequest& request,
                         std::shared_ptr<void>& out) = 0;
  // Index 0-31 of a layer name, or -1.
  virtual int LayerIndex(std::string_view name) const = 0;
};

// A reflected field: reads its JSON value straight into the object, and shows the value it holds now (for the
// developer overlay).
struct FieldInfo {
  std::string name;
  std::function<bool(void* object, const Json& value, ReadContext& ctx, const PathRef& path)> read;
  // Appends a short, one-line text of the field's current value; empty for fields it cannot show.
  std::function<void(const void* object, std::string& out)> show;

  // The current value as text ("1.5", "(0.9, 0.5, 0.5, 1)", "Lever", "none"), or a placeholder.
  std::string Show(const void* object) const;
  // The same, appended to `out`.
  void AppendShown(const void* object, std::string& out) const;
};

// An event-callable operation.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* object, const MethodArg& arg)> call;
};

// Everything known about one registered type: a component, or a record (plain struct).
class TypeInfo {
 public:
  std::string name;
  bool isComponent = false;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // Components: a fresh instance, its per-frame hook mask, and the pointer conversions.
  std::unique_ptr<Component> (*create)() = nullptr;
  uint8_t hooks = 0;
  void* (*cast)(Object*) = nullptr;  // the Object (a component of this type) as a pointer to this type
  void (*throwPointer)() = nullptr;  // throws a null pointer of this type, for IsA
  // Records: a fresh default value (data assets are made this way).
  std::shared_ptr<void> (*createRecord)() = nullptr;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;

  // True when this component type is a T (or derives from it). Decided by the language's own matching of a
  // thrown pointer against a handler, so it needs no list of bases.
  template <class T>
  bool IsA() const {
    if (!throwPointer) return false;
    try {
      throwPointer();
    } catch (T*) {
      return true;
    } catch (...) {
    }
    return false;
  }

 private:
  friend class TypeRegistry;
  template <class T>
  friend class TypeBuilder;
  std::vector<std::function<void(TypeInfo&)>> pendingBases_;
};

// Names of an enum's values.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
  const std::string* NameOf(int64_t value) const;
  std::string ListNames() const;
};

using AssetLoadFn = std::function<std::shared_ptr<void>(const std::string& file, std::string& error)>;
struct AssetLoader {
  std::string folder;     // under the content root
  std::string extension;  // with the dot
  AssetLoadFn load;
};

template <class T>
class TypeBuilder;

// Every registered type, by name and by C++ type. One per process.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T, class Fn>
  void Register(std::string_view name, Fn&& describe);
  template <class E>
  void RegisterEnum(std::string_view name, std::vector<std::pair<std::string, E>> values);
  template <class T>
  void RegisterAssetLoader(std::string folder, std::string extension,
                           std::function<std::shared_ptr<T>(const std::string& file, std::string& error)> load) {
    AssetLoader loader{std::move(folder), std::move(extension),
                       [load = std::move(load)](const std::string& file, std::string& error) {
                         return std::static_pointer_cast<void>(load(file, error));
                       }};
    assetLoaders_[typeid(T)] = std::move(loader);
  }

  const TypeInfo* Find(std::string_view name);
  const TypeInfo* Find(std::type_index type);
  const EnumInfo* FindEnum(std::type_index type) const;
  const AssetLoader* FindAssetLoader(std::type_index type) const;
  // The pseudo-type "SceneObject", whose operation SetActive(bool) scene events may call.
  const TypeInfo& SceneObjectType();
  std::vector<std::string> TypeNames() const;

 private:
  TypeRegistry();
  TypeInfo* Add(std::string_view name, std::type_index type);
  void ResolveBases(TypeInfo& info);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, EnumInfo> enums_;
  std::unordered_map<std::type_index, AssetLoader> assetLoaders_;
  std::unique_ptr<TypeInfo> sceneObjectType_;
};

// ---------------------------------------------------------------------------------------------------------------
// Codecs: how one C++ type is read from JSON. Each has `static bool Read(const Json&, T&, ReadContext&, const
// PathRef&)`, returning false after reporting the problem to the context, and most have `static void Show(const T&,
// std::string& out)`, which appends a short read-only text of a value for the developer overlay. A codec without
// Show still registers: its fields show kNotShown.

// What a field whose value cannot be shown shows.
inline constexpr std::string_view kNotShown = "(not shown)";

// Helpers of the codecs' Show, appending to `out`.
void ShowNumber(double value, std::string& out);                       // 1.5, 0.9, 1e+06 (six significant digits)
void ShowNumbers(const float* values, size_t n, std::string& out);     // (1, 2.5, 3)
void ShowText(std::string_view text, std::string& out);                // "quoted", one line, long texts cut
void ShowObject(const SceneObject* object, std::string& out);          // the object's name, or none
void ShowEnum(std::type_index type, int64_t value, std::string& out);  // the value's name, else its number
void ShowListeners(size_t count, std::string& out);                    // 2 listeners
void ShowLayerMask(uint32_t mask, std::string& out);                   // [0, 8], nothing, everything
// A registered record's fields, briefly: {low = 0, high = 1}.
void ShowRecord(std::type_index type, const void* record, std::string& out);
// A data asset by the name the loader's cache knows it under ("Items/Screwdriver"); an asset made by code shows
// its fields if it is a record.
void ShowAsset(std::type_index type, const std::shared_ptr<void>& asset, std::string& out);

template <class T, class Enable = void>
struct Codec {
  static_assert(sizeof(T) == 0,
                "This field type cannot be set from a content file: use bool, an integer, float, std::string, "
                "Vec2/3/4, Quat, Color, a registered enum, std::vector, Ref/pointer of SceneObject, Transform or a "
                "component, Event, EventOf<T>, a registered record or std::shared_ptr of an asset type.");
};

template <class T>
concept Showable = requires(const T& value, std::string& out) {
  Codec<T>::Show(value, out);
};

// Shows a value through its codec, or kNotShown when the codec has no Show.
template <class T>
void ShowValue(const T& value, std::string& out) {
  if constexpr (Showable<T>)
    Codec<T>::Show(value, out);
  else
    out += kNotShown;
}

template <>
struct Codec<bool> {
  static bool Read(const Json& j, bool& out, ReadContext& ctx, const PathRef& path) {
    if (!j.is_boolean()) return ctx.Fail(path, "true or false", j), false;
    out = j.get<bool>();
    return true;
  }
  static void Show(bool value, std::string& out) { out += value ? "true" : "false"; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const PathRef& path) {
    bool fits = false;
    if (j.is_number_unsigned()) {
      fits = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    } else if (j.is_number_integer()) {
      auto v = j.get<int64_t>();
      fits = v >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
             (v < 0 || static_cast<uint64_t>(v) <= static_cast<uint64_t>(std::numeric_limits<T>::max()));
    }
    if (!fits) return ctx.Fail(path, std::is_signed_v<T> ? "an integer" : "a non-negative integer", j), false;
    out = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>()) : static_cast<T>(j.get<int64_t>());
    return true;
  }
  static void Show(T value, std::string& out) {
    if constexpr (std::is_signed_v<T>)
      out += std::to_string(static_cast<long long>(value));
    else
      out += std::to_string(static_cast<unsigned long long>(value));
  }
};

// A finite number that fits a float or double (a file's 1e300 would otherwise become infinity in a float).
bool ReadFinite(const Json& j, double largest, double& out);

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const PathRef& path) {
    if (!j.is_number()) return ctx.Fail(path, "a number", j), false;
    double v = 0;
    if (!ReadFinite(j, static_cast<double>(std::numeric_limits<T>::max()), v)) {
      return ctx.Fail(path, "a finite number", j), false;
    }
    out = static_cast<T>(v);
    return true;
  }
  static void Show(T value, std::string& out) { ShowNumber(static_cast<double>(value), out); }
};

template <>
struct Codec<std::string> {
  static bool Read(const Json& j, std::string& out, ReadContext& ctx, const PathRef& path) {
    if (!j.is_string()) return ctx.Fail(path, "a string", j), false;
    out = j.get<std::string>();
    return true;
  }
  static void Show(const std::string& value, std::string& out) { ShowText(value, out); }
};

// Reads an array of exactly `n` numbers into `out`.
bool ReadNumbers(const Json& j, float* out, size_t n, std::string_view expected, ReadContext& ctx, const PathRef& path);

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
  static bool Read(const Json& j, glm::vec<N, float, glm::defaultp>& out, ReadContext& ctx, const PathRef& path) {
    static constexpr const char* kExpected[] = {"", "", "an array of 2 numbers", "an array of 3 numbers",
                                                "an array of 4 numbers"};
    float v[N];
    if (!ReadNumbers(j, v, N, kExpected[N], ctx, path)) return false;
    for (glm::length_t i = 0; i < N; ++i) out[i] = v[i];
    return true;
  }
  static void Show(const glm::vec<N, float, glm::defaultp>& value, std::string& out) { ShowNumbers(&value[0], N, out); }
};

template <>
struct Codec<Quat> {
  static bool Read(const Json& j, Quat& out, ReadContext& ctx, const PathRef& path);
  static void Show(const Quat& value, std::string& out);  // as Euler degrees, the way files write it
};

template <>
struct Codec<Color> {
  static bool Read(const Json& j, Color& out, ReadContext& ctx, const PathRef& path);
  static void Show(const Color& value, std::string& out);  // (r, g, b, a)
};

bool ReadEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx, const PathRef& path);

template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const PathRef& path) {
    int64_t v = 0;
    if (!ReadEnum(j, typeid(T), v, ctx, path)) return false;
    out = static_cast<T>(v);
    return true;
  }
  static void Show(T value, std::string& out) { ShowEnum(typeid(T), static_cast<int64_t>(value), out); }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx, const PathRef& path) {
    if (!j.is_array()) return ctx.Fail(path, "an array", j), false;
    std::vector<T> items(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        ok = Codec<bool>::Read(j[i], b, ctx, path.Index(i)) && ok;
        items[i] = b;
      } else {
        ok = Codec<T>::Read(j[i], items[i], ctx, path.Index(i)) && ok;
      }
    }
    if (ok) out = std::move(items);
    return ok;
  }
  // "[8 items: 1, 2, 3, ...]": the count, then the first few items while they stay short.
  static void Show(const std::vector<T>& value, std::string& out) {
    constexpr size_t kMaxItems = 4, kMaxItemLength = 16;
    out += '[';
    out += std::to_string(value.size());
    out += value.size() == 1 ? " item" : " items";
    std::string item;
    for (size_t i = 0; Showable<T> && i < value.size() && i < kMaxItems; ++i) {
      item.clear();
      if constexpr (std::is_same_v<T, bool>)
        ShowValue<bool>(value[i], item);
      else
        ShowValue<T>(value[i], item);
      if (item.size() > kMaxItemLength) {
        if (i > 0) out += ", ...";
        break;
      }
      out += i == 0 ? ": " : ", ";
      out += item;
      if (i + 1 == kMaxItems && value.size() > kMaxItems) out += ", ...";
    }
    out += ']';
  }
};

template <>
struct Codec<SceneObject*> {
  static bool Read(const Json& j, SceneObject*& out, ReadContext& ctx, const PathRef& path) {
    return ctx.ReadObject(j, path, out);
  }
  static void Show(const SceneObject* value, std::string& out) { ShowObject(value, out); }
};

template <>
struct Codec<Ref<SceneObject>> {
  static bool Read(const Json& j, Ref<SceneObject>& out, ReadContext& ctx, const PathRef& path) {
    SceneObject* o = nullptr;
    if (!ctx.ReadObject(j, path, o)) return false;
    out = o;
    return true;
  }
  static void Show(const Ref<SceneObject>& value, std::string& out) { ShowObject(value.Get(), out); }
};

template <>
struct Codec<Transform*> {
  static bool Read(const Json& j, Transform*& out, ReadContext& ctx, const PathRef& path) {
    SceneObject* o = nullptr;
    if (!ctx.ReadObject(j, path, o)) return false;
    out = o ? &o->transform() : nullptr;
    return true;
  }
  static void Show(const Transform* value, std::string& out) { ShowObject(value ? &value->object() : nullptr, out); }
};

template <class C>
bool ReadComponentRef(const Json& j, C*& out, ReadContext& ctx, const PathRef& path) {
  Component* c = nullptr;
  auto isA = [](const TypeInfo& t) { return t.IsA<C>(); };
  std::string_view wanted;
  if constexpr (requires { C::kTypeName; }) wanted = C::kTypeName;
  if (!ctx.ReadComponent(j, path, wanted, +isA, c)) return false;
  out = c ? dynamic_cast<C*>(c) : nullptr;
  return true;
}

template <class C>
struct Codec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(const Json& j, C*& out, ReadContext& ctx, const PathRef& path) {
    return ReadComponentRef<C>(j, out, ctx, path);
  }
  static void Show(const C* value, std::string& out) { ShowObject(value ? &value->gameObject() : nullptr, out); }
};

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool Read(const Json& j, Ref<C>& out, ReadContext& ctx, const PathRef& path) {
    C* c = nullptr;
    if (!ReadComponentRef<C>(j, c, ctx, path)) return false;
    out = c;
    return true;
  }
  static void Show(const Ref<C>& value, std::string& out) {
    const C* c = value.Get();
    ShowObject(c ? &c->gameObject() : nullptr, out);
  }
};

template <class T>
constexpr ArgKind ArgKindOf() {
  using A = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<A, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<A, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<A, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<A, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<A, SceneObject*> || std::is_same_v<A, Ref<SceneObject>>)
    return ArgKind::Object;
  else {
    static_assert(sizeof(A) == 0,
                  "Scene-callable operations take no argument or one bool, int, float, "
                  "std::string or SceneObject*.");
    return ArgKind::None;
  }
}

template <class T>
MethodArg ToMethodArg(const T& value) {
  using A = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<A, SceneObject*>)
    return Ref<SceneObject>(value);
  else
    return MethodArg(value);
}

template <class A>
decltype(auto) FromMethodArg(const MethodArg& arg) {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, SceneObject*>) {
    const auto* r = std::get_if<Ref<SceneObject>>(&arg);
    return r ? r->Get() : static_cast<SceneObject*>(nullptr);
  } else {
    const V* v = std::get_if<V>(&arg);
    return v ? *v : V{};
  }
}

bool ReadCalls(const Json& j, ArgKind eventArg, std::vector<BoundCall>& out, ReadContext& ctx, const PathRef& path);

template <>
struct Codec<Event> {
  static bool Read(const Json& j, Event& out, ReadContext& ctx, const PathRef& path) {
    std::vector<BoundCall> calls;
    if (!ReadCalls(j, ArgKind::None, calls, ctx, path)) return false;
    for (auto& c : calls) out.AddPersistentListener([c = std::move(c)] { c.Invoke(); });
    return true;
  }
  static void Show(const Event& value, std::string& out) { ShowListeners(value.ListenerCount(), out); }
};

template <class A>
struct Codec<EventOf<A>> {
  static bool Read(const Json& j, EventOf<A>& out, ReadContext& ctx, const PathRef& path) {
    std::vector<BoundCall> calls;
    if (!ReadCalls(j, ArgKindOf<A>(), calls, ctx, path)) return false;
    for (auto& c : calls) out.AddPersistentListener([c = std::move(c)](A a) { c.Invoke(ToMethodArg(a)); });
    return true;
  }
  static void Show(const EventOf<A>& value, std::string& out) { ShowListeners(value.ListenerCount(), out); }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
  static bool Read(const Json& j, std::shared_ptr<T>& out, ReadContext& ctx, const PathRef& path) {
    std::shared_ptr<void> asset;
    std::string_view name;
    if constexpr (requires { T::kTypeName; }) name = T::kTypeName;
    if (!ctx.ReadAsset(j, path, AssetRequest{typeid(T), name}, asset)) return false;
    out = std::static_pointer_cast<T>(asset);
    return true;
  }
  static void Show(const std::shared_ptr<T>& value, std::string& out) {
    ShowAsset(typeid(T), std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(value)), out);
  }
};

// Reads a registered record's fields from a JSON object (every key must be one of its fields).
bool ReadRecord(const Json& j, const TypeInfo& type, void* object, ReadContext& ctx, const PathRef& path);
const TypeInfo* FindRecordType(std::type_index type);

template <class T>
struct Codec<T, std::enable_if_t<std::is_class_v<T> && std::is_aggregate_v<T> && !std::is_same_v<T, Color> &&
                                 !std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx, const PathRef& path) {
    const TypeInfo* type = FindRecordType(typeid(T));
    if (!type) return ctx.FailMessage(path, "this record type is not registered (SNEAK_REFLECT_RECORD)"), false;
    T value = out;
    if (!ReadRecord(j, *type, &value, ctx, path)) return false;
    out = std::move(value);
    return true;
  }
  static void Show(const T& value, std::string& out) { ShowRecord(typeid(T), &value, out); }
};

// A uint32 (or int) bit mask of layers.
bool ReadLayerMask(const Json& j, uint32_t& out, ReadContext& ctx, const PathRef& path);

// ---------------------------------------------------------------------------------------------------------------
// The builder handed to a registration function.

// The bounds of a number field's value in a file (both included).
struct Range {
  double min;
  double max;
  // "an integer from 0 to 10000", "a number from 0 to 0.25".
  std::string Expected(bool integer) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  TypeBuilder& Field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    info_.fields.push_back(
        {std::string(name),
         [member](void* o, const Json& j, ReadContext& ctx, const PathRef& p) {
           return Codec<M>::Read(j, static_cast<T*>(o)->*member, ctx, p);
         },
         [member](const void* o, std::string& out) { ShowValue<M>(static_cast<const T*>(o)->*member, out); }});
    return *this;
  }

  // A number field whose value, when a file sets it, must lie in [range.min, range.max]: for fields where a
  // value that reads well would flood or stall the game (a million particles a frame, a loading bar of 1e30
  // steps). Write the reason for the bounds beside the call. Code may still set any value.
  template <class C, class M>
  TypeBuilder& Field(std::string_view name, M C::*member, Range range) {
    static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
    static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>, "a range bounds a number field");
    info_.fields.push_back(
        {std::string(name),
         [member, range](void* o, const Json& j, ReadContext& ctx, const PathRef& p) {
           M value{};
           if (!Codec<M>::Read(j, value, ctx, p)) return false;
           // Compared in the field's own type, so that a bound such as 0.005 is itself a good float value.
           if (!(value >= static_cast<M>(range.min) && value <= static_cast<M>(range.max))) {
             return ctx.Fail(p, range.Expected(std::is_integral_v<M>), j), false;
           }
           static_cast<T*>(o)->*member = value;
           return true;
         },
         [member](const void* o, std::string& out) { ShowValue<M>(static_cast<const T*>(o)->*member, out); }});
    return *this;
  }

  // A field read by a function of its own: fn(T& object, const Json& value, ReadContext& ctx, const PathRef& path)
  // returns false after reporting the problem through ctx.
  template <class Fn>
  TypeBuilder& Custom(std::string_view name, Fn fn) {
    info_.fields.push_back({std::string(name), [fn](void* o, const Json& j, ReadContext& ctx, const PathRef& p) {
                              return fn(*static_cast<T*>(o), j, ctx, p);
                            }});
    return *this;
  }

  // An integer field holding a mask of layers, written as a number or a list of layer names or numbers.
  template <class C, class M>
  TypeBuilder& Mask(std::string_view name, M C::*member) {
    static_assert(std::is_integral_v<M> && sizeof(M) == 4, "a layer mask is a 32-bit integer");
    info_.fields.push_back({std::string(name),
                            [member](void* o, const Json& j, ReadContext& ctx, const PathRef& p) {
                              uint32_t mask = 0;
                              if (!ReadLayerMask(j, mask, ctx, p)) return false;
                              static_cast<T*>(o)->*member = static_cast<M>(mask);
                              return true;
                            },
                            [member](const void* o, std::string& out) {
                              ShowLayerMask(static_cast<uint32_t>(static_cast<const T*>(o)->*member), out);
                            }});
    return *this;
  }

  template <class C, class R>
  TypeBuilder& Method(std::string_view name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another class");
    info_.methods.push_back(
        {std::string(name), ArgKind::None, [fn](void* o, const MethodArg&) { (static_cast<T*>(o)->*fn)(); }});
    return *this;
  }
  template <class C, class R, class A>
  TypeBuilder& Method(std::string_view name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>, "the operation belongs to another class");
    info_.methods.push_back({std::string(name), ArgKindOf<A>(),
                             [fn](void* o, const MethodArg& a) { (static_cast<T*>(o)->*fn)(FromMethodArg<A>(a)); }});
    return *this;
  }

  // Takes in every field and operation of an already (or later) registered base class.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    info_.pendingBases_.push_back([](TypeInfo& self) {
      const TypeInfo* base = TypeRegistry::Global().Find(typeid(B));
      if (!base) return;
      auto adjust = [](void* o) -> void* { return static_cast<B*>(static_cast<T*>(o)); };
      auto adjustShown = [](const void* o) -> const void* { return static_cast<const B*>(static_cast<const T*>(o)); };
      for (const FieldInfo& f : base->fields) {
        if (self.FindField(f.name)) continue;
        FieldInfo inherited{f.name, [read = f.read, adjust](void* o, const Json& j, ReadContext& c, const PathRef& p) {
                              return read(adjust(o), j, c, p);
                            }};
        if (f.show)
          inherited.show = [show = f.show, adjustShown](const void* o, std::string& out) { show(adjustShown(o), out); };
        self.fields.push_back(std::move(inherited));
      }
      for (const MethodInfo& m : base->methods) {
        if (self.FindMethod(m.name)) continue;
        self.methods.push_back(
            {m.name, m.arg, [call = m.call, adjust](void* o, const MethodArg& a) { call(adjust(o), a); }});
      }
    });
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T, class Fn>
void TypeRegistry::Register(std::string_view name, Fn&& describe) {
  TypeInfo* info = Add(name, typeid(T));
  if (!info) return;  // registered twice: the first one stays
  if constexpr (std::is_base_of_v<Component, T>) {
    info->isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
      info->hooks = Component::HooksOf<T>();
    }
    info->cast = [](Object* o) -> void* { return static_cast<T*>(static_cast<Component*>(o)); };
    info->throwPointer = [] { throw static_cast<T*>(nullptr); };
  } else if constexpr (std::is_default_constructible_v<T>) {
    info->createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
  }
  TypeBuilder<T> builder(*info);
  describe(builder);
}

template <class E>
void TypeRegistry::RegisterEnum(std::string_view name, std::vector<std::pair<std::string, E>> values) {
  EnumInfo info{std::string(name), {}};
  for (auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
  enums_[typeid(E)] = std::move(info);
}

// Runs a registration when the program starts.
struct AutoRegister {
  explicit AutoRegister(void (*fn)()) { fn(); }
};

}  // namespace engine::content

#define SNEAK_REFLECT_CONCAT_(a, b) a##b
#define SNEAK_REFLECT_CONCAT(a, b) SNEAK_REFLECT_CONCAT_(a, b)

// Registers component (or record) `Class` under its own name; `...` is a generic lambda taking the builder.
#define SNEAK_REFLECT(Class, ...)                                                           \
  static const ::engine::content::AutoRegister SNEAK_REFLECT_CONCAT(sneakReflect_, Class) { \
    [] { ::engine::content::TypeRegistry::Global().Register<Class>(#Class, __VA_ARGS__); }  \
  }
#define SNEAK_REFLECT_RECORD(Class, ...) SNEAK_REFLECT(Class, __VA_ARGS__)

// Registers the names of an enum's values: SNEAK_REFLECT_ENUM(SoundName, {{"None", SoundName::None}, ...}).
#define SNEAK_REFLECT_ENUM(Enum, ...)                                                          \
  static const ::engine::content::AutoRegister SNEAK_REFLECT_CONCAT(sneakReflectEnum_, Enum) { \
    [] {                                                                                       \
      ::engine::content::TypeRegistry::Global().RegisterEnum<Enum>(                            \
          #Enum, std::vector<std::pair<std::string, Enum>> __VA_ARGS__);                       \
    }                                                                                          \
  }
