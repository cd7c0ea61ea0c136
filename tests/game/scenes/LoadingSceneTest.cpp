#include <set>

#include "HouseFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/soundManager.h"
#include "game/core/LoadingScript.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

class LoadingSceneTest : public ContentFixture {};

// The loader opens the main menu after 0.6 s and one full bar (about 1.5 s at 60 frames a second), and
// uncovers it a second later; its objects and both sound managers stay for the whole run.
TEST_F(LoadingSceneTest, TheLoaderOpensTheMenuAtItsPaceAndStaysWithBothSoundManagers) {
  Load("Loading");
  LoadingScript& loader = LoadingScript::Instance();
  ASSERT_TRUE(loader.loadingFill);
  ASSERT_TRUE(loader.loadingProgress);
  w.RunFor(1.2);
  EXPECT_EQ(w->scenes().activeScene().name(), "Loading");
  EXPECT_GT(loader.loadingFill->fillAmount(), 0.5f);
  w.RunFor(0.5);
  EXPECT_EQ(w->scenes().activeScene().name(), "MainMenu");
  EXPECT_GE(loader.loadingFill->fillAmount(), 1.0f);
  w.RunFor(1.1);
  EXPECT_EQ(loader.loadingProgress->text(), "0 %");  // reset and hidden

  // The house's sound manager plays the looping background music; the menus' one has its click.
  ASSERT_NE(SoundManager::instance.Get(), nullptr);
  SoundManager& house = *SoundManager::instance;
  ASSERT_TRUE(house.BG);
  ASSERT_TRUE(house.BG->clip);
  EXPECT_EQ(house.BG->clip->name(), "Background");
  EXPECT_TRUE(house.BG->loop);
  EXPECT_TRUE(house.BG->isPlaying());
  ASSERT_NE(soundManager::instance.Get(), nullptr);
  ASSERT_TRUE(soundManager::instance->musicSource);
  soundManager::instance->playEffectSound("buttonClick");
  EXPECT_FALSE(w.log().Contains("no sfx found"));
  ASSERT_EQ(soundManager::instance->backgroundMusicClips.size(), 1u);
  EXPECT_FALSE(soundManager::instance->backgroundMusicClips[0].clips.empty());
}

// Every sound something in the house plays has a clip in the table.
TEST_F(LoadingSceneTest, TheHouseSoundTableHasAClipForEverySoundInUse) {
  Load("Loading");
  ASSERT_NE(SoundManager::instance.Get(), nullptr);
  ASSERT_TRUE(SoundManager::instance->data);
  std::set<SoundName> withClips;
  for (const Sounds& s : SoundManager::instance->data->sounds) {
    if (s.clip && s.clip->length() > 0) withClips.insert(s.soundName);
  }
  for (SoundName used : {SoundName::Background, SoundName::ButtonClick, SoundName::Doorbell, SoundName::MotherComeHere,
                         SoundName::ComingPleaseWait}) {
    EXPECT_TRUE(withClips.count(used)) << static_cast<int>(used);
  }
}

}  // namespace
