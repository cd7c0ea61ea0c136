// Sounds and mixers as content: a field of type std::shared_ptr<AudioClip> is written as the sound's name
// ("Doorbell" is content/sounds/Doorbell.wav, or content/sounds/Doorbell.ogg when there is no .wav: Ogg Vorbis
// keeps music and long clips small), a std::shared_ptr<AudioMixer> as the mixer's name
// ("GameMixer" is content/sounds/GameMixer.mixer.json), and a std::shared_ptr<AudioMixerGroup> as the mixer's
// name and the group's ("GameMixer/Music"). Groups come from the same mixer object that the mixer name gives,
// so a volume set on the mixer is heard by every source routed to its groups.
#include <filesystem>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Reflect.h"

namespace engine {

namespace {

// A mixer that scenes name stays for the whole run: a source's group ("GameMixer/Music") and a settings slider's
// mixer ("GameMixer") loaded at different times must be one mixer, or the slider would set a copy nobody hears.
std::shared_ptr<AudioMixer> SceneMixer(const std::string& file, std::string& error) {
  static std::map<std::string, std::shared_ptr<AudioMixer>> kept;
  std::error_code ec;
  const std::string key = std::filesystem::weakly_canonical(file, ec).string();
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  auto mixer = AudioMixer::Shared(key, error);
  if (mixer) kept[key] = mixer;
  return mixer;
}

std::shared_ptr<AudioMixerGroup> LoadGroup(const std::string& file, std::string& error) {
  // <sounds>/GameMixer/Music.group -> the group "Music" of <sounds>/GameMixer.mixer.json
  std::filesystem::path path(file);
  const std::string group = path.stem().string();
  const std::filesystem::path mixerFile = path.parent_path().string() + ".mixer.json";
  auto mixer = SceneMixer(mixerFile.string(), error);
  if (!mixer) return nullptr;
  auto found = mixer->FindGroup(group);
  if (!found) error = mixerFile.string() + ": no group named \"" + group + "\"";
  return found;
}

const content::AutoRegister kAudioAssets{[] {
  auto& registry = content::TypeRegistry::Global();
  registry.RegisterAssetLoader<AudioClip>("sounds", ".wav", [](const std::string& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      // The .ogg beside it, inside the same folder as the content loader checked.
      const std::filesystem::path ogg = std::filesystem::path(file).replace_extension(".ogg");
      const std::filesystem::path real = std::filesystem::weakly_canonical(ogg, ec);
      if (!ec && real.parent_path() == std::filesystem::path(file).parent_path() && std::filesystem::exists(real, ec)) {
        return AudioClip::LoadFile(real.string(), error);
      }
    }
    return AudioClip::LoadFile(file, error);
  });
  registry.RegisterAssetLoader<AudioMixer>("sounds", ".mixer.json", SceneMixer);
  registry.RegisterAssetLoader<AudioMixerGroup>("sounds", ".group", LoadGroup);
}};

}  // namespace

}  // namespace engine
