#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/PausePanelSoundHandler.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

TEST(PausePanelSoundHandlerTest, ResumesExactlyWhatThePausePaused) {
  TestWorld w;
  w->GetSystem<AudioSystem>().UseSilentBackend();
  auto source = [&](const char* name, bool play) -> AudioSource& {
    auto& s = w->CreateObject(name).AddComponent<AudioSource>();
    s.playOnAwake = false;
    s.clip = AudioClip::Silence(name, 30);
    s.loop = true;
    if (play) s.Play();
    return s;
  };
  AudioSource& music = source("Music", true);
  AudioSource& engineHum = source("Engine", true);
  AudioSource& stopped = source("Stopped", false);
  AudioSource& disabled = source("Disabled", true);
  disabled.SetEnabled(false);
  AudioSource& doomed = source("Doomed", true);
  auto& handler = w->CreateObject("PausePanel").AddComponent<PausePanelSoundHandler>();
  w.Step();

  handler.TurnSoundOnOff(false);
  EXPECT_EQ(handler.enabled, 3);
  EXPECT_EQ(handler.AllAudioSources.size(), 5u);  // every source, though only the playing, enabled ones pause
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(music.isPaused());
  EXPECT_FALSE(engineHum.isPlaying());

  AudioSource& click = source("Click", true);  // a button's click during the pause plays
  EXPECT_TRUE(click.isPlaying());
  w->Destroy(&doomed.gameObject());
  w.Step();

  handler.TurnSoundOnOff(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(engineHum.isPlaying());
  EXPECT_FALSE(stopped.isPlaying());
  EXPECT_TRUE(click.isPlaying());
  EXPECT_TRUE(handler.AllAudioSources.empty());
  EXPECT_TRUE(handler.EnabledAudioSources.empty());
  EXPECT_EQ(handler.enabled, 0);

  // Two pauses in a row list the sources twice (the second finds nothing playing); one resume resumes them.
  handler.TurnSoundOnOff(false);
  handler.TurnSoundOnOff(false);
  EXPECT_EQ(handler.AllAudioSources.size(), 10u);
  EXPECT_EQ(handler.enabled, 3);  // the music, the engine and the click
  handler.TurnSoundOnOff(true);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(click.isPlaying());
}

}  // namespace
