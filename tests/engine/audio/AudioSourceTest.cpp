/*
 * Plays AudioSource components in a test world and checks their clocks, pausing, one-shots,
 * activation and what ends up in the mix. A default world step advances 1/60 s, or 735 frames at
 * 44100 Hz, so play times are counted in steps: 30 steps are half a second. Silent clips serve
 * where timing alone matters, while the mix test installs a backend that keeps the submitted
 * samples. Lookup by name and the SDL device backend are covered too.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

// Hears what the mixer produced, frame by frame.
class CaptureBackend final : public AudioBackend {
 public:
  explicit CaptureBackend(std::vector<float>& sink) : sink_(sink) {}
  const char* name() const override { return "capture"; }
  bool wantsSamples() const override { return true; }
  // count is in stereo frames, hence twice as many floats. assign replaces the contents, so the
  // sink holds the latest block alone.
  void Submit(const float* frames, size_t count) override { sink_.assign(frames, frames + 2 * count); }

 private:
  std::vector<float>& sink_;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
    auto& source = tw->CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    return source;
  }
  AudioSystem& audio() { return tw->GetSystem<AudioSystem>(); }

  TestWorld tw;
  std::shared_ptr<AudioClip> second = AudioClip::Silence("second", 1.0);
};

TEST_F(AudioSourceTest, AOneSecondClipEndsAfterOneSecondOfFrames) {
  AudioSource& s = MakeSource(second);
  s.Play();
  // Steps 1 to 59 leave it playing; the 60th reaches the clip's end, which stops it and sets the
  // time back to 0.
  for (int frame = 1; frame < 60; ++frame) {
    tw.Step();
    ASSERT_TRUE(s.isPlaying()) << "frame " << frame;
    EXPECT_NEAR(s.time(), frame / 60.0, 1e-4);
  }
  tw.Step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeCountsRealFramesSoAPausedGameKeepsItsMusic) {
  AudioSource& s = MakeSource(second);
  s.Play();
  // Audio must ignore the scale: 30 steps still advance 0.5 s.
  tw->time().SetTimeScale(0.0001f);
  tw.StepFrames(30);
  EXPECT_NEAR(s.time(), 0.5, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseGoesOn) {
  AudioSource& s = MakeSource(second);
  s.Play();
  tw.StepFrames(30);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  tw.StepFrames(120);
  EXPECT_NEAR(s.time(), 0.5, 1e-4);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  // Half the clip is left, 30 steps, so it still plays after 29 and ends on the next.
  tw.StepFrames(29);
  EXPECT_TRUE(s.isPlaying());
  tw.StepFrames(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ALoopWrapsAndKeepsPlaying) {
  AudioSource& s = MakeSource(second, true);
  s.Play();
  // 1.5 s into a one-second loop leaves the time at 0.5 s.
  tw.StepFrames(90);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5, 1e-3);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource& s = MakeSource(nullptr);
  auto half = AudioClip::Silence("half", 0.5);
  s.PlayOneShot(second);
  tw.StepFrames(15);
  s.PlayOneShot(half, 0.5f);
  EXPECT_EQ(s.oneShotCount(), 2u);
  EXPECT_EQ(s.time(), 0.0f) << "one-shots do not move the main voice";
  tw.StepFrames(30);  // the half-second one-shot is over at 0.75 s
  EXPECT_EQ(s.oneShotCount(), 1u);
  EXPECT_TRUE(s.isPlaying());
  // The first one-shot began at step 0 and ends at step 60, now reached.
  tw.StepFrames(15);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), 0u);

  // Stop ends one-shots too; Play leaves them going.
  s.PlayOneShot(second);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ListenerAndApplicationPauseHoldEverySourceExceptThoseThatIgnoreIt) {
  AudioSource& music = MakeSource(second);
  AudioSource& click = MakeSource(second);
  click.ignoreListenerPause = true;
  music.Play();
  click.Play();
  // A static call that no single source owns, so it has to be set back to false below or it could
  // carry over into later tests.
  AudioListener::SetPause(true);
  tw.StepFrames(30);
  EXPECT_EQ(music.time(), 0.0f);
  EXPECT_NEAR(click.time(), 0.5, 1e-4);
  AudioListener::SetPause(false);

  tw->SetApplicationPaused(true);
  tw.StepFrames(30);
  EXPECT_NEAR(click.time(), 0.5, 1e-4) << "in the background nothing plays";
  tw->SetApplicationPaused(false);
  tw.StepFrames(6);
  // Held by both pauses in turn, music starts from 0 here: 6 steps give 0.1 s.
  EXPECT_NEAR(music.time(), 0.1, 1e-4);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
  SceneObject& o = tw->CreateObject("Radio");
  o.SetActive(false);
  auto& s = o.AddComponent<AudioSource>();
  // Set while the object is inactive, since activation is what starts playback.
  s.clip = second;
  EXPECT_FALSE(s.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  tw.StepFrames(6);
  o.SetActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(audio().sources().empty());

  s.playOnAwake = false;
  o.SetActive(true);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, TheMixHearsVolumeMuteAndTheMixerGroup) {
  std::vector<float> heard;
  audio().SetBackend(std::make_unique<CaptureBackend>(heard));
  // A constant level of 0.8 makes the mixed samples predictable: times volume 0.5 it gives 0.4,
  // and the group at -6.0206 dB halves that to 0.2.
  auto dc = std::make_shared<AudioClip>("dc", std::vector<float>(2 * AudioClip::kSampleRate, 0.8f));
  auto mixer = AudioMixer::CreateDefault();
  AudioSource& s = MakeSource(dc, true);
  s.outputAudioMixerGroup = mixer->FindGroup("Music");
  s.volume = 0.5f;
  s.Play();

  struct Case {
    float musicDb;
    bool mute;
    float expected;
  };
  const Case cases[] = {{0, false, 0.4f}, {-6.0206f, false, 0.2f}, {kMixerFloorDb, false, 0.0f}, {0, true, 0.0f}};
  for (const Case& c : cases) {
    mixer->SetFloat("Music", c.musicDb);
    s.mute = c.mute;
    tw.Step();
    ASSERT_EQ(heard.size(), 2u * 735);
    EXPECT_NEAR(heard[0], c.expected, 1e-4) << c.musicDb << " dB, mute " << c.mute;
    // The last sample is checked as well as the first, so a level applied to part of the block
    // fails.
    EXPECT_NEAR(heard[heard.size() - 1], c.expected, 1e-4);
  }

  // Two loud sources clip at full scale instead of wrapping around.
  mixer->SetFloat("Music", 0);
  s.volume = 1;
  s.mute = false;
  AudioSource& other = MakeSource(dc, true);
  other.Play();
  // s alone gives 0.8 at full volume, so the second source carries the sum past 1.0, where it is
  // held.
  tw.Step();
  EXPECT_FLOAT_EQ(heard[0], 1.0f);
}

TEST_F(AudioSourceTest, PitchChangesHowFastTheClipRuns) {
  AudioSource& s = MakeSource(second);
  s.pitch = 2;
  s.Play();
  // At twice the speed the one-second clip takes 30 steps.
  tw.StepFrames(29);
  EXPECT_TRUE(s.isPlaying());
  tw.StepFrames(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ClipsLoadByNameOnceAndAMissingOneIsReportedOnce) {
  auto& log = tw.log();
  auto bell = audio().LoadClip("Doorbell");
  ASSERT_TRUE(bell);
  EXPECT_EQ(bell, audio().LoadClip("Doorbell"));
  EXPECT_FALSE(audio().LoadClip("NoSuchSound"));
  EXPECT_FALSE(audio().LoadClip("NoSuchSound"));
  EXPECT_EQ(log.Count("NoSuchSound"), 1u);
  EXPECT_FALSE(audio().LoadClip("../sounds/Doorbell")) << "names stay inside the sounds folder";

  auto game = audio().LoadMixer("GameMixer");
  ASSERT_TRUE(game);
  EXPECT_TRUE(game->FindGroup("Sound"));
  // An unknown name yields a usable mixer that is kept, so a second request gets the same one.
  auto made = audio().LoadMixer("NoSuchMixer");
  ASSERT_TRUE(made) << "a mixer named in a scene always exists";
  EXPECT_EQ(made, audio().LoadMixer("NoSuchMixer"));
  EXPECT_TRUE(made->FindGroup("Music"));
}

}  // namespace

namespace {

TEST(AudioDevice, TheDeviceBackendKeepsTheSameClockAsTheSilentOne) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that exists everywhere and plays nowhere
  TestWorld tw;
  auto& audio = tw->GetSystem<AudioSystem>();
  // The driver variable has to be set before SDL opens its device here.
  ASSERT_TRUE(audio.UseDeviceBackend());
  EXPECT_STREQ(audio.backend().name(), "sdl");
  auto& s = tw->CreateObject("Speaker").AddComponent<AudioSource>();
  s.clip = AudioClip::Tone("tone", 0.5, 440);
  s.Play();
  tw.StepFrames(29);
  EXPECT_TRUE(s.isPlaying());
  // One step's block: 735 stereo frames as 1470 floats.
  EXPECT_EQ(audio.lastMix().size(), 2u * 735);
  tw.StepFrames(1);
  EXPECT_FALSE(s.isPlaying());
  audio.UseSilentBackend();
}

}  // namespace
