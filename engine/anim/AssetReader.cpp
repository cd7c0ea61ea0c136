/*
 * Turns the values of an animation asset's JSON into names, arrays and loaded assets, noting each
 * problem on the way. All failures end in FailMessage, which appends to one list, so a method that
 * returns false (or OptionalArray returning null) has already recorded why. The free ReadJsonFile
 * reports through the same reader, so a file that cannot be opened and a misspelt key reach the
 * caller in the same form.
 */
#include "engine/anim/AssetReader.h"

#include <filesystem>
#include <optional>

#include "engine/anim/AnimAssets.h"
#include "engine/content/Content.h"

namespace engine {

std::string AssetReader::ErrorText() const {
  std::string out;
  for (const std::string& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

void AssetReader::Fail(const PathRef& path, std::string_view expected, const Json& found) {
  FailMessage(path, "expected " + std::string(expected) + ", found " + content::Describe(found));
}

// The root path has no text of its own and is shown as "/", as in "walk.json: /: cannot open the
// file".
void AssetReader::FailMessage(const PathRef& path, std::string message) {
  std::string where = path.ToString();
  errors_.push_back(file_ + ": " + (where.empty() ? "/" : where) + ": " + message);
}

// JSON null is accepted as "no object". `out` is cleared first, so it is null after a failure too.
bool AssetReader::ReadObject(const Json& value, const PathRef& path, SceneObject*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  FailMessage(path, "an animation asset cannot refer to scene objects (bind them on the player)");
  return false;
}

bool AssetReader::ReadComponent(const Json& value, const PathRef& path, std::string_view,
                                bool (*)(const content::TypeInfo&), Component*& out) {
  out = nullptr;
  if (value.is_null()) return true;
  FailMessage(path, "an animation asset cannot refer to components");
  return false;
}

bool AssetReader::ReadCall(const Json&, const PathRef& path, content::ArgKind, content::BoundCall&) {
  FailMessage(path, "an animation asset cannot wire scene events");
  return false;
}

// The file is found as content directory, loader's folder, name, then loader's extension; the
// asset type in `request` picks the loader.
bool AssetReader::ReadAsset(const Json& value, const PathRef& path, const content::AssetRequest& request,
                            std::shared_ptr<void>& out) {
  out = nullptr;
  if (value.is_null()) return true;
  const content::AssetLoader* loader = content::TypeRegistry::Global().FindAssetLoader(request.type);
  if (!loader || !value.is_string()) {
    Fail(path, "the name of a " + std::string(request.typeName.empty() ? "known" : request.typeName) + " asset", value);
    return false;
  }
  std::string name = value.get<std::string>();
  // Must come before the load below, which joins the name into a file path unchanged.
  if (!anim_assets::IsSafeName(name)) {
    Fail(path, "an asset name inside the content folder", value);
    return false;
  }
  std::string error;
  out = loader->load(anim_assets::ContentDirectory() + "/" + loader->folder + "/" + name + loader->extension, error);
  if (!out) FailMessage(path, error.empty() ? "asset not found" : error);
  return out != nullptr;
}

bool AssetReader::ExpectObject(const Json& value, const PathRef& path,
                               std::initializer_list<std::string_view> allowed) {
  if (!value.is_object()) {
    Fail(path, "an object", value);
    return false;
  }
  // Goes on after an unknown key, so that one pass reports each of them.
  bool good = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || a == it.key();
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    FailMessage(path.Key(it.key()), "unknown key \"" + it.key() + "\" (known keys: " + list + ")");
    good = false;
  }
  return good;
}

// `out` gets the position in `names`: with {"Hold", "Loop"}, "Loop" gives 1, so the order of the
// list matters to the caller. An absent or unmatched value leaves `out` as it was.
bool AssetReader::OptionalName(const Json& object, const PathRef& path, std::string_view key,
                               std::initializer_list<std::string_view> names, int& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  std::string list;
  int index = 0;
  for (std::string_view n : names) {
    if (it->is_string() && it->get<std::string>() == n) {
      out = index;
      return true;
    }
    list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    ++index;
  }
  Fail(path.Key(key), "one of " + list, *it);
  return false;
}

const AssetReader::Json* AssetReader::OptionalArray(const Json& object, const PathRef& path, std::string_view key) {
  // Static because its address is returned: an absent key gives a pointer to an empty array, which
  // keeps null free to mean "wrong type".
  static const Json kEmpty = Json::array();
  auto it = object.find(key);
  if (it == object.end()) return &kEmpty;
  if (!it->is_array()) {
    Fail(path.Key(key), "an array", *it);
    return nullptr;
  }
  // Points into `object`, so it is good only while the caller keeps that JSON alive and unchanged.
  return &*it;
}

// Read as every content file is: not a directory, device or pipe, no NUL byte, nested no deeper than a file may be.
bool ReadJsonFile(const std::string& file, content::Json& out, AssetReader& reader) {
  // With an error code, exists() returns false on a failed lookup instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    reader.FailMessage({}, "cannot open the file");
    return false;
  }
  std::vector<content::ContentIssue> issues;
  std::optional<content::Json> json = content::ReadJsonFile(file, issues);
  if (!json) {
    // Only the first issue is passed on, and `out` is left untouched.
    reader.FailMessage({}, issues.empty() ? std::string("cannot be read") : issues.front().message);
    return false;
  }
  out = std::move(*json);
  return true;
}

}  // namespace engine
