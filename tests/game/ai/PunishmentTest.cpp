#include <gtest/gtest.h>

#include "HouseAiFixture.h"
#include "engine/character/ThirdPersonCamera.h"
#include "engine/content/Prefs.h"
#include "game/ai/DogHandler.h"
#include "game/chores/CleanableObject.h"
#include "game/chores/Trash.h"
#include "game/chores/TrashHandler.h"

namespace sneak::test {
namespace {

// The whole house as a scene that can be restarted: both parents, the child, the dogs and both chores.
class PunishmentTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    w.AddScene("House", [this](engine::Scene& s) { BuildHouse(s); });
    w.AddScene("Menu", [](engine::Scene& s) { s.CreateObject("Menu"); });
  }

  void BuildHouse(engine::Scene& s) {
    building = &s;
    BuildFloor();
    father = &BuildFather();
    mother = &BuildMother();
    child = &BuildChild({0, 0.5f, 12});
    punishment = &BuildPunishment();
    father->punishmentHandler = mother->punishmentHandler = punishment;
    father->playerTransform = mother->playerTransform = child;
    punishment->fatherObj = &father->gameObject();
    punishment->motherObj = &mother->gameObject();
    punishment->playerTransform = child;
    engine::SceneObject& dogs = Make("Dogs");
    dogs.AddComponent<engine::BoxCollider>().isTrigger = true;
    punishment->dogHandlers.emplace_back(&dogs.AddComponent<DogHandler>());
    punishment->disableThese.emplace_back(&Make("Sofa"));

    auto& carMesh = punishment->washCar->AddComponent<engine::MeshFilter>();
    carMesh.mesh = engine::meshes::SubdividedBox({2, 1, 4}, 2);
    punishment->car = &punishment->washCar->AddComponent<CleanableObject>();
    trashHandler = &Make("TrashHandler").AddComponent<TrashHandler>();
    punishment->trashHandler = trashHandler;
    for (int i = 0; i < 2; ++i) {
      Trash& piece = punishment->trash->CreateChild("Piece").AddComponent<Trash>();
      piece.MyDustbin = punishment->trashCan;
      trashHandler->trashes.emplace_back(&piece);
    }
    building = nullptr;
  }

  // Catches the child and runs through the two messages.
  void CatchAndWaitForTheChore(bool byMother) {
    byMother ? mother->CatchPlayer() : father->CatchPlayer();
    EXPECT_EQ(Message(), "You were caught while escaping.");
    // The one who caught the child stays in sight through the first message; the other is gone at once.
    EXPECT_EQ(father->gameObject().activeSelf(), !byMother);
    EXPECT_EQ(mother->gameObject().activeSelf(), byMother);
    EXPECT_FALSE(punishment->dogHandlers[0]->GetComponent<engine::Collider>()->enabled());
    w.RunFor(4);
    EXPECT_EQ(Message(), "You need to complete this punishment to try again.");
    EXPECT_FALSE(father->gameObject().activeSelf());
    EXPECT_FALSE(mother->gameObject().activeSelf());
    w.RunFor(4);
  }

  std::vector<std::string> ShownFigures() const {
    std::vector<std::string> shown;
    for (const auto* f :
         {&punishment->motherCarWash, &punishment->motherTrash, &punishment->fatherCarWash, &punishment->fatherTrash}) {
      if ((*f)->activeSelf()) shown.push_back((*f)->name());
    }
    return shown;
  }
  float DistanceTo(const engine::Ref<engine::SceneObject>& spot) const {
    return glm::length(child->transform().position() - spot->transform().position());
  }

  FatherHandler* father = nullptr;
  MotherHandler* mother = nullptr;
  engine::SceneObject* child = nullptr;
  PunishmentHandler* punishment = nullptr;
  TrashHandler* trashHandler = nullptr;
};

TEST_F(PunishmentTest, ChoresTakeTurnsAcrossRestartsThroughTheStore) {
  struct Run {
    int stored;  // -1: no key yet
    bool byMother;
    bool carWash;
  };
  for (Run run : {Run{-1, false, true}, Run{1, true, false}, Run{0, true, true}, Run{7, false, true}}) {
    SCOPED_TRACE(run.stored);
    if (run.stored >= 0) engine::Prefs::SetInt(PunishmentHandler::PunishCount, run.stored);
    EXPECT_EQ(engine::Prefs::HasKey(PunishmentHandler::PunishCount), run.stored >= 0);
    w.LoadNow("House");
    CatchAndWaitForTheChore(run.byMother);

    EXPECT_EQ(engine::Prefs::GetInt(PunishmentHandler::PunishCount), run.carWash ? 1 : 0);
    EXPECT_FALSE(punishment->disableThese[0]->activeSelf());
    const char* figure = run.carWash ? (run.byMother ? "MotherCarWash" : "FatherCarWash")
                                     : (run.byMother ? "MotherTrash" : "FatherTrash");
    EXPECT_EQ(ShownFigures(), std::vector<std::string>{figure});
    EXPECT_EQ(punishment->washCar->activeSelf(), run.carWash);
    EXPECT_EQ(punishment->simpleCar->activeSelf(), !run.carWash);
    EXPECT_EQ(punishment->washBtn->activeSelf(), run.carWash);
    EXPECT_EQ(punishment->trash->activeSelf(), !run.carWash);
    EXPECT_LT(DistanceTo(run.carWash ? punishment->carWashPlayerPosition : punishment->trashPlayerPosition), 1e-4f);
    EXPECT_EQ(Message(), run.carWash ? "Clean this car." : "Pick up all the trash from the garden.");

    // The chore holds the level until it is done.
    w.RunFor(3);
    EXPECT_FALSE(failPanel->activeSelf());
    if (run.carWash) {
      punishment->car->Clean();
    } else {
      trashHandler->trashes[0]->PickMe();
      w.RunFor(1);
      EXPECT_FALSE(failPanel->activeSelf());
      trashHandler->trashes[1]->PickMe();
    }
    w.Step();
    EXPECT_EQ(Message(), "Try Again.");
    EXPECT_TRUE(failPanel->activeSelf());
  }
  w.LoadNow("Menu");
}

// Brought to the chore, the child faces it, and so does the camera behind it, at once.
TEST_F(PunishmentTest, CameraTurnsRoundBehindTheChildAtTheChore) {
  w.LoadNow("House");
  punishment->carWashPlayerPosition->transform().SetPositionAndRotation({3, 0, -10},
                                                                        engine::math::FromEuler({0, 90, 0}));
  engine::SceneObject& rig = w->CreateObject("Camera");
  auto& camera = rig.AddComponent<engine::ThirdPersonCamera>();
  camera.target = child;
  camera.SetHorizontalLook(-90);  // the child was caught looking west
  child->GetComponent<PlayerController>()->thirdPersonCamera = &camera;
  w.Step();
  CatchAndWaitForTheChore(false);
  EXPECT_NEAR(camera.horizontalLook(), 90, 1e-3f);
  const engine::Vec3 view = rig.transform().forward();
  EXPECT_GT(view.x, 0.9f);  // looking east, over the child's shoulder
  EXPECT_LT(rig.transform().position().x, child->transform().position().x);
}

// The Father sent by the dogs may run the child down on the street after it reached the finish: the level stays
// won, with no chore and no fail panel.
TEST_F(PunishmentTest, CatchAfterTheFinishLeavesTheLevelWon) {
  w.LoadNow("House");
  UIHandler::Instance->LevelComplete();
  father->CatchPlayer();
  w.RunFor(10);
  EXPECT_FALSE(failPanel->activeSelf());
  EXPECT_FALSE(punishment->isPunishing());
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(engine::Prefs::HasKey(PunishmentHandler::PunishCount));  // no chore was given
}

TEST_F(PunishmentTest, TrashChoreWithNoPiecesFailsTheLevelAtOnce) {
  engine::Prefs::SetInt(PunishmentHandler::PunishCount, 1);
  w.LoadNow("House");
  trashHandler->trashes.clear();
  father->CatchPlayer();
  w.RunFor(7.9);
  EXPECT_FALSE(failPanel->activeSelf());
  ASSERT_TRUE(w.RunUntil([&] { return failPanel->activeSelf(); }, 0.2));
  EXPECT_EQ(Message(), "Try Again.");
  EXPECT_TRUE(punishment->trash->activeSelf());
}

TEST_F(PunishmentTest, BothParentsCatchingAtOnceGiveOneSequence) {
  w.LoadNow("House");
  father->CatchPlayer();
  mother->CatchPlayer();
  w.RunFor(8.1);
  EXPECT_EQ(engine::Prefs::GetInt(PunishmentHandler::PunishCount), 1);  // one chore chosen, not two
  EXPECT_EQ(ShownFigures().size(), 1u);
}

// Errands, walks back and door closings waiting when the house is left never run again.
TEST_F(PunishmentTest, RoutinesOfALeftHouseNeverResume) {
  w.LoadNow("House");
  father->TalkToWife();
  mother->GoToFather();
  w.RunFor(3);
  father->GetPizza();
  father->GoForPlayer(nullptr);
  father->DontGoForPlayerAndGoToOrignalPosition(nullptr);
  mother->GoForPlayer(nullptr);
  mother->DontGoForPlayerAndGoToOrignalPosition(nullptr);
  ASSERT_GT(w->tasks().Count(), 0u);
  w.LoadNow("Menu");
  w.log().Clear();
  w.RunFor(70);
  EXPECT_EQ(w->tasks().Count(), 0u);
  EXPECT_TRUE(w.log().lines().empty()) << w.log().lines().front();
}

}  // namespace
}  // namespace sneak::test
