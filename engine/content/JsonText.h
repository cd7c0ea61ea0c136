#pragma once

// Inside the content module: JSON text as simdjson reads it. The scene loader walks a file's structure (objects,
// components, keys) where simdjson left it and makes the loader's own tree (Json) only of the field values it
// hands to the codecs, so that a large scene costs few allocations.

#include <simdjson.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"

namespace engine::content {

// A parsed file: simdjson's document (its tape and strings) and its root value. The keys and strings of the
// values point into the document.
struct JsonText {
  simdjson::dom::document doc;
  simdjson::dom::element root;
};

// The value as the loader's own tree, for the codecs and for messages.
void ToJson(simdjson::dom::element value, Json& out);
Json ToJson(simdjson::dom::element value);

// A file's text in a buffer of this thread that the next call reuses, with simdjson's padding behind it. Null,
// with the issue, when the file cannot be read.
std::optional<std::string_view> ReadFileText(const std::filesystem::path& file, std::vector<ContentIssue>& issues);

// Parses `text` into `out` (`padded`: simdjson's padding follows the text). What simdjson refuses, nlohmann
// decides, as for ParseJson: bad text becomes one issue with its line and column.
bool ParseText(std::string_view text, bool padded, const std::string& displayName, JsonText& out,
               std::vector<ContentIssue>& issues);
// The same from a tree already made (written out and read again).
bool ParseTree(const Json& json, const std::string& displayName, JsonText& out, std::vector<ContentIssue>& issues);

}  // namespace engine::content
