/*
 * Reads JSON into typed C++ values and writes such values as short text, guided by a registry that
 * describes each type's fields and methods. A record is read by looking up every JSON key among
 * the type's fields and handing its value to that field's reader. Problems go to the ReadContext
 * together with a PathRef, a chain of steps linked to their parents that becomes text only on
 * request. Readers of records, call lists and layer lists carry on after a bad entry, so one pass
 * can report several problems. The display functions append to the caller's string and look up
 * enum names and record fields in the same registry.
 */
#include "engine/content/Reflect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/content/SceneLoader.h"

namespace engine::content {

namespace {

// Escapes a key as JSON Pointer does, so that a slash inside it is not taken for a step: "a/b~c"
// becomes "a~1b~0c". Going character by character keeps the inserted tildes from being escaped
// again.
void AppendEscaped(std::string& out, std::string_view key) {
  if (key.find_first_of("~/") == std::string_view::npos) {
    out += key;
    return;
  }
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
}

void AppendStep(std::string& out, const PathRef& step) {
  out += '/';
  // An index of 0 or more is an array element; a negative one marks a step by key.
  if (step.index >= 0) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, step.index).ptr;
    out.append(digits, end);
  } else {
    AppendEscaped(out, step.key);
  }
}

}  // namespace

// Every "fields" object of a file has its path written out once, so this stays cheap: the steps are gathered on
// the stack (a heap list only for unusually deep paths) and the text is grown once.
std::string PathRef::ToString() const {
  constexpr size_t kShallow = 32;
  const PathRef* shallow[kShallow];
  std::vector<const PathRef*> deep;
  size_t count = 0;
  size_t length = 0;
  // The chain runs from the innermost step up to the root, so steps are gathered backwards and
  // appended in reverse. A root with an empty key, then "objects", then index 3 gives
  // "/objects/3".
  const PathRef* root = this;
  for (; root->parent; root = root->parent) {
    if (count < kShallow) {
      shallow[count] = root;
    } else {
      // At the 33rd step the 32 gathered so far are copied over, and from then on the heap list
      // alone holds the whole path.
      if (deep.empty()) deep.assign(shallow, shallow + kShallow);
      deep.push_back(root);
    }
    ++count;
    // An estimate for reserve: one slash, plus the key or up to 20 characters of index. Escapes
    // can make a key longer, and then the string simply grows.
    length += 1 + (root->index >= 0 ? 20 : root->key.size());
  }
  std::string out(root->key);
  if (count == 0) return out.empty() ? "/" : out;
  out.reserve(out.size() + length);
  const PathRef* const* steps = deep.empty() ? shallow : deep.data();
  for (size_t i = count; i-- > 0;) AppendStep(out, *steps[i]);
  return out;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return value.empty() ? "an empty object" : "an object";
    case Json::value_t::array: return "an array of " + std::to_string(value.size());
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
      // Without the replace handler, dump throws on invalid UTF-8, and describing a bad value
      // would itself fail.
      std::string s = value.dump(-1, ' ', false, Json::error_handler_t::replace);
      // The 57 bytes kept include the opening quote; the ending adds the closing one back.
      if (s.size() > 60) s = s.substr(0, 57) + "...\"";
      return s;
    }
    default: return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

std::string_view ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // when a new kind is not handled.
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& m : methods) {
    if (m.name == methodName) return &m;
  }
  return nullptr;
}

// When two names share a value, the first one listed is shown, though ReadEnum accepts either.
const std::string* EnumInfo::NameOf(int64_t value) const {
  for (const auto& [n, v] : values) {
    if (v == value) return &n;
  }
  return nullptr;
}

std::string EnumInfo::ListNames() const {
  std::string out;
  for (const auto& [n, v] : values) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------------------------

TypeRegistry& TypeRegistry::Global() {
  // Built at first use, so code that registers types during static initialization finds it ready
  // in whatever order that runs.
  static TypeRegistry registry;
  return registry;
}

// SceneObject is built in and held apart from types_, so TypeNames does not list it and the lookup
// by name has to treat it specially.
TypeRegistry::TypeRegistry() {
  sceneObjectType_ = std::make_unique<TypeInfo>();
  sceneObjectType_->name = "SceneObject";
  // The pointer becomes a SceneObject* before it is erased to void*, because the method below
  // casts it straight back to that type.
  sceneObjectType_->cast = [](Object* o) -> void* { return static_cast<SceneObject*>(o); };
  sceneObjectType_->methods.push_back({"SetActive", ArgKind::Bool, [](void* o, const MethodArg& a) {
                                         static_cast<SceneObject*>(o)->SetActive(FromMethodArg<bool>(a));
                                       }});
}

TypeInfo* TypeRegistry::Add(std::string_view name, std::type_index type) {
  std::string key(name);
  // Both the name and the C++ type must be new. Checking them before anything is stored means a
  // refused type leaves the registry unchanged.
  if (byName_.count(key) || byType_.count(type)) return nullptr;
  auto info = std::make_unique<TypeInfo>();
  info->name = key;
  info->type = type;
  // The TypeInfo lives on the heap, so this pointer stays valid in both maps while types_ grows.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[key] = raw;
  byType_[type] = raw;
  return raw;
}

// Runs the callbacks left by registration at the first lookup rather than at once, so what they
// need may be registered later.
void TypeRegistry::ResolveBases(TypeInfo& info) {
  if (info.pendingBases_.empty()) return;
  // The list is emptied before any callback runs: a callback that looks up this same type finds
  // nothing pending, and none runs twice.
  auto pending = std::move(info.pendingBases_);
  info.pendingBases_.clear();
  for (auto& adopt : pending) adopt(info);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  if (name == "SceneObject") return sceneObjectType_.get();
  auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return nullptr;
  ResolveBases(*it->second);
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto it = byType_.find(type);
  if (it == byType_.end()) return nullptr;
  ResolveBases(*it->second);
  return it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : &it->second;
}

const AssetLoader* TypeRegistry::FindAssetLoader(std::type_index type) const {
  auto it = assetLoaders_.find(type);
  return it == assetLoaders_.end() ? nullptr : &it->second;
}

const TypeInfo& TypeRegistry::SceneObjectType() { return *sceneObjectType_; }

std::vector<std::string> TypeRegistry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& t : types_) names.push_back(t->name);
  // Sorted so that the result does not depend on the order of registration.
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------------------------------------------

bool ReadFinite(const Json& j, double largest, double& out) {
  // get throws on a value that is not a number, so callers check the kind first. `out` is written
  // even when the number is refused.
  out = j.get<double>();
  return std::fabs(out) <= largest;  // false for infinity and NaN too
}

// For a range of 0 to 1 this gives "a number from 0 to 1", the wording that error messages take as
// what was expected.
std::string Range::Expected(bool integer) const {
  std::string out = integer ? "an integer from " : "a number from ";
  ShowNumber(min, out);
  out += " to ";
  ShowNumber(max, out);
  return out;
}

// Stops at the first bad element, when earlier ones are already in `out`. The rotation and colour
// readers pass a local array, so their target changes only if every number is good.
bool ReadNumbers(const Json& j, float* out, size_t n, std::string_view expected, ReadContext& ctx,
                 const PathRef& path) {
  if (!j.is_array() || j.size() != n) return ctx.Fail(path, expected, j), false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return ctx.Fail(path.Index(i), "a number", j[i]), false;
    double v = 0;
    // Tested against float's limit before narrowing: 1e39 is a finite double but too large for a
    // float.
    if (!ReadFinite(j[i], std::numeric_limits<float>::max(), v)) {
      return ctx.Fail(path.Index(i), "a finite number", j[i]), false;
    }
    out[i] = static_cast<float>(v);
  }
  return true;
}

bool Codec<Quat>::Read(const Json& j, Quat& out, ReadContext& ctx, const PathRef& path) {
  float e[3];
  if (!ReadNumbers(j, e, 3, "Euler angles in degrees [x, y, z]", ctx, path)) return false;
  out = math::FromEuler(Vec3(e[0], e[1], e[2]));
  return true;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHexColor(std::string_view s, Color& out) {
  // With 7 or 9 characters the digits after # always come in pairs, so the loop below can read s[i
  // + 1].
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  // Alpha stays 1 when only six digits are given: "#FF8000" reads as 1, about 0.502, 0 and 1.
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

bool Codec<Color>::Read(const Json& j, Color& out, ReadContext& ctx, const PathRef& path) {
  static constexpr std::string_view kExpected = "a colour [r, g, b] or [r, g, b, a] (0 to 1) or \"#RRGGBB(AA)\"";
  if (j.is_string()) {
    if (!ParseHexColor(j.get_ref<const std::string&>(), out)) return ctx.Fail(path, kExpected, j), false;
    return true;
  }
  float c[4] = {1, 1, 1, 1};
  // Checked before ReadNumbers is given the array's own size, which must not exceed the four
  // floats of c.
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Fail(path, kExpected, j), false;
  if (!ReadNumbers(j, c, j.size(), kExpected, ctx, path)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ReadEnum(const Json& j, std::type_index type, int64_t& out, ReadContext& ctx, const PathRef& path) {
  const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
  if (!info) return ctx.FailMessage(path, "this enum's names are not registered (SNEAK_REFLECT_ENUM)"), false;
  if (j.is_string()) {
    const auto& name = j.get_ref<const std::string&>();
    // Names must match exactly, including case. A number is not accepted in place of a name and
    // ends in the error below.
    for (const auto& [n, v] : info->values) {
      if (n == name) return out = v, true;
    }
  }
  ctx.Fail(path, "a " + info->name + " (one of " + info->ListNames() + ")", j);
  return false;
}

bool ReadCalls(const Json& j, ArgKind eventArg, std::vector<BoundCall>& out, ReadContext& ctx, const PathRef& path) {
  // Null counts as an empty list.
  if (j.is_null()) return true;
  if (!j.is_array()) return ctx.Fail(path, "a list of calls [{\"target\": id, \"method\": name}, ...]", j), false;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    BoundCall call;
    // A bad call is reported and skipped, and the calls after it are still checked.
    if (!ctx.ReadCall(j[i], path.Index(i), eventArg, call)) {
      ok = false;
      continue;
    }
    // When the context is not building, the calls are checked in the same way but none is kept.
    if (ctx.building()) out.push_back(std::move(call));
  }
  return ok;
}

// Component types are left out: they have a TypeInfo too but are not plain records.
const TypeInfo* FindRecordType(std::type_index type) {
  const TypeInfo* info = TypeRegistry::Global().Find(type);
  return info && !info->isComponent ? info : nullptr;
}

namespace {

std::string FieldList(const TypeInfo& type) {
  std::string out;
  for (const FieldInfo& f : type.fields) {
    if (!out.empty()) out += ", ";
    out += f.name;
  }
  return out.empty() ? "none" : out;
}

}  // namespace

// The walk follows the JSON's keys, so a field the file leaves out keeps the value the object
// already had. Good fields are stored even when others fail, so a false result can leave the
// object partly filled.
bool ReadRecord(const Json& j, const TypeInfo& type, void* object, ReadContext& ctx, const PathRef& path) {
  if (!j.is_object()) return ctx.Fail(path, "an object of " + type.name + " fields", j), false;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    PathRef at = path.Key(it.key());
    const FieldInfo* field = type.FindField(it.key());
    if (!field) {
      ctx.FailMessage(at,
                      "unknown field \"" + it.key() + "\" of " + type.name + " (its fields: " + FieldList(type) + ")");
      ok = false;
      continue;
    }
    // The read stands to the left of && so that it runs even after an earlier failure; the other
    // way round, later fields would be neither read nor checked.
    ok = field->read(object, it.value(), ctx, at) && ok;
  }
  return ok;
}

bool ReadLayerMask(const Json& j, uint32_t& out, ReadContext& ctx, const PathRef& path) {
  static constexpr std::string_view kExpected = "a layer mask (a number, or a list of layer names or numbers 0-31)";
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // A huge unsigned number could turn negative as int64: 18446744073709551615 would become -1
    // and mean every layer. Capping it at 2^33 keeps it positive and still above the 32-bit limit,
    // so it is refused.
    int64_t v = j.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), 1ull << 33))
                                       : j.get<int64_t>();
    // -1 is the usual way to write "every layer".
    if (v == -1) return out = 0xffffffffu, true;
    if (v < 0 || v > 0xffffffffll) return ctx.Fail(path, kExpected, j), false;
    out = static_cast<uint32_t>(v);
    return true;
  }
  if (!j.is_array()) return ctx.Fail(path, kExpected, j), false;
  // Each entry sets one bit, so [0, 3] gives 1 + 8 = 9, a repeated layer changes nothing and an
  // empty list selects no layers.
  uint32_t mask = 0;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& item = j[i];
    int layer = -1;
    if (item.is_number_integer() && item.get<int64_t>() >= 0 && item.get<int64_t>() < 32) {
      layer = static_cast<int>(item.get<int64_t>());
    } else if (item.is_string()) {
      layer = ctx.LayerIndex(item.get_ref<const std::string&>());
    }
    if (layer < 0) {
      ctx.Fail(path.Index(i), "a layer name from content/layers.json or a number 0-31", item);
      ok = false;
      continue;
    }
    mask |= 1u << layer;
  }
  // One bad entry leaves the caller's mask as it was.
  if (ok) out = mask;
  return ok;
}

// ---------------------------------------------------------------------------------------------------------------
// Showing values. The overlay asks for every field of the selected object each frame, so these only append to a
// string: no streams, no locale, no allocation beyond the text itself.

std::string FieldInfo::Show(const void* object) const {
  std::string out;
  AppendShown(object, out);
  return out;
}

void FieldInfo::AppendShown(const void* object, std::string& out) const {
  // A field without a show function gets the fixed text instead.
  if (show)
    show(object, out);
  else
    out += kNotShown;
}

void ShowNumber(double value, std::string& out) {
  if (value == 0) value = 0;  // no "-0"
  char digits[32];
  // Six significant digits hide the noise of a float widened to double: 0.1f shows as 0.1, while
  // 1234567 becomes 1.23457e+06. to_chars ignores the locale, so the decimal sign is a point
  // everywhere.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  if (error != std::errc()) return void(out += '?');
  out.append(digits, end);
}

void ShowNumbers(const float* values, size_t n, std::string& out) {
  out += '(';
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) out += ", ";
    ShowNumber(values[i], out);
  }
  out += ')';
}

void ShowText(std::string_view text, std::string& out) {
  constexpr size_t kMaxLength = 40;
  size_t length = text.size();
  // The limit counts bytes. If the first byte dropped continues a letter, the cut moves back to
  // that letter's start: a two-byte letter at bytes 39 and 40 leaves 39 bytes.
  if (length > kMaxLength) {
    length = kMaxLength;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;  // whole UTF-8 letters
  }
  out += '"';
  for (char c : text.substr(0, length)) {
    if (c == '\n')
      out += "\\n";
    else
      out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;  // one line in the overlay
  }
  out += length < text.size() ? "...\"" : "\"";
}

void ShowObject(const SceneObject* object, std::string& out) { out += object ? object->name() : "none"; }

void ShowEnum(std::type_index type, int64_t value, std::string& out) {
  const EnumInfo* info = TypeRegistry::Global().FindEnum(type);
  // An enum that is not registered, or a value without a name, is shown as its number.
  if (const std::string* name = info ? info->NameOf(value) : nullptr)
    out += *name;
  else
    out += std::to_string(value);
}

void ShowListeners(size_t count, std::string& out) {
  if (count == 0) return void(out += "no listeners");
  out += std::to_string(count);
  out += count == 1 ? " listener" : " listeners";
}

// Layers appear as numbers, not names: a mask of 9 shows as [0, 3].
void ShowLayerMask(uint32_t mask, std::string& out) {
  if (mask == 0) return void(out += "nothing");
  if (mask == 0xffffffffu) return void(out += "everything");
  out += '[';
  bool first = true;
  for (int layer = 0; layer < 32; ++layer) {
    if (!(mask & (1u << layer))) continue;
    if (!first) out += ", ";
    out += std::to_string(layer);
    first = false;
  }
  out += ']';
}

void ShowRecord(std::type_index type, const void* record, std::string& out) {
  // Briefly: a record inside a record inside a list must not fill the overlay's line.
  constexpr size_t kMaxLength = 80;
  const TypeInfo* info = FindRecordType(type);
  if (!info) return void(out += "{...}");
  // `out` may already hold other text, so the length is measured from where this record begins.
  const size_t start = out.size();
  out += '{';
  for (size_t i = 0; i < info->fields.size(); ++i) {
    // Tested before each field, so one already begun is finished and the text can run past the
    // limit. The closing brace is still added.
    if (out.size() - start > kMaxLength) {
      out += ", ...";
      break;
    }
    const FieldInfo& f = info->fields[i];
    if (i > 0) out += ", ";
    out += f.name;
    out += " = ";
    f.AppendShown(record, out);
  }
  out += '}';
}

void ShowAsset(std::type_index type, const std::shared_ptr<void>& asset, std::string& out) {
  if (!asset) return void(out += "none");
  // A loaded asset's name is preferred; without one, an asset whose type is a registered record
  // shows its fields.
  if (const std::string* name = LoadedAssetName(asset.get())) return void(out += *name);
  if (FindRecordType(type))
    ShowRecord(type, asset.get(), out);
  else
    out += "(unnamed asset)";
}

void Codec<Quat>::Show(const Quat& value, std::string& out) {
  // Turned back into angles, a quarter turn comes out as 89.99999 or 1e-06 off zero: a hundredth of a degree is
  // as fine as anyone reads a rotation.
  Vec3 euler = math::ToEuler(value);
  for (int i = 0; i < 3; ++i) {
    euler[i] = std::round(euler[i] * 100.0f) / 100.0f;
    // Wrapping comes after rounding, since rounding can itself produce a full turn: 359.999
    // becomes 360 and is then shown as 0.
    if (euler[i] >= 360.0f) euler[i] -= 360.0f;
  }
  ShowNumbers(&euler[0], 3, out);
}

void Codec<Color>::Show(const Color& value, std::string& out) {
  const float channels[4] = {value.r, value.g, value.b, value.a};
  ShowNumbers(channels, 4, out);
}

}  // namespace engine::content
