#include "engine/content/Validate.h"

#include <algorithm>
#include <map>

#include "engine/content/SceneLoader.h"
#include "engine/content/Settings.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::string, FileValidator>>& Validators() {
  static std::vector<std::pair<std::string, FileValidator>> validators;
  return validators;
}

enum class FileKind { Scene, Prefab, Asset, BuildList, Settings, Layers, Other };

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

FileKind KindOf(const fs::path& file) {
  std::string name = file.filename().string();
  std::error_code ec;
  bool atRoot = fs::equivalent(file.parent_path(), ContentDir(), ec);
  if (atRoot && name == "build.json") return FileKind::BuildList;
  if (atRoot && name == "settings.json") return FileKind::Settings;
  if (atRoot && name == "layers.json") return FileKind::Layers;
  for (fs::path dir = file.parent_path(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
    std::string d = dir.filename().string();
    if (d == "scenes") return FileKind::Scene;
    if (d == "prefabs" || d == "resources") return FileKind::Prefab;
    if (d == "assets") return FileKind::Asset;
    if (fs::equivalent(dir, ContentDir(), ec)) break;
  }
  return FileKind::Other;
}

void CollectFiles(const fs::path& path, std::vector<fs::path>& files, std::vector<ContentIssue>& issues) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) issues.push_back({path.generic_string(), "", "cannot be searched: " + ec.message()});
  } else if (fs::exists(path, ec)) {
    files.push_back(path);
  } else {
    issues.push_back({path.generic_string(), "", "no such file or directory"});
  }
}

}  // namespace

void RegisterFileValidator(std::string suffix, FileValidator validator) {
  Validators().emplace_back(std::move(suffix), std::move(validator));
}

std::vector<ContentIssue> ValidateFile(const fs::path& file) {
  std::vector<ContentIssue> issues;
  std::string display = DisplayName(file);
  switch (KindOf(file)) {
    case FileKind::Asset: return CheckAssetFile(file);
    case FileKind::BuildList: ReadBuildList(issues); return issues;
    case FileKind::Settings: CheckSettingsFile(file, issues); return issues;
    default: break;
  }
  auto json = ReadJsonFile(file, issues);
  if (!json) return issues;
  switch (KindOf(file)) {
    case FileKind::Scene: return CheckSceneJson(*json, display);
    case FileKind::Prefab: return CheckPrefabJson(*json, display);
    case FileKind::Layers:
      if (!(json->is_array() || (json->is_object() && json->contains("layers")))) {
        issues.push_back({display, "/", "expected the 32 layer names, found " + Describe(*json)});
      }
      return issues;
    default: break;
  }
  for (const auto& [suffix, validate] : Validators()) {
    if (EndsWith(file.filename().string(), suffix)) validate(*json, display, issues);
  }
  return issues;
}

int ValidateContent(const std::vector<std::string>& paths, std::ostream& out) {
  std::vector<fs::path> files;
  std::vector<ContentIssue> missing;
  if (paths.empty()) CollectFiles(ContentDir(), files, missing);
  for (const auto& p : paths) CollectFiles(p, files, missing);
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  int bad = static_cast<int>(missing.size());
  for (const auto& issue : missing) out << issue.ToString() << "\n";
  // A file that is wrong everywhere (a hundred thousand unknown keys) is told in its first problems and a count.
  constexpr size_t kIssuesShown = 50;
  for (const auto& file : files) {
    auto issues = ValidateFile(file);
    if (issues.empty()) continue;
    ++bad;
    for (size_t i = 0; i < issues.size() && i < kIssuesShown; ++i) out << issues[i].ToString() << "\n";
    if (issues.size() > kIssuesShown) {
      out << DisplayName(file) << ": and " << issues.size() - kIssuesShown << " more problems\n";
    }
  }
  out << files.size() << " content file" << (files.size() == 1 ? "" : "s") << " checked, " << bad << " bad\n";
  return bad;
}

}  // namespace engine::content
