#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Reflect.h"

namespace engine {

// Reads one animation asset file (controller, clip, timeline, avatar) and collects its errors in the same form
// as scene files: "<file>: <JSON path>: expected <what>, found <what was there>". A file with any error builds
// nothing; the caller gets every error at once.
class AssetReader final : public content::ReadContext {
 public:
  using Json = content::Json;
  using PathRef = content::PathRef;

  explicit AssetReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  // Every error, one per line.
  std::string ErrorText() const;

  // content::ReadContext: asset files are read in one pass and refer to no scene objects.
  bool building() const override { return true; }
  void Fail(const PathRef& path, std::string_view expected, const Json& found) override;
  void FailMessage(const PathRef& path, std::string message) override;
  bool ReadObject(const Json& value, const PathRef& path, SceneObject*& out) override;
  bool ReadComponent(const Json& value, const PathRef& path, std::string_view wanted,
                     bool (*isA)(const content::TypeInfo&), Component*& out) override;
  bool ReadCall(const Json& value, const PathRef& path, content::ArgKind eventArg, content::BoundCall& out) override;
  bool ReadAsset(const Json& value, const PathRef& path, const content::AssetRequest& request,
                 std::shared_ptr<void>& out) override;
  int LayerIndex(std::string_view) const override { return -1; }

  // `value` must be a JSON object whose keys are all in `allowed` (a misspelt key is an error, not ignored).
  bool ExpectObject(const Json& value, const PathRef& path, std::initializer_list<std::string_view> allowed);
  // A required member, read with the content codecs (numbers, strings, Vec3, Color...).
  template <class T>
  bool Required(const Json& object, const PathRef& path, std::string_view key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) {
      FailMessage(path.Key(key), "missing (required)");
      return false;
    }
    return content::Codec<T>::Read(*it, out, *this, path.Key(key));
  }
  // An optional member: `out` keeps its default when the key is absent.
  template <class T>
  bool Optional(const Json& object, const PathRef& path, std::string_view key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    return content::Codec<T>::Read(*it, out, *this, path.Key(key));
  }
  // An optional member naming one of `names`; `out` gets its index.
  bool OptionalName(const Json& object, const PathRef& path, std::string_view key,
                    std::initializer_list<std::string_view> names, int& out);
  // An array member (optional: absent reads as empty).
  const Json* OptionalArray(const Json& object, const PathRef& path, std::string_view key);

 private:
  std::string file_;
  std::vector<std::string> errors_;
};

// Parses a whole file into JSON; false (with the error in `reader`) when it is unreadable or not JSON.
bool ReadJsonFile(const std::string& file, content::Json& out, AssetReader& reader);

}  // namespace engine
