/*
 * Checks content files on disk and reports their issues without building a scene. ValidateContent
 * gathers the files and ValidateFile picks a checker for each by where it lies; a build list also
 * has its scenes searched for components that open other scenes, so that a missing target shows up
 * here. Two process-wide tables, filled through RegisterSceneOpener and RegisterFileValidator,
 * extend the checks, and must be filled before validation runs for their entries to count.
 */
#include "engine/content/Validate.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/content/SceneLoader.h"
#include "engine/content/Settings.h"

namespace engine::content {

namespace fs = std::filesystem;

namespace {

// A static inside a function is built on first use, so registration from another file's static
// initialiser works whatever the initialisation order. Being a vector, it keeps several validators
// for one suffix.
std::vector<std::pair<std::string, FileValidator>>& Validators() {
  static std::vector<std::pair<std::string, FileValidator>> validators;
  return validators;
}

enum class FileKind { Scene, Prefab, Asset, BuildList, Settings, Layers, Other };

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Classifies by location, not content. fs::equivalent compares the actual directories, so a
// relative or symlinked spelling of the content root still matches; when it fails it returns false
// and the search goes on.
FileKind KindOf(const fs::path& file) {
  std::string name = file.filename().string();
  std::error_code ec;
  bool atRoot = fs::equivalent(file.parent_path(), ContentDir(), ec);
  if (atRoot && name == "build.json") return FileKind::BuildList;
  if (fs::equivalent(file.parent_path(), ContentDir() / "builds", ec)) return FileKind::BuildList;
  if (atRoot && name == "settings.json") return FileKind::Settings;
  if (atRoot && name == "layers.json") return FileKind::Layers;
  // Walks from the nearest folder upward: for scenes/Vehicle/Loading.json "Vehicle" says nothing
  // and "scenes" decides. It stops at the content root so that a folder name above it has no say,
  // and at the filesystem root for files outside the content.
  for (fs::path dir = file.parent_path(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path()) {
    std::string d = dir.filename().string();
    if (d == "scenes") return FileKind::Scene;
    if (d == "prefabs" || d == "resources") return FileKind::Prefab;
    if (d == "assets") return FileKind::Asset;
    if (fs::equivalent(dir, ContentDir(), ec)) break;
  }
  return FileKind::Other;
}

// A directory is searched recursively for .json files, while a path that names a file is taken
// whatever its extension. If the search breaks off, the files found so far are kept and an issue
// is added.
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

std::map<std::string, SceneOpener>& Openers() {
  static std::map<std::string, SceneOpener> openers;
  return openers;
}

using BuildLists = std::map<std::string, std::vector<std::string>>;

// Every build list by name, "Main" first among equals; lists that do not read are left out (their own file
// reports why).
BuildLists ReadAllBuildLists() {
  BuildLists lists;
  std::vector<ContentIssue> ignored;
  lists[std::string(SceneManager::kMainBuildList)] = ReadBuildList(ignored);
  for (auto& [name, entries] : ReadOtherBuildLists(ignored)) {
    std::vector<std::string> names;
    // Only names are kept: openers refer to a scene by name or by position, and this vector
    // preserves both.
    for (const BuildListEntry& e : entries) names.push_back(e.name);
    lists[name] = std::move(names);
  }
  return lists;
}

// Walks the objects of one scene file, with `at` growing into the JSON path of the current spot,
// such as /objects/2/children/0/components/1. It holds references to the lists, list name and
// issues, which must outlive it.
struct OpenerCheck {
  const BuildLists& lists;
  const std::string& listName;
  std::string sceneDisplay;
  std::vector<ContentIssue>& issues;

  // Parts of the wrong shape are passed over without an issue, since this check is concerned only
  // with scene targets.
  void Object(const Json& object, const std::string& at) {
    if (!object.is_object()) return;
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) Component((*it)[i], at + "/components/" + std::to_string(i));
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
      for (size_t i = 0; i < it->size(); ++i) Object((*it)[i], at + "/children/" + std::to_string(i));
    }
  }

  void Component(const Json& component, const std::string& at) {
    if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) return;
    const std::string type = component["type"].get<std::string>();
    auto found = Openers().find(type);
    if (found == Openers().end()) return;
    const SceneOpener& opener = found->second;
    // A static empty object lets `fields` bind by reference in either case, and the lookups below
    // then find nothing.
    static const Json kNoFields = Json::object();
    const Json& fields =
        component.contains("fields") && component["fields"].is_object() ? component["fields"] : kNoFields;
    // A scene is assumed to open others from the list it is checked under, unless the component's
    // list field names another; an empty text in that field selects the main list.
    std::string target = listName;
    if (!opener.listField.empty() && fields.contains(opener.listField) && fields[opener.listField].is_string()) {
      target = fields[opener.listField].get<std::string>();
      if (target.empty()) target = SceneManager::kMainBuildList;
    }
    auto list = lists.find(target);
    if (list == lists.end()) {
      issues.push_back(
          {sceneDisplay, at, type + " switches to the build list \"" + target + "\", which does not exist"});
      // Without a list there is nothing to look the targets up in, so one issue stands for them
      // all.
      return;
    }
    // Targets fixed at registration are reported at the component, those read from the scene at
    // the field itself. An empty name or a negative index in a field is skipped as naming no
    // target.
    for (const std::string& name : opener.names) Name(type, name, list->second, target, at);
    for (int index : opener.indices) Index(type, index, list->second, target, at);
    for (const std::string& field : opener.nameFields) {
      if (fields.contains(field) && fields[field].is_string() && !fields[field].get<std::string>().empty()) {
        Name(type, fields[field].get<std::string>(), list->second, target, at + "/fields/" + field);
      }
    }
    for (const std::string& field : opener.indexFields) {
      if (fields.contains(field) && fields[field].is_number_integer() && fields[field].get<int64_t>() >= 0) {
        Index(type, static_cast<int>(fields[field].get<int64_t>()), list->second, target, at + "/fields/" + field);
      }
    }
  }

  void Name(const std::string& type, const std::string& name, const std::vector<std::string>& list,
            const std::string& target, const std::string& at) {
    if (std::find(list.begin(), list.end(), name) != list.end()) return;
    issues.push_back(
        {sceneDisplay, at,
         type + " opens the scene \"" + name + "\", which the build list \"" + target + "\" does not hold"});
  }

  void Index(const std::string& type, int index, const std::vector<std::string>& list, const std::string& target,
             const std::string& at) {
    // Indices count from zero: with 3 scenes, 2 passes and 3 is reported. The size is cast to int
    // to keep the comparison signed; otherwise a negative index would turn into a huge one.
    if (index < static_cast<int>(list.size())) return;
    issues.push_back({sceneDisplay, at,
                      type + " opens build index " + std::to_string(index) + ", past the end of the build list \"" +
                          target + "\" (" + std::to_string(list.size()) + " scenes)"});
  }
};

}  // namespace

// Registering the same component type again replaces its earlier opener.
void RegisterSceneOpener(std::string componentType, SceneOpener opener) {
  Openers()[std::move(componentType)] = std::move(opener);
}

// Checks the list file first and stops if it is bad, as its entries could not be relied on. A
// scene held by two lists is examined once under each, and may pass in one and fail in the other
// because its default target list differs.
std::vector<ContentIssue> CheckSceneOpeners(const std::string& listName, const fs::path& listFile) {
  std::vector<ContentIssue> issues;
  const std::string listDisplay = DisplayName(listFile);
  std::vector<BuildListEntry> entries = ReadBuildListFile(listFile, issues);
  if (!issues.empty()) return issues;
  const BuildLists lists = ReadAllBuildLists();
  for (size_t i = 0; i < entries.size(); ++i) {
    // {"name": "Loading", "file": "Vehicle/Loading"} is read from scenes/Vehicle/Loading.json,
    // while openers still have to call it "Loading".
    const std::string file = entries[i].file.empty() ? entries[i].name : entries[i].file;
    const fs::path path = ContentDir() / "scenes" / (file + ".json");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      issues.push_back({listDisplay, "/scenes/" + std::to_string(i), "no scene file scenes/" + file + ".json"});
      continue;
    }
    std::vector<ContentIssue> unread;  // a scene that does not read is reported as the scene's own issue
    std::optional<Json> scene = ReadJsonFile(path, unread);
    if (!scene || !scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array()) continue;
    OpenerCheck check{lists, listName, DisplayName(path), issues};
    const Json& objects = (*scene)["objects"];
    for (size_t k = 0; k < objects.size(); ++k) check.Object(objects[k], "/objects/" + std::to_string(k));
  }
  return issues;
}

void RegisterFileValidator(std::string suffix, FileValidator validator) {
  Validators().emplace_back(std::move(suffix), std::move(validator));
}

// The first switch handles the kinds whose checkers read the file themselves; the rest share one
// parse, and a file that does not parse ends with the reader's issues.
std::vector<ContentIssue> ValidateFile(const fs::path& file) {
  std::vector<ContentIssue> issues;
  std::string display = DisplayName(file);
  switch (KindOf(file)) {
    case FileKind::Asset: return CheckAssetFile(file);
    case FileKind::BuildList: {
      const bool main = file.filename() == "build.json";
      // The file name gives the list its name: builds/Vehicle.json is checked as "Vehicle".
      return CheckSceneOpeners(main ? std::string(SceneManager::kMainBuildList) : file.stem().string(), file);
    }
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
  // Every validator whose suffix matches runs, in order of registration, and adds to the same
  // issues. A file that none of them claims passes once it parses.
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
  // std::unique drops only neighbouring duplicates, so the sort must come first; it also makes the
  // report order independent of the directory walk. Paths are compared as spelled, so two
  // spellings of one file are checked twice.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  // Paths that could not be searched or found count as bad but not as checked, so a single
  // mistyped path ends in "0 content files checked, 1 bad".
  int bad = static_cast<int>(missing.size());
  for (const auto& issue : missing) out << issue.ToString() << "\n";
  // A file that is wrong everywhere (a hundred thousand unknown keys) is told in its first problems and a count.
  constexpr size_t kIssuesShown = 50;
  for (const auto& file : files) {
    auto issues = ValidateFile(file);
    if (issues.empty()) continue;
    // Counts files, not issues: one with 120 issues adds 1 here, prints the first 50 and then "and
    // 70 more problems".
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
