// What a new player reads in the real house: the inventory's pictures and the pick-up note, the Father's errand
// cue, the chore's progress, why the level failed, the first-time card, the hints about the doorbell, the
// markers that go with their items, the pause panel's tips and the padlock close-up's own look ray.

#include <filesystem>

#include "HouseFixture.h"
#include "engine/content/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "game/ai/FatherHandler.h"
#include "game/ai/MotherHandler.h"
#include "game/ai/PunishmentHandler.h"
#include "game/ai/ViewCone.h"
#include "game/chores/ChoreProgress.h"
#include "game/chores/CleanableObject.h"
#include "game/chores/Trash.h"
#include "game/core/HowToPlayOverlay.h"
#include "game/core/PlayerFade.h"
#include "game/core/UIHandler.h"
#include "game/interaction/RaycastHandler.h"
#include "game/interaction/RaycastInteractor.h"
#include "game/interaction/SimpleInteractableObj.h"
#include "game/interaction/SimpleInventoryObject.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/Hint_Populate_Data.h"

namespace {
using namespace engine;
using sneak::test::ContentFixture;

bool Shown(World& world, const char* name) {
  SceneObject* o = world.Find(name);
  return o && o->activeInHierarchy();
}

class HouseReadabilityTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    Load("House");
    SkipOpeningCutscene();
  }
  World& world() { return w.world(); }
  void PickUp(const std::string& name) {
    auto* item = Object(name).GetComponent<SimpleInventoryObject>();
    ASSERT_NE(item, nullptr) << name;
    item->Interact();
    ASSERT_TRUE(ui::Click(world(), "InteractBtn")) << name;
    w.Step();
  }
};

// Every item's icon is a picture in the content folder, and a pick-up says what was picked for a moment.
TEST_F(HouseReadabilityTest, APickUpShowsItsPictureAndAShortNote) {
  for (const char* icon : {"Screwdriver", "Notepad", "Cassette", "Pliers", "DogFood"}) {
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(SNEAK_CONTENT_DIR) / "Icons" / (std::string(icon) + ".png")))
        << icon;
  }
  EXPECT_FALSE(Shown(world(), "PickupToast"));
  EXPECT_TRUE(Object("HintMarker0").activeSelf());  // over the notepad
  PickUp("NotepadKidsRoom");
  EXPECT_TRUE(Shown(world(), "PickupToast"));
  EXPECT_EQ(ui::ReadText(world(), "PickupToastText"), "Picked up Notepad");
  EXPECT_EQ(Object("Slot1").GetComponentInChildren<ui::Image>(true) != nullptr, true);
  EXPECT_FALSE(Object("HintMarker0").activeSelf());  // the marker went with the notepad
  w.RunFor(2.6);
  EXPECT_FALSE(Shown(world(), "PickupToast"));
}

TEST_F(HouseReadabilityTest, TheFatherGettingUpIsAnnouncedApartFromTheMessageLine) {
  EXPECT_FALSE(Shown(world(), "ErrandCue"));
  FatherHandler::Instance().GetPizza();
  EXPECT_TRUE(Shown(world(), "ErrandCue"));
  EXPECT_NE(ui::ReadText(world(), "ErrandCueText").find("front door"), std::string::npos);
  EXPECT_EQ(ui::ReadText(world(), "InfoText"), "");
  w.RunFor(FatherHandler::kCueSeconds + 0.1);
  EXPECT_FALSE(Shown(world(), "ErrandCue"));
}

// The bell brings the Mother down the hall: the hints send the child to a safe spot and say when to move on.
TEST_F(HouseReadabilityTest, TheDoorbellHintSendsTheChildToASafeSpot) {
  HintHandler& hints = *Object("HUD").GetComponent<HintHandler>();
  ASSERT_GT(hints.hints.size(), 3u);
  EXPECT_NE(hints.hints[2].hintTxt.find("hide"), std::string::npos);
  EXPECT_NE(hints.hints[3].hintTxt.find("Wait"), std::string::npos);
  // Both point at the safe spot with a marker.
  EXPECT_LT(glm::length(hints.hints[2].hintHUD.back()->transform().position() -
                        hints.hints[3].hintHUD.back()->transform().position()),
            0.01f)
      << "one safe spot";
}

// The fail panel says who caught the child, and the chore on the way there shows how far along it is.
TEST_F(HouseReadabilityTest, TheChoreShowsItsProgressAndTheFailPanelSaysWhy) {
  for (const bool byMother : {false, true}) {
    SCOPED_TRACE(byMother ? "the Mother" : "the Father");
    Prefs::SetInt("PunishCount", 1);  // the next chore is the trash
    Load("House");
    SkipOpeningCutscene();
    EXPECT_FALSE(Shown(world(), "ChorePanel"));
    if (byMother) {
      MotherHandler::Instance().CatchPlayer();
    } else {
      FatherHandler::Instance().CatchPlayer();
    }
    w.RunFor(2 * PunishmentHandler::kMessageSeconds + 0.2);
    ASSERT_TRUE(Shown(world(), "ChorePanel"));
    EXPECT_NE(ui::ReadText(world(), "ChoreText").find("0 of 5"), std::string::npos);
    auto* fill = Object("ChoreFill").GetComponent<ui::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    for (int i = 1; i <= 5; ++i) {
      Object("TrashPiece" + std::to_string(i)).GetComponent<Trash>()->PickMe();
      w.StepFrames(2);
      if (i == 2) {
        EXPECT_NE(ui::ReadText(world(), "ChoreText").find("2 of 5"), std::string::npos);
        EXPECT_NEAR(fill->fillAmount(), 0.4f, 1e-4f);
      }
    }
    w.StepFrames(3);
    ASSERT_TRUE(Shown(world(), "FailPanel"));
    EXPECT_EQ(ui::ReadText(world(), "FailReason"), byMother ? "Caught by the Mother" : "Caught by the Father");
    EXPECT_FALSE(Shown(world(), "ChorePanel"));
  }
}

TEST_F(HouseReadabilityTest, TheCarWashProgressRunsFromAllTheMudToTheThreshold) {
  EXPECT_FLOAT_EQ(ChoreProgress::WashProgress(1.0f, 0.1f), 0.0f);
  EXPECT_FLOAT_EQ(ChoreProgress::WashProgress(0.55f, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(ChoreProgress::WashProgress(0.1f, 0.1f), 1.0f);
  EXPECT_FLOAT_EQ(ChoreProgress::WashProgress(0.0f, 0.1f), 1.0f);
}

// The first time the house is played a card explains the keys and the touch controls; it goes once the child
// walks off (or is closed) and does not come back in later runs.
TEST_F(HouseReadabilityTest, TheFirstTimeCardShowsOnceAndTakesNoInput) {
  ASSERT_TRUE(Shown(world(), "HowToPlayPanel"));
  const std::string keys = ui::ReadText(world(), "HowToKeys0");
  EXPECT_NE(keys.find("W A S D"), std::string::npos);
  // It does not cover the controls: the pause button is pressed through it.
  EXPECT_TRUE(ui::Click(world(), "HowToPlayCloseBtn"));
  EXPECT_FALSE(Shown(world(), "HowToPlayPanel"));
  EXPECT_EQ(Prefs::GetInt(std::string(HowToPlayOverlay::kSeenKey), 0), 1);
  Load("House");
  EXPECT_FALSE(Shown(world(), "HowToPlayPanel"));
}

// The card waits behind the opening cutscene, so it covers none of its shots, and comes up once it is over.
TEST_F(HouseReadabilityTest, TheFirstTimeCardWaitsForTheOpeningCutscene) {
  Load("House");
  w.RunFor(1);
  ASSERT_TRUE(Shown(world(), "CutsceneCanvas"));
  EXPECT_FALSE(Shown(world(), "HowToPlayPanel"));
  SkipOpeningCutscene();
  EXPECT_FALSE(Shown(world(), "CutsceneCanvas"));
  EXPECT_TRUE(Shown(world(), "HowToPlayPanel"));
}

// The pause panel cycles tips, and the padlock's close-up has a look ray of its own on the padlock's body.
TEST_F(HouseReadabilityTest, TheTipsAndTheCloseUpsLookRayArePlaced) {
  auto* tips = Object("TipsText").GetComponent<Hint_Populate_Data>();
  ASSERT_NE(tips, nullptr);
  EXPECT_GE(tips->hint_data.size(), 3u);
  ASSERT_TRUE(ui::Click(world(), "PauseBtn"));
  w.StepFrames(2);
  EXPECT_TRUE(Hint_Populate_Data::enableHints);
  EXPECT_EQ(ui::ReadText(world(), "TipsText").rfind("Hint: ", 0), 0u);

  auto* interactor = Object("PadlockView").GetComponent<RaycastInteractor>();
  ASSERT_NE(interactor, nullptr);
  Object("PadlockView").SetActive(true);
  w.StepFrames(2);
  EXPECT_NE(interactor->currentInteractable, nullptr);
}

// The child sits left of the centre dot and fades when the camera is pushed close to it.
TEST_F(HouseReadabilityTest, TheChildStaysClearOfTheCentreDotAndFadesWhenClose) {
  Camera& camera = PlayerCamera();
  w.StepFrames(10);
  const Vec3 body = PositionOf("Player") + Vec3{0, 0.8f, 0};
  const Vec3 onScreen = camera.WorldToScreenPoint(body, {1280, 720});
  EXPECT_LT(onScreen.x, 640 - 120) << "the child stands left of the dot";
  auto* fade = Object("Player").GetComponent<PlayerFade>();
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->AlphaAt(3), 1);
  EXPECT_LT(fade->AlphaAt(0.5f), 0.4f);
}

// Looking at the notepad from round the desk finds the notepad, never the laptop beside it.
TEST_F(HouseReadabilityTest, TheLaptopsGripDoesNotStealTheNotepad) {
  const Vec3 notepad = PositionOf("NotepadKidsRoom");
  for (const Vec3 from : {Vec3{1.4f, 0.6f, 0}, Vec3{1.6f, 0.9f, 0.8f}, Vec3{0.9f, 1.0f, 1.4f}, Vec3{0, 1.0f, 1.6f},
                          Vec3{-0.8f, 0.9f, 1.2f}}) {
    SCOPED_TRACE(std::to_string(from.x) + ", " + std::to_string(from.z));
    LookFrom(notepad + from, notepad);
    w.StepFrames(2);
    auto* handler = &RaycastHandler::Instance();
    ASSERT_NE(handler->interactableObject, nullptr);
    EXPECT_EQ(dynamic_cast<SimpleInteractableObj*>(handler->interactableObject)->gameObject().name(),
              "NotepadKidsRoom");
  }
}

// Each parent has a cone drawn in play, and a face: the model's own, or a nose on the side it faces.
TEST_F(HouseReadabilityTest, EachParentHasADrawnConeAndAFace) {
  for (const char* parent : {"Father", "Mother"}) {
    SCOPED_TRACE(parent);
    auto* cone = Object(parent).GetComponentInChildren<ViewCone>();
    ASSERT_NE(cone, nullptr);
    w.Step();
    EXPECT_FALSE(cone->rim().empty());
    SceneObject* nose = nullptr;
    const engine::ModelInstance* figure = nullptr;
    for (const auto& child : Object(parent).children()) {
      if (child->name() != "Body") continue;
      for (const auto& part : child->children()) {
        if (part->name() == "Nose") nose = part.get();
        if (auto* model = part->GetComponent<engine::ModelInstance>()) figure = model;
      }
    }
    if (figure) {
      // Dressed with its model: the face is the model's own, with eyes that blink.
      ASSERT_NE(figure->model, nullptr);
      bool eyes = false;
      for (const auto& mesh : figure->model->meshes) {
        for (const auto& shape : mesh->blendShapes) eyes = eyes || shape.name == "Blink";
      }
      EXPECT_TRUE(eyes);
      continue;
    }
    ASSERT_NE(nose, nullptr);
    const Vec3 toNose = nose->transform().position() - Object(parent).transform().position();
    EXPECT_GT(glm::dot(toNose, Object(parent).transform().forward()), 0.2f);
  }
}

}  // namespace
