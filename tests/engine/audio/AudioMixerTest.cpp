/*
 * Checks the decibel conversions and the mixer's group tree. Exposed parameters are set by name
 * and drive a group's level, and a group's gain is its own multiplied by its parents'. Malformed
 * JSON must yield no mixer and an error that points to the offending place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

TEST(Decibels, LinearLevelsMapToDecibelsWithSilenceAtTheFloor) {
  struct Case {
    float linear;
    float db;
  };
  // Follows 20 * log10(linear): 0.5 gives -6.0206 and 0.0001 just reaches -80. Zero, negative,
  // smaller and NaN levels are held there.
  const Case cases[] = {
      {1.0f, 0.0f},   {0.5f, -6.0206f}, {0.1f, -20.0f},  {0.0001f, -80.0f},
      {0.0f, -80.0f}, {-1.0f, -80.0f},  {1e-9f, -80.0f}, {std::numeric_limits<float>::quiet_NaN(), -80.0f}};
  for (const Case& c : cases) {
    float db = LinearToDecibels(c.linear);
    EXPECT_FALSE(std::isnan(db)) << c.linear;
    EXPECT_NEAR(db, c.db, 1e-3) << c.linear;
  }
  EXPECT_FLOAT_EQ(DecibelsToLinear(0), 1.0f);
  EXPECT_NEAR(DecibelsToLinear(-6.0206f), 0.5f, 1e-4);
  // Not the mirror of the other direction: the formula would give 0.0001 at -80 dB, but the floor
  // maps to exactly 0.
  EXPECT_EQ(DecibelsToLinear(kMixerFloorDb), 0.0f) << "the floor is silence, not a faint sound";
  EXPECT_EQ(DecibelsToLinear(-std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(AudioMixer, ExposedParametersDriveTheirGroupsAndParentsMultiply) {
  auto mixer = AudioMixer::CreateDefault();
  auto music = mixer->FindGroup("Music");
  ASSERT_TRUE(music);
  EXPECT_FLOAT_EQ(music->gain(), 1.0f);

  EXPECT_TRUE(mixer->SetFloat("Music", -6.0206f));
  EXPECT_NEAR(music->gain(), 0.5f, 1e-4);
  EXPECT_TRUE(mixer->SetFloat("Master", -6.0206f));
  // Music at 0.5 under Master at 0.5 gives 0.25, while Sound, lowered through Master alone, gives
  // 0.5.
  EXPECT_NEAR(music->gain(), 0.25f, 1e-4);
  EXPECT_NEAR(mixer->FindGroup("Sound")->gain(), 0.5f, 1e-4);

  // -inf (20 * log10(0)) and NaN are held at the floor.
  EXPECT_TRUE(mixer->SetFloat("Music", -std::numeric_limits<float>::infinity()));
  float db = 0;
  EXPECT_TRUE(mixer->GetFloat("Music", db));
  EXPECT_EQ(db, kMixerFloorDb);
  EXPECT_EQ(music->gain(), 0.0f);
  EXPECT_TRUE(mixer->SetFloat("Music", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(mixer->GetFloat("Music", db));
  EXPECT_EQ(db, kMixerFloorDb);

  // Drops the value that was set, and the parameter reads 0 dB again.
  EXPECT_TRUE(mixer->ClearFloat("Music"));
  EXPECT_TRUE(mixer->GetFloat("Music", db));
  EXPECT_EQ(db, 0.0f);

  // A name that is not exposed returns false, unlike the out-of-range values above, which are
  // clamped and accepted.
  EXPECT_FALSE(mixer->SetFloat("Voices", 0));
  EXPECT_FALSE(mixer->GetFloat("Voices", db));
}

TEST(AudioMixer, ReadsItsGroupsAndParametersFromJson) {
  std::string error;
  auto mixer = AudioMixer::FromJson("M", R"({
    "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -10}],
    "exposed": {"MusicVol": "Music"}})",
                                    error);
  ASSERT_TRUE(mixer) << error;
  float db = 0;
  EXPECT_TRUE(mixer->GetFloat("MusicVol", db));
  // Nothing has been set, so the value read is the volume the file gives the group.
  EXPECT_FLOAT_EQ(db, -10);
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music").size(), 1u);
  EXPECT_EQ(mixer->FindGroup("Music")->parent()->name(), "Master");
}

TEST(AudioMixer, ABadFileSaysWhereAndWhatWasExpected) {
  struct Bad {
    const char* json;
    // Text the message must contain: mostly the path to the bad value, with array positions
    // counted from 0.
    const char* where;
  };
  const Bad cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{}", "/groups"},
      {R"({"groups": [{"nom": "x"}]})", "/groups/0"},
      {R"({"groups": [{"name": "A", "parent": "B"}]})", "/groups/0/parent"},
      {R"({"groups": [{"name": "A", "volume": "loud"}]})", "/groups/0/volume"},
      {R"({"groups": [{"name": "A"}], "exposed": {"P": "Nope"}})", "/exposed/P"},
  };
  for (const Bad& b : cases) {
    std::string error;
    EXPECT_FALSE(AudioMixer::FromJson("M", b.json, error)) << b.json;
    EXPECT_NE(error.find(b.where), std::string::npos) << b.json << " -> " << error;
  }
}

}  // namespace
