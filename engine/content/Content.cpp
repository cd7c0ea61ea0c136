#include "engine/content/Content.h"

#include <fstream>
#include <sstream>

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

std::optional<Json> ParseJson(std::string_view text, const std::string& displayName,
                              std::vector<ContentIssue>& issues) {
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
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

std::optional<Json> ReadJsonFile(const fs::path& file, std::vector<ContentIssue>& issues) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    issues.push_back({DisplayName(file), "", "cannot be read (missing or unreadable)"});
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), DisplayName(file), issues);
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
