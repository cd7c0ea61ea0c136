/*
 * Loads the game's own sound content and checks that it can be used: clips parse, last a plausible
 * time and are audible, the mixer exposes its parameters, and the type registry's loaders resolve
 * the names scenes use. Paths are built from SNEAK_CONTENT_DIR, so the tests need that folder on
 * disk.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Reflect.h"

namespace {

// Every sound the game names must exist, parse, and be something a player can hear.
TEST(SoundContent, EveryGameSoundLoadsWithAPlausibleLength) {
  struct Sound {
    const char* name;
    float minSeconds;
    float maxSeconds;
  };
  const Sound sounds[] = {
      {"Background", 8, 25},       {"MenuMusic", 8, 25},          {"buttonClick", 0.02f, 0.5f},
      {"Doorbell", 0.5f, 3},       {"Vibrate", 0.2f, 2},          {"Spray", 0.5f, 4},
      {"Footstep1", 0.05f, 0.6f},  {"Footstep2", 0.05f, 0.6f},    {"Footstep3", 0.05f, 0.6f},
      {"MotherComeHere", 0.5f, 5}, {"ComingPleaseWait", 0.5f, 5}, {"FatherYell", 0.3f, 4},
      {"MotherYell", 0.3f, 4},     {"RocketFire", 0.2f, 3},
  };
  for (const Sound& s : sounds) {
    std::string error;
    // Asks for the .wav by its full path, so an .ogg of the same name does not satisfy the check.
    auto clip = engine::AudioClip::LoadWav(std::string(SNEAK_CONTENT_DIR "/sounds/") + s.name + ".wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_GE(clip->length(), s.minSeconds) << s.name;
    EXPECT_LE(clip->length(), s.maxSeconds) << s.name;
    float peak = 0;
    // Takes the loudest sample of either sign, so one audible moment is enough to pass.
    for (float v : clip->data()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05f) << s.name << " is silent";
  }
}

TEST(SoundContent, TheGameMixerExposesMusicAndSound) {
  std::string error;
  auto mixer = engine::AudioMixer::Load(SNEAK_CONTENT_DIR "/sounds/GameMixer.mixer.json", error);
  ASSERT_TRUE(mixer) << error;
  float db = 1;
  // The return values are what counts; the levels themselves are left open.
  EXPECT_TRUE(mixer->GetFloat("Music", db));
  EXPECT_TRUE(mixer->GetFloat("Sound", db));
}

}  // namespace

namespace {

// Scenes name sounds, mixers and mixer groups; a group named in a scene must be the group of the very mixer
// the scene's volume sliders drive, or moving a slider would change nothing a player hears.
TEST(SoundContent, ScenesReachClipsMixersAndTheMixersOwnGroups) {
  auto& registry = engine::content::TypeRegistry::Global();
  const auto* clips = registry.FindAssetLoader(typeid(engine::AudioClip));
  const auto* mixers = registry.FindAssetLoader(typeid(engine::AudioMixer));
  const auto* groups = registry.FindAssetLoader(typeid(engine::AudioMixerGroup));
  ASSERT_TRUE(clips && mixers && groups);
  std::string error;
  // The static casts here hold because each loader was looked up by the type its result is cast
  // to.
  auto bell = std::static_pointer_cast<engine::AudioClip>(clips->load(SNEAK_CONTENT_DIR "/sounds/Doorbell.wav", error));
  ASSERT_TRUE(bell) << error;
  auto mixer = std::static_pointer_cast<engine::AudioMixer>(
      mixers->load(SNEAK_CONTENT_DIR "/sounds/GameMixer.mixer.json", error));
  ASSERT_TRUE(mixer) << error;
  // The path names the mixer as a folder and the group as the file's stem.
  auto music = std::static_pointer_cast<engine::AudioMixerGroup>(
      groups->load(SNEAK_CONTENT_DIR "/sounds/GameMixer/Music.group", error));
  // Compares identity, not just the name: the group loader must reach the same mixer instance that
  // the mixer loader returned, since a group of a second copy would not follow its levels.
  EXPECT_EQ(music, mixer->FindGroup("Music"));
  EXPECT_FALSE(groups->load(SNEAK_CONTENT_DIR "/sounds/GameMixer/Voices.group", error));
  EXPECT_NE(error.find("Voices"), std::string::npos);

  const auto* source = registry.Find("AudioSource");
  ASSERT_TRUE(source);
  // Field names as scenes spell them, so renaming one in the registration fails here.
  for (const char* field : {"clip", "volume", "loop", "playOnAwake", "outputAudioMixerGroup"}) {
    EXPECT_TRUE(source->FindField(field)) << field;
  }
  EXPECT_TRUE(registry.Find("Footsteps"));
}

}  // namespace
