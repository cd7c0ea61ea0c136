// The shipped main menu and the house's child, loaded from content/.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDriver.h"
#include "game/audio/Mixer.h"
#include "game/audio/soundManager.h"
#include "game/menus/BoyCostumeSelector.h"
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
  EXPECT_TRUE(screen->characters[0]->activeSelf()) << "the chosen character stands on the turntable";
}

// The costume sets in roster order: the boy's for even characters, the girl's for odd ones, index / 2 the set.
const char* const kBoySets[] = {"RedCap", "GreenHoodie", "YellowStripes", "BlueSports"};
const char* const kGirlSets[] = {"PinkDress", "PurpleSkirt", "OrangeOveralls", "TealSporty"};

// What the character wears, slot by slot, by the model's material names ("GreenHoodie_Outfit").
std::vector<std::string> Wearing(const MeshRenderer& r) {
  std::vector<std::string> names;
  for (size_t i = 0; i < r.submeshCount(); ++i) names.push_back(r.MaterialFor(i)->name);
  return names;
}

// Every slot of the model in costume `set`.
std::vector<std::string> CostumeOf(const Model& model, const std::string& set) {
  std::vector<std::string> names;
  const ModelMesh& mesh = *model.meshes.at(0);
  for (const auto& sub : mesh.submeshes) {
    const std::string own = model.materials.at(static_cast<size_t>(sub.material))->name;  // "RedCap_<slot>"
    names.push_back(set + own.substr(own.find('_')));
  }
  return names;
}

// The boy's outfit is a picture (shirt, shorts, cap and shoes in one texture) that must reach the window.
void ExpectOutfitPicture(const Material& outfit) {
  ASSERT_TRUE(outfit.baseColorTexture) << outfit.name << " lost its texture";
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  EXPECT_TRUE(outfit.baseColorTexture->Decode(rgba, width, height)) << outfit.name;
  EXPECT_GT(width, 0);
}

// Browsing the turntable shows the boy's and the girl's models, each character in its own whole costume, skinned
// on its own bones and idling.
TEST_F(MenuContentTest, TheTurntableShowsEachCharacterInItsCostume) {
  Load("MainMenu");
  auto* screen = Object("CharacterSelection").GetComponent<CharacterSelectionManager>();
  ASSERT_NE(screen, nullptr);
  std::set<std::vector<std::string>> costumes;
  for (size_t k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    SceneObject& preview = *screen->characters[k];
    ASSERT_TRUE(preview.activeInHierarchy());
    SkinnedMeshRenderer* r = FirstActiveSkinnedRenderer(preview);
    ASSERT_NE(r, nullptr) << "the preview is a skinned model";
    ASSERT_TRUE(r->model);
    const bool girl = k % 2 == 1;
    EXPECT_EQ(r->model->name, girl ? "Girl" : "Boy");
    EXPECT_EQ(Wearing(*r), CostumeOf(*r->model, girl ? kGirlSets[k / 2] : kBoySets[k / 2]));
    costumes.insert(Wearing(*r));
    if (!girl) ExpectOutfitPicture(*r->material());
    const auto& bones = r->ResolvedBones();
    ASSERT_EQ(bones.size(), r->sharedSkin()->joints.size());
    for (size_t b = 0; b < bones.size(); ++b) {
      ASSERT_NE(bones[b], nullptr) << "joint " << b;
      EXPECT_TRUE(bones[b]->transform().IsChildOf(preview.transform())) << "the preview's own bones";
    }
    auto* clips = preview.GetComponent<Animation>();
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->IsPlaying(girl ? "Girl@Idle" : "Boy@Idle"));
    SceneObject* hips = bones[0];
    const Vec3 before = hips->transform().localPosition();
    w.RunFor(0.75);
    EXPECT_GT(math::Distance(hips->transform().localPosition(), before), 1e-4f) << "the idle clip moves the hips";
    screen->nextCharacter();
    w.Step();
    EXPECT_FALSE(preview.activeSelf());
  }
  EXPECT_EQ(costumes.size(), 8u) << "no two characters look alike";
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

// ... and wears the chosen costume: the girl's whole set, the boy's outfit; the other figure keeps its own.
TEST_F(MenuContentTest, TheHousesChildWearsTheChosenCostume) {
  for (int stored : {5, 2, 7, 0}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt("SelectedCharacter", stored);
    Load("House");
    const bool girl = stored % 2 == 1;
    SkinnedMeshRenderer* r = FirstActiveSkinnedRenderer(Object(girl ? "Girl" : "Boy"));
    ASSERT_NE(r, nullptr) << "the child is the model";
    ASSERT_TRUE(r->model);
    EXPECT_EQ(r->model->name, girl ? "Girl" : "Boy");
    const std::string set = girl ? kGirlSets[stored / 2] : kBoySets[stored / 2];
    if (girl) {
      EXPECT_EQ(Wearing(*r), CostumeOf(*r->model, set));
    } else {  // his sets differ only in the outfit, his main material
      EXPECT_EQ(r->material()->name, set + "_Outfit");
      ExpectOutfitPicture(*r->material());
    }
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
