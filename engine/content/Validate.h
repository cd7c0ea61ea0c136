#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/Content.h"

namespace engine::content {

// Checks content files without building anything, for `sneakout validate [PATH...]`. Each path is a file or a
// directory (searched for .json files); no paths means the whole content directory. What a file is follows from
// the folder it sits in: scenes/, prefabs/ and resources/, assets/, or build.json, layers.json and
// settings.json at the root; other JSON files (owned by other modules) must at least parse, and are checked
// further by a validator registered for their name's ending. Prints every issue, one a line, and returns the
// number of bad files.
int ValidateContent(const std::vector<std::string>& paths, std::ostream& out);

// Issues of one file.
std::vector<ContentIssue> ValidateFile(const std::filesystem::path& file);

// A checker for files whose name ends with `suffix` (for example ".controller.json"), given the parsed JSON.
using FileValidator =
    std::function<void(const Json& json, const std::string& displayName, std::vector<ContentIssue>& issues)>;
void RegisterFileValidator(std::string suffix, FileValidator validator);

// Which scenes a component type opens when it runs, so that the validator can tell that each of them is in the
// build list active at that moment: the scene names and build indices it always opens, and fields of its own
// that hold a scene name or a build index. `listField`, when set, is a field naming the build list the
// component switches to before it opens anything (empty value: the main list of build.json).
struct SceneOpener {
  std::vector<std::string> names;
  std::vector<int> indices;
  std::vector<std::string> nameFields;
  std::vector<std::string> indexFields;
  std::string listField;
};
void RegisterSceneOpener(std::string componentType, SceneOpener opener);

// For one build list (`listName`: "Main" for build.json, else the stem of content/builds/<List>.json): every
// scene file it lists must exist, and every scene a component of those files opens must be in the list active
// then. Scene files are read from content/scenes/.
std::vector<ContentIssue> CheckSceneOpeners(const std::string& listName, const std::filesystem::path& listFile);

}  // namespace engine::content
