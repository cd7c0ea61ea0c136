/*
 * Builds a tree of volume groups, from JSON or in code, and works out the gain each group applies.
 * Load reads a file and hands its text to FromJson, while Shared puts a cache in front of Load so
 * that users of one file get one mixer. Exposed parameters hold pointers to the same group objects
 * that sources use, so SetFloat shows in the next gain() call. Groups must exist, with their
 * volumes set, before they are exposed.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

namespace engine {

float LinearToDecibels(float linear) {
  if (!(linear > 0)) return kMixerFloorDb;  // 0, negatives and NaN are silence
  float db = 20.0f * std::log10(linear);
  return db < kMixerFloorDb ? kMixerFloorDb : db;
}

// For example, -20 dB gives 0.1 and 0 dB gives 1; positive values amplify.
float DecibelsToLinear(float db) {
  if (!(db > kMixerFloorDb)) return 0.0f;  // the floor (and NaN) is silence, not 0.0001
  return std::pow(10.0f, db / 20.0f);
}

void AudioMixerGroup::SetVolumeDb(float db) { volumeDb_ = (db > kMixerFloorDb) ? db : kMixerFloorDb; }

// Recomputed up the parent chain on each call, so a change to a parent needs no notification. With
// Master at -20 dB and Music at -6 dB, Music's gain is about 0.1 * 0.5 = 0.05. One silent group
// silences everything below it.
float AudioMixerGroup::gain() const {
  float g = DecibelsToLinear(volumeDb_);
  return parent_ ? g * parent_->gain() : g;
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault(std::string name) {
  auto mixer = std::make_shared<AudioMixer>(std::move(name));
  mixer->AddGroup("Master");
  mixer->AddGroup("Music", "Master");
  mixer->AddGroup("Sound", "Master");
  mixer->Expose("Master", "Master");
  mixer->Expose("Music", "Music");
  mixer->Expose("Sound", "Sound");
  return mixer;
}

// For a name already taken, the parent argument is ignored. An unknown parent makes the group a
// root, so add parents first. A group's parent is fixed when it is constructed, which keeps the
// tree free of cycles and lets the walks up it end.
std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
  if (auto existing = FindGroup(name)) return existing;
  auto group = std::make_shared<AudioMixerGroup>(name, parent.empty() ? nullptr : FindGroup(parent));
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_) {
    if (g->name() == name) return g;
  }
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (const auto& g : groups_) {
    std::string path = g->name();
    for (const AudioMixerGroup* p = g->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    // The last test matches any part of the path, so "Master" also finds "Master/Music" and
    // "Master/Sound".
    if (g->name() == subPath || path == subPath || path.find(subPath) != std::string::npos) out.push_back(g);
  }
  return out;
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
  auto g = FindGroup(group);
  if (!g) return false;
  for (auto& e : exposed_) {
    if (e.parameter == parameter) {
      e.group = g;
      // The group's volume at this moment becomes the value ClearFloat restores. Exposing a
      // parameter again points it at the new group and takes a fresh value.
      e.authoredDb = g->volumeDb();
      return true;
    }
  }
  exposed_.push_back({parameter, g, g->volumeDb()});
  return true;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view parameter) const {
  for (const auto& e : exposed_) {
    if (e.parameter == parameter) return &e;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  // The volume belongs to the group, not the parameter, so two parameters exposing one group
  // overwrite each other's setting.
  e->group->SetVolumeDb(db);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  // db is written only on success; for an unknown name the caller's value stays.
  db = e->group->volumeDb();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  // If a group was exposed at -6 dB and later set to -20 dB, this returns it to -6 dB.
  e->group->SetVolumeDb(e->authoredDb);
  return true;
}

// {"groups": [{"name": "Master", "volume": 0}, {"name": "Music", "parent": "Master"}],
//  "exposed": {"Music": "Music"}}   (parameter name -> group whose volume it drives)
std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string name, std::string_view json, std::string& error) {
  // The false turns off parse exceptions; malformed text yields a discarded value, which the next
  // check reports.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  auto mixer = std::make_shared<AudioMixer>(std::move(name));
  const auto groups = doc.find("groups");
  if (groups == doc.end() || !groups->is_array() || groups->empty()) {
    error = "/groups: expected a non-empty array of groups";
    return nullptr;
  }
  for (size_t i = 0; i < groups->size(); ++i) {
    const auto& g = (*groups)[i];
    const std::string where = "/groups/" + std::to_string(i);
    if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
      error = where + ": expected an object with a string \"name\"";
      return nullptr;
    }
    std::string parent = g.value("parent", std::string());
    // Only groups already added are found, so a parent must come before its children in the array.
    if (!parent.empty() && !mixer->FindGroup(parent)) {
      error = where + "/parent: no earlier group named \"" + parent + "\"";
      return nullptr;
    }
    // This must come before AddGroup, which would return the existing group and let this entry's
    // volume overwrite the first one's.
    if (mixer->FindGroup(g["name"].get<std::string>())) {
      error = where + "/name: a group of that name already exists";
      return nullptr;
    }
    auto group = mixer->AddGroup(g["name"].get<std::string>(), parent);
    // A group without a volume stays at 0 dB, which is a gain of 1.
    if (g.contains("volume")) {
      if (!g["volume"].is_number()) {
        error = where + "/volume: expected decibels as a number";
        return nullptr;
      }
      group->SetVolumeDb(g["volume"].get<float>());
    }
  }
  // Handled after the loop over groups so that Expose finds them and records their volumes from
  // the file. The section may be absent.
  if (auto exposed = doc.find("exposed"); exposed != doc.end()) {
    if (!exposed->is_object()) {
      error = "/exposed: expected an object of parameter names to group names";
      return nullptr;
    }
    for (const auto& [parameter, group] : exposed->items()) {
      if (!group.is_string() || !mixer->Expose(parameter, group.get<std::string>())) {
        error = "/exposed/" + parameter + ": expected the name of a group";
        return nullptr;
      }
    }
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // Cuts at the first dot, not the last, so that "GameMixer.mixer.json" becomes "GameMixer".
  if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  auto mixer = FromJson(name, text.str(), error);
  if (!mixer) error = path + ": " + error;
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Shared(const std::string& path, std::string& error) {
  static std::unordered_map<std::string, std::weak_ptr<AudioMixer>> cache;
  // The canonical path makes different spellings of one file share an entry.
  const std::string key = std::filesystem::weakly_canonical(path).string();
  if (auto live = cache[key].lock()) return live;
  auto mixer = Load(path, error);
  // The cache holds a weak pointer, so it does not keep the mixer alive. A failed load is not
  // stored, and the next call tries the file again.
  if (mixer) cache[key] = mixer;
  return mixer;
}

}  // namespace engine
