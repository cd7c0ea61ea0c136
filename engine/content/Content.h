#pragma once

// The content root and what every content file shares: safe name resolution and error reports.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflect.h"

namespace engine::content {

// One problem in one file: "scenes/House.json: /objects/3/components/1/fields/radius: expected a number, found
// "far"".
struct ContentIssue {
  std::string file;
  std::string path;
  std::string message;
  std::string ToString() const;
};

// Thrown (inside the content module only) when a file is bad; what() is the first issue, and how many more.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::vector<ContentIssue> issues);
  const std::vector<ContentIssue>& issues() const { return issues_; }

 private:
  std::vector<ContentIssue> issues_;
};

// The content directory: the SNEAK_CONTENT_DIR the game was built with, unless set otherwise (settings, tests).
const std::filesystem::path& ContentDir();
// Also forgets every cached prefab, resource and asset.
void SetContentDir(const std::filesystem::path& dir);

// Turns a content name ("Mode1/Level01") into the file <root>/<folder>/<name><extension>. Refuses, with a
// message in `error`, any name that is empty, absolute, holds "..", a backslash or a control character, or whose
// file (following symlinks) lies outside the content root.
std::optional<std::filesystem::path> ResolveContentName(std::string_view name, std::string_view folder,
                                                        std::string_view extension, std::string& error);

// A file's name for messages: relative to the content root when inside it.
std::string DisplayName(const std::filesystem::path& file);

// No JSON the game reads (content, settings, remote configuration, playthroughs) may nest objects and arrays more
// than this deep: a deeper text is refused, with its depth, before anything walks it, so that no walk over a file
// (reading, checking, writing out) can run out of stack. Shipped files nest 17 levels at most.
inline constexpr int kMaxJsonDepth = 256;
// Nor may a file the game reads as text be larger than this (the largest scene is a few hundred kilobytes).
inline constexpr size_t kMaxTextFileBytes = size_t{64} << 20;

// Reads a whole file as text. Refused, with the reason in `error` (without the file's name): anything but a
// regular file (a directory, a device such as /dev/zero, a pipe: none can block the game or feed it without end),
// a file larger than `maxBytes`, and text holding a NUL byte (nothing after it would be read as JSON).
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error,
                  size_t maxBytes = kMaxTextFileBytes);

// What makes a JSON text unfit to be parsed at all, or empty: a NUL byte, or nesting deeper than kMaxJsonDepth
// (counted in one pass over the brackets outside strings, so a text of any depth is measured safely).
std::string JsonTextProblem(std::string_view text);
// How deeply a parsed tree nests (0 for a number, 1 for [1]), measured without recursion.
int JsonDepth(const Json& json);

// Reads and parses a JSON file; a missing file or bad JSON becomes one issue (with line and column).
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::vector<ContentIssue>& issues);
std::optional<Json> ParseJson(std::string_view text, const std::string& displayName, std::vector<ContentIssue>& issues);
// Lets go of a large parsed tree faster than its destructor would (the same result: `json` ends null).
void FreeJson(Json& json);

// Names of the 32 physics layers from content/layers.json (an array of 32 strings, or {"layers": [...]});
// empty names when there is no such file.
const std::vector<std::string>& LayerNames();
int LayerIndex(std::string_view name);

}  // namespace engine::content
