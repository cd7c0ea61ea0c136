// The music and sound sliders of the settings and the mixer groups they drive.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/content/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/audio/Mixer.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;

// Follows a level between 0 and 1 through the stored preferences, the slider and the mixer group's
// decibels. Start builds the component and runs one frame, so stored levels must be set before it.
// Both groups live in one mixer and are told apart by parameter name.
struct MixerTest : ::testing::Test {
  Mixer& Start(bool withSliders = true) {
    SceneObject& o = w->CreateObject("Settings");
    auto& m = o.AddComponent<Mixer>();
    m.MixerMusic = mixer;
    m.MixerSound = mixer;
    if (withSliders) {
      m.Music = &o.CreateChild("Music").AddComponent<ui::Slider>();
      m.Sound = &o.CreateChild("Sound").AddComponent<ui::Slider>();
      // Attached before the first step, so start-up changes may be counted too; tests compare
      // against a count taken afterwards.
      m.Music->onValueChanged.AddListener([this](float) { ++musicChanges; });
    }
    w.Step();
    return m;
  }
  float Db(const char* parameter) {
    // An unlikely starting value, so a failed read is not mistaken for 0 dB.
    float db = 123;
    EXPECT_TRUE(mixer->GetFloat(parameter, db));
    return db;
  }
  sneak::test::TestWorld w;
  std::shared_ptr<AudioMixer> mixer = AudioMixer::CreateDefault();
  int musicChanges = 0;
};

TEST_F(MixerTest, WithNothingStoredBothGroupsStartAtZeroDecibelsAndOneIsStored) {
  Mixer& m = Start();
  EXPECT_FLOAT_EQ(Db("Music"), 0);
  EXPECT_FLOAT_EQ(Db("Sound"), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Music", -1), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", -1), 1);
  EXPECT_FLOAT_EQ(m.Music->value(), 1);
}

TEST_F(MixerTest, StoredLevelsComeBackAsDecibelsAndOnTheSliders) {
  Prefs::SetFloat("Music", 0.1f);
  Prefs::SetFloat("Sound", 0.01f);
  Mixer& m = Start();
  // 20 * log10(0.1) is -20, and 0.01 gives -40: each factor of ten costs 20 dB.
  EXPECT_NEAR(Db("Music"), -20, 1e-3f);
  EXPECT_NEAR(Db("Sound"), -40, 1e-3f);
  EXPECT_FLOAT_EQ(m.Music->value(), 0.1f);
  EXPECT_FLOAT_EQ(m.Sound->value(), 0.01f);
}

TEST_F(MixerTest, MovingASliderSetsItsGroupAndStoresTheLevel) {
  Mixer& m = Start();
  const int before = musicChanges;
  m.Music->SetValue(0.5f);
  EXPECT_NEAR(Db("Music"), 20 * std::log10(0.5f), 1e-3f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Music"), 0.5f);
  EXPECT_FLOAT_EQ(Db("Sound"), 0) << "the other group keeps its level";
  EXPECT_EQ(musicChanges, before + 1) << "one change, no echo back from the mixer";
}

// A slider at 0 is silence: the mixer's floor, never minus infinity or NaN.
TEST_F(MixerTest, ASliderAtZeroIsSilenceNotANumberThatIsNone) {
  Mixer& m = Start();
  m.Sound->SetValue(0);
  EXPECT_FLOAT_EQ(Db("Sound"), kMixerFloorDb);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound", -1), 0);
  EXPECT_LT(mixer->FindGroup("Sound")->gain(), 1e-3f);
  // log10(0) is minus infinity, and minus infinity times 0 would be NaN, so the zero level needs
  // handling before the multiplication.
  m.multiplyer = 0;  // even a mixer set up without its decibels per decade stays a number
  m.Musice(0);
  EXPECT_FALSE(std::isnan(Db("Music")));
}

TEST_F(MixerTest, WithoutSlidersTheLevelsStillApply) {
  Prefs::SetFloat("Music", 0.1f);
  // Both slider fields stay unset here, so start-up has to apply the levels without them.
  Start(false);
  EXPECT_NEAR(Db("Music"), -20, 1e-3f);
}

}  // namespace
