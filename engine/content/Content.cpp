#include "engine/content/Content.h"

#include <fstream>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/content/SceneLoader.h"

#ifndef SNEAK_CONTENT_DIR
#define SNEAK_CONTENT_DIR "content"
#endif

namespace engine::content {

namespace fs = std::filesystem;

std::string ContentIssue::ToString() const {
  std::string out = file;
  if (!path.empty()) out += (out.empty() ? "" : ": ") + path;
  return out.empty() ? message : out + ": " + message;
}

namespace {

std::string Summary(const std::vector<ContentIssue>& issues) {
  if (issues.empty()) return "bad content";
  std::string s = issues.front().ToString();
  if (issues.size() > 1) s += " (and " + std::to_string(issues.size() - 1) + " more)";
  return s;
}

struct RootState {
  fs::path dir = SNEAK_CONTENT_DIR;
  std::optional<std::vector<std::string>> layers;
};

RootState& Root() {
  static RootState state;
  return state;
}

bool IsInside(const fs::path& file, const fs::path& root) {
  auto f = file.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *r) return false;
  }
  return true;
}

}  // namespace

ContentError::ContentError(std::vector<ContentIssue> issues)
    : std::runtime_error(Summary(issues)), issues_(std::move(issues)) {}

const fs::path& ContentDir() { return Root().dir; }

void SetContentDir(const fs::path& dir) {
  Root().dir = dir;
  Root().layers.reset();
  ForgetCachedContent();
}

std::optional<fs::path> ResolveContentName(std::string_view name, std::string_view folder, std::string_view extension,
                                           std::string& error) {
  auto refuse = [&](std::string_view why) {
    error = "content name \"" + std::string(name) + "\" refused: " + std::string(why);
    return std::nullopt;
  };
  if (name.empty()) return refuse("it is empty");
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':') return refuse("it holds a forbidden character");
  }
  fs::path relative(name);
  if (relative.is_absolute() || name.front() == '/') return refuse("it is an absolute path");
  for (const auto& part : relative) {
    if (part == ".." || part == ".") return refuse("it holds \".\" or \"..\"");
  }
  std::error_code ec;
  fs::path root = fs::weakly_canonical(ContentDir(), ec);
  if (ec) return refuse("the content directory cannot be read");
  fs::path file = root / fs::path(folder) / fs::path(std::string(name) + std::string(extension));
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return refuse("its file cannot be reached");
  if (!IsInside(real, root)) return refuse("it leads outside the content directory");
  return real;
}

std::string DisplayName(const fs::path& file) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(ContentDir(), ec);
  fs::path real = fs::weakly_canonical(file, ec);
  if (!ec && IsInside(real, root)) return real.lexically_relative(root).generic_string();
  return file.generic_string();
}

// Content files are read by simdjson (several times faster than nlohmann's own lexer, which reads a character at
// a time) and the loader's tree is then built in one walk, every array and object sized before it is filled.
void ToJson(simdjson::dom::element e, Json& out) {
  using simdjson::dom::element_type;
  switch (e.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array items = e.get_array().value_unsafe();
      out = Json::array();
      auto& array = out.get_ref<Json::array_t&>();
      array.resize(items.size());
      size_t i = 0;
      for (simdjson::dom::element item : items) ToJson(item, array[i++]);
      break;
    }
    case element_type::OBJECT: {
      simdjson::dom::object members = e.get_object().value_unsafe();
      out = Json::object();
      auto& object = out.get_ref<Json::object_t&>();
      object.reserve(members.size());
      // A key written twice keeps its first place and its last value, as nlohmann's own parser does.
      for (simdjson::dom::key_value_pair member : members) {
        Json* slot = nullptr;
        for (auto& [key, value] : object) {
          if (key == member.key) {
            slot = &value;
            break;
          }
        }
        if (!slot) {
          slot = &object
                      .Json::object_t::Container::emplace_back(std::piecewise_construct,
                                                               std::forward_as_tuple(member.key), std::tuple<>())
                      .second;
        }
        ToJson(member.value, *slot);
      }
      break;
    }
    case element_type::INT64: {
      // nlohmann keeps non-negative integers as unsigned; the codecs and messages expect the same here.
      int64_t v = e.get_int64().value_unsafe();
      if (v >= 0)
        out = static_cast<uint64_t>(v);
      else
        out = v;
      break;
    }
    case element_type::UINT64: out = e.get_uint64().value_unsafe(); break;
    case element_type::DOUBLE: out = e.get_double().value_unsafe(); break;
    case element_type::STRING: out = std::string(e.get_string().value_unsafe()); break;
    case element_type::BOOL: out = e.get_bool().value_unsafe(); break;
    case element_type::NULL_VALUE: out = nullptr; break;
  }
}

Json ToJson(simdjson::dom::element value) {
  Json out;
  ToJson(value, out);
  return out;
}

namespace {

simdjson::dom::parser& Parser() {
  // The parser keeps its buffers, sized for the largest file read so far, so that the next file asks the system
  // for nothing.
  thread_local simdjson::dom::parser parser;
  return parser;
}

// `padded`: SIMDJSON_PADDING readable bytes follow the text, so simdjson reads it where it is.
std::optional<Json> ParseFast(std::string_view text, bool padded) {
  simdjson::dom::element root;
  if (Parser().parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) return std::nullopt;
  return ToJson(root);
}

// Frees `json` below `depth` levels leaf-first, so that every container is already empty when nlohmann frees
// it (it would otherwise copy each container's items onto a scratch stack of its own first). Deeper levels, which
// only a file nlohmann alone could read may have, are left to nlohmann's own (non-recursive) freeing.
void FreeLeafFirst(Json& json, int depth) {
  if (depth <= 0) return;
  if (json.is_array()) {
    auto& array = json.get_ref<Json::array_t&>();
    for (Json& item : array) FreeLeafFirst(item, depth - 1);
    array.clear();
  } else if (json.is_object()) {
    auto& object = json.get_ref<Json::object_t&>();
    for (auto& member : object) FreeLeafFirst(member.second, depth - 1);
    object.clear();
  }
}

}  // namespace

void FreeJson(Json& json) {
  FreeLeafFirst(json, 64);
  json = nullptr;
}

namespace {

// What simdjson refuses, nlohmann decides: it reads the rare valid files simdjson does not (integers beyond 64
// bits, a byte order mark, nesting deeper than 1024), and for bad ones it tells the line and column.
std::optional<Json> ParseSlow(std::string_view text, const std::string& displayName,
                              std::vector<ContentIssue>& issues) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // e.byte counts the offending character itself (from 1): the column is that character's own.
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n')
        line++, column = 1;
      else
        column++;
    }
    std::string what = e.what();
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    issues.push_back(
        {displayName, "",
         "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what});
    return std::nullopt;
  } catch (const Json::exception& e) {
    // A number too large for any type, and the like.
    issues.push_back({displayName, "", std::string("not valid JSON: ") + e.what()});
    return std::nullopt;
  }
}

std::optional<Json> ParseAny(std::string_view text, bool padded, const std::string& displayName,
                             std::vector<ContentIssue>& issues) {
  if (auto fast = ParseFast(text, padded)) return fast;
  return ParseSlow(text, displayName, issues);
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, const std::string& displayName,
                              std::vector<ContentIssue>& issues) {
  return ParseAny(text, false, displayName, issues);
}

std::optional<std::string_view> ReadFileText(const fs::path& file, std::vector<ContentIssue>& issues) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    issues.push_back({DisplayName(file), "", "cannot be read (missing or unreadable)"});
    return std::nullopt;
  }
  // Read into a buffer kept for the next file, with simdjson's padding behind the text: nothing is copied and no
  // large block is asked of the system per file.
  thread_local std::string buffer;
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size == 0) {  // not a regular file: read what comes
    std::ostringstream text;
    text << in.rdbuf();
    buffer = text.str();
    size_t length = buffer.size();
    buffer.resize(length + simdjson::SIMDJSON_PADDING);
    return std::string_view(buffer.data(), length);
  }
  buffer.resize(size + simdjson::SIMDJSON_PADDING);
  in.read(buffer.data(), static_cast<std::streamsize>(size));
  return std::string_view(buffer.data(), static_cast<size_t>(in.gcount()));
}

std::optional<Json> ReadJsonFile(const fs::path& file, std::vector<ContentIssue>& issues) {
  auto text = ReadFileText(file, issues);
  if (!text) return std::nullopt;
  return ParseAny(*text, true, DisplayName(file), issues);
}

bool ParseText(std::string_view text, bool padded, const std::string& displayName, JsonText& out,
               std::vector<ContentIssue>& issues) {
  if (Parser().parse_into_document(out.doc, text.data(), text.size(), !padded).get(out.root) == simdjson::SUCCESS) {
    return true;
  }
  auto tree = ParseSlow(text, displayName, issues);
  return tree && ParseTree(*tree, displayName, out, issues);
}

bool ParseTree(const Json& json, const std::string& displayName, JsonText& out, std::vector<ContentIssue>& issues) {
  std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (Parser().parse_into_document(out.doc, text.data(), text.size()).get(out.root) == simdjson::SUCCESS) return true;
  // Written out by nlohmann, the text is good JSON: only its depth can be more than simdjson reads.
  issues.push_back({displayName, "", "nested more than 1024 levels deep, deeper than a content file may be"});
  return false;
}

const std::vector<std::string>& LayerNames() {
  RootState& state = Root();
  if (state.layers) return *state.layers;
  state.layers.emplace(32);
  std::ifstream in(ContentDir() / "layers.json");
  if (!in) return *state.layers;
  std::ostringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_object() && j.contains("layers")) j = j["layers"];
  if (!j.is_array()) return *state.layers;
  for (size_t i = 0; i < j.size() && i < 32; ++i) {
    if (j[i].is_string())
      (*state.layers)[i] = j[i].get<std::string>();
    else if (j[i].is_object() && j[i].contains("name") && j[i]["name"].is_string())
      (*state.layers)[i] = j[i]["name"].get<std::string>();
  }
  return *state.layers;
}

int LayerIndex(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::content
