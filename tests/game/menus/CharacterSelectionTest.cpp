// The character selection: browsing, buying, the rewarded unlock, choosing; and the chosen character in play.

#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/content/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/menus/BoyCostumeSelector.h"
#include "game/menus/CharacterSelectionManager.h"
#include "game/menus/GirlCostumeSelector.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/PlayerSelector.h"
#include "game/menus/SelectedCharacterEnabler.h"
#include "game/menus/updatecoinsui.h"
#include "game/services/ServicesFixture.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;

// The screen of eight characters priced 0, 100, 200, ... 700, with a coin counter and the main menu's level
// panel; built in a scene of its own so that tests may load it after the ad manager's.
void BuildScreen(Scene& s) {
  // Screen, coin counter and menu handler share one root, so finding the screen by type or taking
  // either static instance leads to parts of the same menu.
  SceneObject& root = s.CreateObject("Characters");
  auto& menu = root.AddComponent<MainMenuUIHandler>();
  menu.LevelsSelectionPanel = &root.CreateChild("Levels");
  menu.LevelsSelectionPanel->SetActive(false);
  auto& coins = root.AddComponent<updatecoinsui>();
  coins.Showtext.emplace_back(&root.CreateChild("CoinText").AddComponent<ui::Text>());
  auto& screen = root.AddComponent<CharacterSelectionManager>();
  // Each price follows from its index: entry 5 costs 500 and entry 7 costs 700, the texts that the
  // tests expect. The models start hidden, so one seen active was shown by the screen itself.
  for (int k = 0; k < 8; ++k) {
    SceneObject& model = root.CreateChild("Character" + std::to_string(k));
    model.SetActive(false);
    screen.characters.emplace_back(&model);
    screen.caractersprices.push_back(100 * k);
  }
  // The buttons start as an unowned character needs them: Select hidden, Buy and Video shown. On a
  // fresh install character 0 is owned, so the screen has to flip all three before that test can
  // pass.
  auto button = [&](const char* name, bool shown) {
    SceneObject& b = root.CreateChild(name);
    b.SetActive(shown);
    return Ref<SceneObject>(&b);
  };
  screen.SelectBTN = button("Select", false);
  screen.BuyButton = button("Buy", true);
  screen.WatchVideoToUnlockCharacter = button("Video", true);
  screen.notEnoughCoinsBar = button("NotEnough", false);
  screen.buytext = &root.CreateChild("Price").AddComponent<ui::Text>();
}

// The screen is looked up again on each call and dereferenced without a null check, so call this
// only while the menu scene is loaded.
CharacterSelectionManager& Screen() { return *World::Current().FindObjectOfType<CharacterSelectionManager>(); }

// Comparing every flag with "is this entry k" catches both a second model left visible and entry k
// itself being hidden. Checking entry k alone would miss the first.
bool ShowsOnly(CharacterSelectionManager& screen, int k) {
  for (size_t j = 0; j < screen.characters.size(); ++j) {
    if (screen.characters[j]->activeSelf() != (static_cast<int>(j) == k)) return false;
  }
  return true;
}

enum class Buttons { Select, BuyOrVideo };
// Buy and Video are expected to appear together and Select only in their absence. The checks are
// EXPECTs, so one wrong button does not hide the state of the other two.
void ExpectButtons(CharacterSelectionManager& screen, Buttons which) {
  const bool owned = which == Buttons::Select;
  EXPECT_EQ(screen.SelectBTN->activeSelf(), owned);
  EXPECT_EQ(screen.BuyButton->activeSelf(), !owned);
  EXPECT_EQ(screen.WatchVideoToUnlockCharacter->activeSelf(), !owned);
}

struct CharacterSelectionTest : ::testing::Test {
  void SetUp() override {
    // These handles are static and outlive a test's world. Clearing them before the scene is built
    // means that a test reaches the objects of its own menu and not those of an earlier test.
    MainMenuUIHandler::instance.Reset();
    updatecoinsui::instance.Reset();
  }
  // Preferences that decide how the screen starts, such as the stored choice, must be written
  // before this call. The screen has already picked its character when it returns.
  void Open() {
    w.AddScene("Menu", BuildScreen);
    w.LoadNow("Menu");
    w.Step();
  }
  sneak::test::TestWorld w;
};

TEST_F(CharacterSelectionTest, AFreshInstallShowsTheFirstCharacterOwnedAndSelectable) {
  Prefs::SetInt("Character0", 0);  // even a stored 0 is put right
  Open();
  CharacterSelectionManager& screen = Screen();
  EXPECT_EQ(screen.i, 0);
  EXPECT_EQ(Prefs::GetInt("Character0"), 1);
  EXPECT_TRUE(screen.characters[0]->activeSelf());
  ExpectButtons(screen, Buttons::Select);
}

TEST_F(CharacterSelectionTest, TheScreenStartsOnTheStoredChoiceWithItsPrice) {
  // A stored choice does not make a character owned: entry 5 is shown at 5 * 100 = 500 coins,
  // still with the buy and video buttons.
  Prefs::SetInt("SelectedCharacter", 5);
  Open();
  CharacterSelectionManager& screen = Screen();
  EXPECT_EQ(screen.i, 5);
  EXPECT_TRUE(screen.characters[5]->activeSelf());
  ExpectButtons(screen, Buttons::BuyOrVideo);
  EXPECT_EQ(screen.buytext->text(), "500");
}

TEST_F(CharacterSelectionTest, NextAndPreviousWrapRoundTheRoster) {
  Open();
  CharacterSelectionManager& screen = Screen();
  // One step back from 0 has to land on 7, the last of eight, and one step on from there returns
  // to 0. Both ends of the roster are crossed without a reload.
  screen.previousCharacter();
  EXPECT_EQ(screen.i, 7);
  EXPECT_TRUE(ShowsOnly(screen, 7));
  EXPECT_EQ(screen.buytext->text(), "700");
  ExpectButtons(screen, Buttons::BuyOrVideo);
  screen.nextCharacter();
  EXPECT_EQ(screen.i, 0);
  EXPECT_TRUE(ShowsOnly(screen, 0));
  EXPECT_EQ(screen.buytext->text(), "0") << "the price is written for owned entries too";
  ExpectButtons(screen, Buttons::Select);
}

TEST_F(CharacterSelectionTest, BuyingWithExactlyEnoughLeavesNothingAndOneShortShowsTheBar) {
  // Character 3 costs 300, so 299 is the largest balance that must be refused.
  Prefs::SetInt("PlayerCoins", 299);
  Open();
  CharacterSelectionManager& screen = Screen();
  for (int k = 0; k < 3; ++k) screen.nextCharacter();  // 300 coins
  screen.purchaseCharacter();
  EXPECT_TRUE(screen.notEnoughCoinsBar->activeSelf());
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 299);
  EXPECT_FALSE(CharacterSelectionManager::IsOwned(3));
  ExpectButtons(screen, Buttons::BuyOrVideo);

  // The balance is changed in the store while the screen stays open, so the second purchase must
  // read it at the press. 300 - 300 leaves 0.
  Prefs::SetInt("PlayerCoins", 300);
  screen.purchaseCharacter();
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 0);
  EXPECT_EQ(Prefs::GetInt("Character3"), 1);
  ExpectButtons(screen, Buttons::Select);
  // No step runs between the purchase and this check, so the label has to be rewritten within the
  // purchase call.
  EXPECT_EQ(updatecoinsui::instance->Showtext[0]->text(), "0");
  // The default of -1 tells "nothing stored" from a stored 0, which would mean that the first
  // character was chosen.
  EXPECT_EQ(Prefs::GetInt("SelectedCharacter", -1), -1) << "buying does not choose";
}

TEST_F(CharacterSelectionTest, ChoosingStoresTheCharacterAndOpensTheLevels) {
  Open();
  CharacterSelectionManager& screen = Screen();
  screen.nextCharacter();
  screen.selectcurrentCharacter();
  EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 1);
  // BuildScreen left this panel inactive, so finding it active shows that choosing went through
  // the menu handler.
  EXPECT_TRUE(MainMenuUIHandler::Instance().LevelsSelectionPanel->activeSelf());
}

TEST_F(CharacterSelectionTest, WithoutTheAdManagerTheVideoButtonDoesNothing) {
  Open();
  CharacterSelectionManager& screen = Screen();
  screen.nextCharacter();
  screen.WatchVideoAd_To_UnlockThisCharacter();
  // The wait is as long as the one after which a watched video has paid out in the rewarded tests,
  // so a late unlock would show here too.
  w.RunFor(8);
  EXPECT_FALSE(CharacterSelectionManager::IsOwned(1));
}

// ---- the rewarded unlock, with the ad network's fill on and off ----

struct RewardedUnlockTest : sneak::test::ServicesFixture {
  void SetUp() override {
    ServicesFixture::SetUp();
    MainMenuUIHandler::instance.Reset();
    updatecoinsui::instance.Reset();
    tw.AddScene("Menu", BuildScreen);
  }
  // The fill is configured before the ad services start, and the menu loads only after them. A
  // fill of 1 stands for a video being there and 0 for none. It ends on character 1, which costs
  // 100 and is not yet owned.
  void OpenWithFill(double fill) {
    sdk::AdNetworkSettings s = QuickAds();
    s.rewarded.fill = fill;
    ads().Configure(s);
    StartInitialised();
    tw.LoadNow("Menu");
    tw.Step();
    Screen().nextCharacter();
  }
};

TEST_F(RewardedUnlockTest, AWatchedVideoUnlocksTheCharacterOnShowWithoutCoins) {
  OpenWithFill(1);
  // Seven coins cannot pay the price of 100, so ownership can only have come from the video, and
  // the untouched 7 shows that nothing was charged.
  Prefs::SetInt("PlayerCoins", 7);
  Screen().WatchVideoAd_To_UnlockThisCharacter();
  tw.RunFor(8);  // watched to the end
  EXPECT_TRUE(CharacterSelectionManager::IsOwned(1));
  ExpectButtons(Screen(), Buttons::Select);
  EXPECT_EQ(Prefs::GetInt("PlayerCoins"), 7);
}

TEST_F(RewardedUnlockTest, WithNoVideoToShowTheCharacterStaysLockedAndTheNoAdPanelShows) {
  OpenWithFill(0);
  Screen().WatchVideoAd_To_UnlockThisCharacter();
  tw.RunFor(8);
  EXPECT_FALSE(CharacterSelectionManager::IsOwned(1));
  ExpectButtons(Screen(), Buttons::BuyOrVideo);
  EXPECT_TRUE(manager().AdNotAvailablePanel->activeSelf());
}

// The ad manager outlives the menu: a reward that comes after the menu has gone unlocks nothing, and nothing
// breaks.
TEST_F(RewardedUnlockTest, ARewardAfterTheMenuHasGoneIsDropped) {
  OpenWithFill(1);
  Screen().WatchVideoAd_To_UnlockThisCharacter();
  // The scene change is asked for straight after the video starts, before any time passes, so the
  // reward falls due with the menu gone. Ownership is then read through the static IsOwned, since
  // Screen() would have nothing to find.
  tw->scenes().LoadScene("Game");
  tw.RunFor(8);
  EXPECT_FALSE(CharacterSelectionManager::IsOwned(1));
}

// ---- the chosen character in play ----

struct ChosenCharacterTest : ::testing::Test {
  void SetUp() override {
    SceneObject& child = w->CreateObject("Player");
    animator = &child.AddComponent<Animator>();
    boy = &child.CreateChild("Boy");
    girl = &child.CreateChild("Girl");
    boyAvatar = std::make_shared<Avatar>(Avatar{"Boy", "Boy", {}});
    girlAvatar = std::make_shared<Avatar>(Avatar{"Girl", "Girl", {}});
  }
  SelectedCharacterEnabler& Enable() {
    auto& enabler = animator->gameObject().AddComponent<SelectedCharacterEnabler>();
    enabler.boycharacter = boy;
    enabler.girlcharacter = girl;
    enabler.boycharacteravatar = boyAvatar;
    enabler.girlcharacteravatar = girlAvatar;
    enabler.parentAnimator = animator;
    // The fields are filled only after AddComponent has returned. Switching the component off and
    // on makes it be enabled again with its references in place.
    enabler.SetEnabled(false);
    enabler.SetEnabled(true);
    return enabler;
  }
  sneak::test::TestWorld w;
  Animator* animator = nullptr;
  SceneObject* boy = nullptr;
  SceneObject* girl = nullptr;
  std::shared_ptr<Avatar> boyAvatar, girlAvatar;
};

TEST_F(ChosenCharacterTest, AnOddChoiceShowsTheGirlWithHerSkeletonAndAnEvenOneTheBoy) {
  // The remainder by 2 decides: 5 and 7 leave 1 and give the girl, 0 and 6 leave 0 and give the
  // boy. The order covers a change in each direction as well as the same model twice running.
  for (auto [stored, isGirl] : {std::pair{5, true}, std::pair{0, false}, std::pair{6, false}, std::pair{7, true}}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt("SelectedCharacter", stored);
    SelectedCharacterEnabler& enabler = Enable();
    EXPECT_EQ(girl->activeSelf(), isGirl);
    EXPECT_EQ(boy->activeSelf(), !isGirl);
    EXPECT_EQ(animator->avatar, isGirl ? girlAvatar : boyAvatar);
    // The enabler is removed and a step run before the next round adds a new one, so that two of
    // them do not act on the same models.
    w->Destroy(&enabler);
    w.Step();
  }
}

}  // namespace

namespace {
using namespace engine;

// A model's skinned mesh and four costumes of two materials each, told apart by name.
struct CostumeTest : ::testing::Test {
  static std::shared_ptr<Material> Named(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
  // The mesh sits on a child while the tests add the selector to the parent, so the selector has
  // to search below its own object.
  SkinnedMeshRenderer& Model(const char* name) {
    SceneObject& root = w->CreateObject(name);
    SceneObject& mesh = root.CreateChild("Mesh");
    auto& r = mesh.AddComponent<SkinnedMeshRenderer>();
    r.materials = {Named("Own0"), Named("Own1")};
    return r;
  }
  // An empty slot becomes an empty name, so a missing material shows up as a mismatch in the
  // comparison and not as a null dereference.
  static std::vector<std::string> Names(const MeshRenderer& r) {
    std::vector<std::string> out;
    for (const auto& m : r.materials) out.push_back(m ? m->name : "");
    return out;
  }
  sneak::test::TestWorld w;
};

TEST_F(CostumeTest, EachModelWearsTheChosenCostumeAndTheOtherKeepsItsOwn) {
  struct Case {
    int selected;
    std::vector<std::string> boy, girl;
  };
  const std::vector<std::string> own{"Own0", "Own1"};
  // Even choices dress the boy with costume selected / 2, in the first slot only: 4 gives
  // BoyOutfit2 and leaves Own1. Odd ones dress the girl with (selected - 1) / 2, in both slots: 5
  // gives Girl2a and Girl2b. Choice 8 would need a fifth boy costume and -1 is no choice, so
  // neither model changes.
  for (const Case& c :
       {Case{0, {"BoyOutfit0", "Own1"}, own}, Case{4, {"BoyOutfit2", "Own1"}, own}, Case{5, own, {"Girl2a", "Girl2b"}},
        Case{7, own, {"Girl3a", "Girl3b"}}, Case{8, own, own}, Case{-1, own, own}}) {
    SCOPED_TRACE(c.selected);
    Prefs::SetInt("SelectedCharacter", c.selected);
    SkinnedMeshRenderer& boyMesh = Model("Boy");
    auto& boy = boyMesh.gameObject().parent()->AddComponent<BoyCostumeSelector>();
    for (int k = 0; k < 4; ++k) boy.BoyMaterials.push_back(Named("BoyOutfit" + std::to_string(k)));
    SkinnedMeshRenderer& girlMesh = Model("Girl");
    auto& girl = girlMesh.gameObject().parent()->AddComponent<GirlCostumeSelector>();
    for (int k = 0; k < 4; ++k) {
      girl.GirlMaterials.push_back(
          Costumes{{Named("Girl" + std::to_string(k) + "a"), Named("Girl" + std::to_string(k) + "b")}});
    }
    w.Step();
    EXPECT_EQ(Names(boyMesh), c.boy);
    EXPECT_EQ(Names(girlMesh), c.girl);
  }
}

// The first active skinned mesh is the one dressed: a hidden one (a spare model) is passed over.
TEST_F(CostumeTest, AnInactiveMeshIsPassedOver) {
  // Choice 2 is the boy's costume 2 / 2 = 1, hence the second material, "B".
  Prefs::SetInt("SelectedCharacter", 2);
  SkinnedMeshRenderer& hidden = Model("Boy");
  SceneObject& root = *hidden.gameObject().parent();
  // The hidden mesh was created before the shown one, so a search that took the first child
  // regardless of its state would dress the wrong mesh.
  hidden.gameObject().SetActive(false);
  auto& shown = root.CreateChild("Shown").AddComponent<SkinnedMeshRenderer>();
  auto& boy = root.AddComponent<BoyCostumeSelector>();
  boy.BoyMaterials = {Named("A"), Named("B")};
  w.Step();
  // The shown mesh starts with no materials, so the selector must make the first slot itself. The
  // ASSERT stops the test before an empty list is indexed.
  ASSERT_FALSE(shown.materials.empty());
  EXPECT_EQ(shown.materials[0]->name, "B");
  EXPECT_EQ(hidden.materials[0]->name, "Own0");
}

TEST_F(CostumeTest, ThePlayerModelTakesTheSecondaryMenusChoiceAndKeepsItsOwnBeyondTheList) {
  for (auto [stored, expected] : {std::pair{1, std::string("Set1")}, std::pair{9, std::string("Own0")}}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt("SelectedPlayer", stored);
    SceneObject& o = w->CreateObject("Cop");
    // The object stays inactive while the selector gets its mesh and its list, so activation finds
    // both ready. The result is checked with no step after SetActive(true), so the swap has to
    // happen during activation.
    o.SetActive(false);
    auto& mesh = o.AddComponent<SkinnedMeshRenderer>();
    mesh.materials = {Named("Own0")};
    auto& selector = o.AddComponent<PlayerSelector>();
    selector.obj = &mesh;
    for (int k = 0; k < 3; ++k) selector.CopMaterials.push_back(CharacterMaterials{{Named("Set" + std::to_string(k))}});
    o.SetActive(true);
    EXPECT_EQ(mesh.materials[0]->name, expected);
  }
}

}  // namespace
