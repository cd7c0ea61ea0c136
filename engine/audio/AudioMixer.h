#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decibels of a linear level and back. The mixer's floor is -80 dB, which is silence: a level of 0 (whose
// logarithm is minus infinity) and anything quieter than the floor map to it, never to NaN or -inf.
inline constexpr float kMixerFloorDb = -80.0f;
float LinearToDecibels(float linear);
float DecibelsToLinear(float db);

class AudioMixer;

// One bus of a mixer. Its loudness is its own volume times that of every group above it.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}

  const std::string& name() const { return name_; }
  const AudioMixerGroup* parent() const { return parent_.get(); }
  float volumeDb() const { return volumeDb_; }
  void SetVolumeDb(float db);
  // The linear gain applied to sources routed here, parents included.
  float gain() const;

 private:
  std::string name_;
  std::shared_ptr<AudioMixerGroup> parent_;
  float volumeDb_ = 0;
};

// A tree of groups with named parameters exposed to code. Each exposed parameter drives one group's volume
// in decibels. Mixers are content: see content/sounds/GameMixer.mixer.json.
class AudioMixer {
 public:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}

  // The standard game mixer: "Master" with "Music" and "Sound" under it, each exposed under its own name.
  static std::shared_ptr<AudioMixer> CreateDefault(std::string name = "GameMixer");
  // Builds a mixer from its JSON text; null and `error` when the text is not a valid mixer.
  static std::shared_ptr<AudioMixer> FromJson(std::string name, std::string_view json, std::string& error);
  static std::shared_ptr<AudioMixer> Load(const std::string& path, std::string& error);
  // The one mixer of a file while anything holds it: scenes naming a mixer and sources naming its groups all
  // reach the same object. Once nothing holds it, the next call reads the file afresh.
  static std::shared_ptr<AudioMixer> Shared(const std::string& path, std::string& error);

  const std::string& name() const { return name_; }

  // Adds a group under `parent` (empty: a root). Returns the existing group when the name is taken.
  std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::string& parent = "");
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  // Groups whose name or path ("Master/Music") matches, as the editor lists them.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Exposes `parameter` as the volume of `group`. False when there is no such group.
  bool Expose(const std::string& parameter, const std::string& group);
  // Sets an exposed parameter in decibels (values below the floor are held at the floor; NaN counts as the
  // floor). False, and nothing changes, when no parameter has that name.
  bool SetFloat(std::string_view parameter, float db);
  bool GetFloat(std::string_view parameter, float& db) const;
  // Returns an exposed parameter to its authored value.
  bool ClearFloat(std::string_view parameter);

 private:
  struct Exposed {
    std::string parameter;
    std::shared_ptr<AudioMixerGroup> group;
    float authoredDb = 0;
  };
  const Exposed* FindExposed(std::string_view parameter) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

}  // namespace engine
