#include <gtest/gtest.h>

#include "HouseAiFixture.h"
#include "game/ai/ViewCone.h"

namespace sneak::test {
namespace {

using engine::Vec3;

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

// The Father at the TV with a narrow wall 2 m ahead of his eyes and his cone drawn on the floor.
class ViewConeTest : public HouseAiFixture {
 protected:
  void SetUp() override {
    BuildFloor();
    father = &BuildFather();
    fov = father->gameObject().GetComponentInChildren<FieldOfView>();
    engine::SceneObject& wall = Make("Wall");
    wall.SetLayer(kObstruction);
    wall.transform().SetPosition({0, 1, -8 - 2.0f});  // he faces the TV, towards -Z
    wall.AddComponent<engine::BoxCollider>().size = {1, 2, 0.2f};
    this->wall = &wall;
    engine::SceneObject& coneObject = father->gameObject().CreateChild("ViewCone");
    cone = &coneObject.AddComponent<ViewCone>();
    cone->fieldOfView = fov;
    engine::SceneObject& alert = father->gameObject().CreateChild("Alert");
    alert.SetActive(false);
    father->alertMark = &alert;
    w.StepFrames(2);
  }
  const engine::MeshFilter& Filter() { return *cone->GetComponent<engine::MeshFilter>(); }
  Vec3 Eyes() { return fov->transform().position(); }

  float MiddleReach() { return FlatDistance(cone->rim()[cone->rim().size() / 2], Eyes()); }

  FatherHandler* father = nullptr;
  FieldOfView* fov = nullptr;
  ViewCone* cone = nullptr;
  engine::SceneObject* wall = nullptr;
};

TEST_F(ViewConeTest, TheFanHasTheConesReachAndStopsAtWalls) {
  const auto& rim = cone->rim();
  ASSERT_EQ(rim.size(), static_cast<size_t>(cone->segments) + 1);
  // The middle ray meets the wall; the edges, 45 degrees out, pass beside it and reach the full radius.
  EXPECT_NEAR(FlatDistance(rim[rim.size() / 2], Eyes()), 1.9f, 0.05f);
  EXPECT_NEAR(FlatDistance(rim.front(), Eyes()), fov->radius, 0.01f);
  EXPECT_NEAR(FlatDistance(rim.back(), Eyes()), fov->radius, 0.01f);
  const Vec3 left = glm::normalize(rim.front() - Eyes()), right = glm::normalize(rim.back() - Eyes());
  EXPECT_NEAR(
      glm::degrees(std::acos(glm::dot(engine::Vec2{left.x, left.z} / glm::length(engine::Vec2{left.x, left.z}),
                                      engine::Vec2{right.x, right.z} / glm::length(engine::Vec2{right.x, right.z})))),
      fov->angle, 0.5f);
  // On the floor, see-through, and drawn as a fan of triangles.
  EXPECT_NEAR(rim.front().y, father->transform().position().y + cone->floorHeight, 1e-3f);
  EXPECT_LT(Filter().color.a, 1.0f);
  EXPECT_EQ(Filter().mesh->triangleCount(), static_cast<size_t>(cone->segments));
}

TEST_F(ViewConeTest, AChaseTurnsItRedAndLongerAndShowsTheAlert) {
  const uint64_t revision = Filter().mesh->revision;
  EXPECT_EQ(Filter().color, cone->calmColor);
  EXPECT_FALSE(father->alertMark->activeSelf());
  father->GoForPlayer(fov);
  w.Step();
  EXPECT_EQ(Filter().color, cone->chaseColor);
  EXPECT_GT(Filter().mesh->revision, revision);  // drawn afresh each frame
  EXPECT_NEAR(FlatDistance(cone->rim().front(), Eyes()), 2 * 4.0f, 0.3f);
  EXPECT_TRUE(father->alertMark->activeSelf());
  EXPECT_FALSE(father->State->IsShown());  // the alert speaks instead of the status line

  father->DontGoForPlayerAndGoToOrignalPosition(fov);
  w.Step();
  EXPECT_EQ(Filter().color, cone->calmColor);
  EXPECT_FALSE(father->alertMark->activeSelf());
  EXPECT_TRUE(father->State->IsShown());
  EXPECT_EQ(father->State->text(), "Father is Watching TV");
}

// A fan whose parent stands still is kept as it is, until something that could block its rays moves within its
// reach, changes layer, or the parent turns.
TEST_F(ViewConeTest, AStillFanIsKeptUntilWhatItSeesChanges) {
  const auto revision = [&] { return Filter().mesh->revision; };
  engine::SceneObject& far = Make("FarBox");
  far.SetLayer(kObstruction);
  far.transform().SetPosition({30, 1, 0});
  far.AddComponent<engine::BoxCollider>();
  w.StepFrames(2);
  uint64_t kept = revision();
  w.StepFrames(3);
  EXPECT_EQ(revision(), kept);
  far.transform().SetPosition({30, 1, 5});  // well out of his reach
  w.StepFrames(2);
  EXPECT_EQ(revision(), kept);

  wall->transform().SetPosition({0, 1, -8 - 3.0f});  // the wall a metre further away
  w.Step();
  EXPECT_GT(revision(), kept);
  EXPECT_NEAR(MiddleReach(), 2.9f, 0.05f);

  kept = revision();
  wall->SetLayer(0);  // no longer in the way of his sight
  w.Step();
  EXPECT_GT(revision(), kept);
  EXPECT_NEAR(MiddleReach(), fov->radius, 0.01f);

  kept = revision();
  father->transform().SetRotation(engine::math::LookRotation({1, 0, 0}));
  w.Step();
  EXPECT_GT(revision(), kept);
  const Vec3 middle = cone->rim()[cone->rim().size() / 2] - Eyes();
  EXPECT_GT(middle.x, 0.9f * fov->radius);
}

}  // namespace
}  // namespace sneak::test
