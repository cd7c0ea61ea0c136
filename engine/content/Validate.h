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

}  // namespace engine::content
