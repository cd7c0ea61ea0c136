/*
 * Tests two separate classes whose names differ only in the case of the first letter:
 * SoundManager, which plays sounds by id, and soundManager, which plays effects and ducks the
 * music under them. Each has a fixture that runs on a silent backend and builds its manager on an
 * inactive object, activating it once the fields are filled in. Both classes keep a static
 * instance, which is reset before each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Prefs.h"
#include "game/audio/SoundManager.h"
#include "game/audio/soundManager.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

struct HouseSounds : ::testing::Test {
  void SetUp() override {
    // The static instance outlives the world of a single test, so it is cleared before a new
    // manager is made.
    SoundManager::instance.Reset();
    w->GetSystem<AudioSystem>().UseSilentBackend();
    auto data = std::make_shared<SoundData>();
    data->sounds.push_back({"Background", SoundName::Background, AudioClip::Silence("bg", 10), true});
    data->sounds.push_back({"Doorbell", SoundName::Doorbell, AudioClip::Silence("bell", 1.5), false});
    SceneObject& holder = w->CreateObject("SoundManager");
    holder.SetActive(false);
    manager = &holder.AddComponent<SoundManager>();
    manager->data = data;
    SceneObject& bg = holder.CreateChild("BG");
    manager->BG = &bg.AddComponent<AudioSource>();
    // Has to be stored before the holder is activated, because the background music takes its
    // starting volume from it.
    Prefs::SetFloat("MusicLevel", 0.7f);
    holder.SetActive(true);
    w.Step();
  }
  // Leaves out the BG child, which the fixture always creates; without that child the unsigned
  // subtraction would wrap around.
  size_t SoundChildren() const { return manager->gameObject().children().size() - 1; }
  TestWorld w;
  SoundManager* manager = nullptr;
};

TEST_F(HouseSounds, BackgroundStartsAtTheStoredMusicLevel) {
  EXPECT_TRUE(manager->BG->isPlaying());
  EXPECT_TRUE(manager->BG->loop);
  EXPECT_FLOAT_EQ(manager->BG->volume, 0.7f);
  manager->SetMusicLevel(0.25f);
  EXPECT_FLOAT_EQ(manager->BG->volume, 0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicLevel"), 0.25f);
}

// The doorbell clip lasts 1.5 s. The 3 s at time scale 0 do not count towards it; after 1.4 s of
// game time the object is still there, and after 1.6 s it is gone.
TEST_F(HouseSounds, OneShotObjectGoesAfterItsClipInGameTime) {
  manager->PlaySound(SoundName::Doorbell, nullptr);
  ASSERT_EQ(SoundChildren(), 1u);
  w->time().SetTimeScale(0);  // a paused game keeps it
  w.RunFor(3);
  EXPECT_EQ(SoundChildren(), 1u);
  w->time().SetTimeScale(1);
  w.RunFor(1.4);
  EXPECT_EQ(SoundChildren(), 1u);
  w.RunFor(0.2);
  EXPECT_EQ(SoundChildren(), 0u);
}

// With a target the sound plays from a source on that object; with null it gets a new child of the
// manager, which is why the second volume is read from the last child.
TEST_F(HouseSounds, SoundLevelAppliesToTheNextSoundOnly) {
  SceneObject& target = w->CreateObject("Target");
  manager->PlaySound(SoundName::Background, &target);  // looping, on a given object
  auto* source = target.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  manager->SetSoundLevel(0.5f);
  EXPECT_FLOAT_EQ(source->volume, 1.0f);
  manager->PlaySound(SoundName::Doorbell, nullptr);
  EXPECT_FLOAT_EQ(manager->gameObject().children().back()->GetComponent<AudioSource>()->volume, 0.5f);
}

// The fixture's data has entries for Background and Doorbell only, so Vibrate finds nothing to
// play.
TEST_F(HouseSounds, AnIdWithoutASoundLeavesNoObjectBehind) {
  manager->PlaySound(SoundName::Vibrate, nullptr);
  w.StepFrames(2);
  EXPECT_EQ(SoundChildren(), 0u);
}

struct MenuSounds : ::testing::Test {
  void SetUp() override {
    soundManager::instance.Reset();
    w->GetSystem<AudioSystem>().UseSilentBackend();
    SceneObject& holder = w->CreateObject("soundManager");
    holder.SetActive(false);
    menu = &holder.AddComponent<soundManager>();
    menu->musicSource = &holder.CreateChild("Music").AddComponent<AudioSource>();
    menu->musicVolumeLowIntensity = 0.2f;
    holder.SetActive(true);
    w.Step();
  }
  TestWorld w;
  soundManager* menu = nullptr;
};

// Effects take the sources in turn and effectSourceNumber is the index of the next one. Five calls
// use 0 to 4, the sixth wraps to 0 and leaves the number at 1. The count of one shows that the
// first clip was stopped, not mixed with the sixth.
TEST_F(MenuSounds, SixthEffectCutsTheFirstSource) {
  auto clip = AudioClip::Silence("click", 2);
  for (int i = 0; i < 5; ++i) menu->playEffectSound(clip, 1);
  EXPECT_TRUE(menu->effectSources[0]->isPlaying());
  EXPECT_EQ(menu->effectSources[0]->gameObject().name(), "EffectSource_00");
  menu->playEffectSound(clip, 1);
  EXPECT_EQ(menu->effectSources[0]->oneShotCount(), 1u);  // stopped, then the sixth started on it
  EXPECT_EQ(menu->effectSourceNumber, 1);
}

// Both sets share a name and each takes a source of its own, so the number goes from 0 to 2. An
// unknown name is only logged.
TEST_F(MenuSounds, EveryMatchingEffectSetPlaysOneClip) {
  menu->effectClips.push_back({"buttonClick", {AudioClip::Silence("a", 1)}, 1});
  menu->effectClips.push_back({"buttonClick", {AudioClip::Silence("b", 1)}, 0.5f});
  menu->playEffectSound("buttonClick");
  EXPECT_EQ(menu->effectSourceNumber, 2);
  menu->playEffectSound("nothing");
  EXPECT_TRUE(w.log().Contains("no sfx found with name: nothing"));
}

// The volume moves over several frames, so the test checks it after 20 frames and again once the
// 0.5 s effect is over.
TEST_F(MenuSounds, MusicDucksWhileAnEffectPlaysAndRisesAfter) {
  menu->playMusicSound(AudioClip::Silence("music", 30), 0.8f);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 0.8f);
  menu->playEffectSound(AudioClip::Silence("fx", 0.5), 1);
  w.StepFrames(20);
  EXPECT_LE(menu->musicSource->volume, 0.2f + 1e-4f);
  w.RunFor(1);
  EXPECT_GE(menu->musicSource->volume, 0.8f - 1e-4f);
}

TEST_F(MenuSounds, NoDuckingWhenTheStoredMusicVolumeIsLow) {
  Prefs::SetFloat("MusicVolume", 0.03f);
  menu->playMusicSound(AudioClip::Silence("music", 30), 1);
  const float before = menu->musicSource->volume;
  menu->playEffectSound(AudioClip::Silence("fx", 0.5), 1);
  w.StepFrames(30);
  EXPECT_FLOAT_EQ(menu->musicSource->volume, before);
}

// The source gets the slider value times the clip's factor, 0.5 * 0.8 = 0.4, while the slider
// value alone, 0.5, is stored.
TEST_F(MenuSounds, MusicSliderAppliesAtOnceWithTheClipsFactor) {
  menu->playMusicSound(AudioClip::Silence("music", 30), 0.8f);
  SceneObject& s = w->CreateObject("MusicSlider");
  auto& slider = s.AddComponent<ui::Slider>();
  slider.SetValue(0.5f);
  menu->musicSlider = &slider;
  menu->OnMusicVolumeChange();
  EXPECT_FLOAT_EQ(menu->musicSource->volume, 0.4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.5f);
}

}  // namespace
