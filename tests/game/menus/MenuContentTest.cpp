// The shipped main menu and the house's child, loaded from content/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "game/audio/Mixer.h"
#include "game/audio/soundManager.h"
#include "game/menus/CharacterSelectionManager.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/SelectedCharacterEnabler.h"
#include "game/menus/locksunlock.h"
#include "game/menus/updatecoinsui.h"
#include "game/scenes/HouseFixture.h"

namespace {
using namespace engine;

struct MenuContentTest : sneak::test::ContentFixture {
  void SetUp() override {
    ContentFixture::SetUp();
    MainMenuUIHandler::modeselector = 0;
    MainMenuUIHandler::instance.Reset();
    updatecoinsui::instance.Reset();
  }
};

// As many level buttons as the level mode holds (ten until its scene says otherwise), each with a lock.
TEST_F(MenuContentTest, TheLevelSelectionHasOneButtonAndOneLockPerLevel) {
  size_t levels = 10;
  const std::filesystem::path levelMode = std::filesystem::path(SNEAK_CONTENT_DIR) / "scenes" / "LevelMode.json";
  if (std::filesystem::exists(levelMode)) {
    std::ifstream in(levelMode);
    const auto scene = nlohmann::json::parse(in);
    const std::string text = scene.dump();
    const size_t at = text.find("\"Levels\":[");
    ASSERT_NE(at, std::string::npos) << "the level mode lists its levels";
    levels = 1 +
             static_cast<size_t>(std::count(text.begin() + static_cast<long>(at),
                                            text.begin() + static_cast<long>(text.find(']', at)), '{')) -
             1;
  }
  Load("MainMenu");
  auto* l = Object("LevelGrid").GetComponent<locksunlock>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->buttons.size(), levels);
  EXPECT_GE(l->Locks.size(), l->buttons.size());
}

// Eight characters, even the boy and odd the girl, the first free and the others dearer one by one, the
// cheapest bought by the level mode's first rewards.
TEST_F(MenuContentTest, TheRosterHasEightCharactersWithRisingPrices) {
  Load("MainMenu");
  auto* screen = Object("CharacterSelection").GetComponent<CharacterSelectionManager>();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->characters.size(), 8u);
  ASSERT_GE(screen->caractersprices.size(), 8u);
  EXPECT_EQ(screen->caractersprices[0], 0);
  for (size_t k = 1; k < 8; ++k) EXPECT_GT(screen->caractersprices[k], screen->caractersprices[k - 1]) << k;
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(screen->characters[k]->FindChild("Body")->FindChild("Hair") != nullptr, k % 2 == 1) << k;
  }
  EXPECT_TRUE(screen->characters[0]->activeSelf()) << "the chosen character stands on the turntable";
}

// From the home screen: play, the levels mode, the characters; next and previous, choose; the levels.
TEST_F(MenuContentTest, TheButtonsLeadFromPlayToTheCharactersAndTheLevels) {
  Load("MainMenu");
  ASSERT_TRUE(ui::Click(w.world(), "PlayBtn"));
  w.Step();
  ASSERT_TRUE(ui::Click(w.world(), "Mode3Btn"));
  w.Step();
  EXPECT_TRUE(Object("CharacterSelectionPanel").activeSelf());
  EXPECT_FALSE(Object("ModesSelectionPanel").activeSelf());
  ASSERT_TRUE(ui::Click(w.world(), "NextBtn"));
  w.Step();
  EXPECT_EQ(ui::ReadText(w.world(), "PriceText"), "100");
  EXPECT_FALSE(Object("SelectBTN").activeSelf());
  ASSERT_TRUE(ui::Click(w.world(), "PreviousBtn"));
  w.Step();
  ASSERT_TRUE(ui::Click(w.world(), "SelectBTN"));
  w.Step();
  EXPECT_TRUE(Object("LevelsSelectionPanel").activeSelf());
  EXPECT_TRUE(Object("Level1Btn").GetComponent<ui::Button>()->interactable);
  EXPECT_FALSE(Object("Level2Btn").GetComponent<ui::Button>()->interactable);
}

TEST_F(MenuContentTest, TheSettingsSlidersDriveTheGameMixer) {
  Load("MainMenu");
  auto* mixer = Object("MenuSound").GetComponent<Mixer>();
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->MixerMusic);
  ASSERT_TRUE(mixer->Music);
  ASSERT_TRUE(mixer->Sound);
  mixer->Music->SetValue(0.1f);
  float db = 0;
  ASSERT_TRUE(mixer->MixerMusic->GetFloat("Music", db));
  EXPECT_NEAR(db, -20, 1e-3f);
}

// The rate, more-apps and privacy links are settings, and the link opener accepts each of them.
TEST_F(MenuContentTest, TheSettingsFileHoldsTheThreeLinks) {
  std::ifstream in(std::filesystem::path(SNEAK_CONTENT_DIR) / "settings.json");
  const auto settings = nlohmann::json::parse(in);
  for (const char* key : {"rateUs", "moreApps", "privacyPolicy"}) {
    ASSERT_TRUE(settings["links"].contains(key)) << key;
    EXPECT_TRUE(engine::platform::IsOpenableLink(settings["links"][key].get<std::string>())) << key;
  }
}

// The child in the house is whoever was chosen in the menu.
TEST_F(MenuContentTest, TheHousesChildIsTheChosenCharacter) {
  for (auto [stored, girl] : {std::pair{5, true}, std::pair{2, false}}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt("SelectedCharacter", stored);
    Load("House");
    SceneObject& player = Object("Player");
    auto* enabler = player.GetComponent<SelectedCharacterEnabler>();
    ASSERT_NE(enabler, nullptr);
    EXPECT_EQ(Object("Girl").activeSelf(), girl);
    EXPECT_EQ(Object("Boy").activeSelf(), !girl);
    ASSERT_NE(player.GetComponent<Animator>(), nullptr);
    ASSERT_TRUE(player.GetComponent<Animator>()->avatar);
    EXPECT_EQ(player.GetComponent<Animator>()->avatar->root, girl ? "Girl" : "Boy");
  }
}

}  // namespace

namespace {
// The settings' sliders are heard: the menus' music and effects play through the groups they set.
TEST_F(MenuContentTest, TheMenuMusicAndEffectsGoThroughTheGroupsTheSlidersSet) {
  Load("Loading");
  w.RunFor(3.5);
  ASSERT_EQ(w->scenes().activeScene().name(), "MainMenu");
  auto* mixer = Object("MenuSound").GetComponent<Mixer>();
  ASSERT_NE(mixer, nullptr);
  soundManager* sounds = soundManager::instance.Get();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(sounds->musicSource);
  ASSERT_FALSE(sounds->effectSources.empty());
  const float music = sounds->musicSource->EffectiveGain();
  const float effect = sounds->effectSources[0]->EffectiveGain();
  EXPECT_GT(music, 0.1f);
  mixer->Music->SetValue(0);
  EXPECT_LT(sounds->musicSource->EffectiveGain(), music * 1e-3f);
  EXPECT_FLOAT_EQ(sounds->effectSources[0]->EffectiveGain(), effect) << "the sound slider is the effects' own";
  mixer->Sound->SetValue(0.1f);
  EXPECT_NEAR(sounds->effectSources[0]->EffectiveGain(), effect * 0.1f, effect * 0.01f);
}
}  // namespace
