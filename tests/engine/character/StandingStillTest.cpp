// A character standing still keeps the answer of its last move while nothing near it changes; these cases change
// something near it in every way the physics can see, and the character must notice each of them at once.
#include <functional>

#include "CharacterFixture.h"

namespace {
using namespace engine;
using sneak::test::CharacterTest;

TEST_F(CharacterTest, StandingStillNoticesEveryChangeUnderOrAroundIt) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& floor)> change;
    bool falls;
  };
  const Case cases[] = {
      {"the floor switched off", [](SceneObject& floor) { floor.SetActive(false); }, true},
      {"the floor's collider disabled", [](SceneObject& floor) { floor.GetComponent<Collider>()->SetEnabled(false); },
       true},
      {"the floor moved away",
       [](SceneObject& floor) {
         floor.transform().SetPosition({0, -0.5f, 30});
       },
       true},
      {"the floor's centre moved away",
       [](SceneObject& floor) {
         floor.GetComponent<Collider>()->center = {0, 0, 30};
       },
       true},
      {"the floor shrunk",
       [](SceneObject& floor) {
         floor.GetComponent<BoxCollider>()->size = {0.1f, 1, 0.1f};
       },
       true},
      {"the floor made a trigger", [](SceneObject& floor) { floor.GetComponent<Collider>()->isTrigger = true; }, true},
      {"the floor moved to a layer the character walks through",
       [](SceneObject& floor) { floor.SetLayer(LayerMask::NameToLayer("Ignore Raycast")); }, true},
      {"a box moved under the feet, lifting it",
       [this](SceneObject&) {
         Block("lift", {0, 0.2f, 0}, {1, 1, 1});
       },
       false},
      {"a far-away box moved (nothing to notice)",
       [this](SceneObject&) {
         Block("far", {15, 0.5f, 15}, {1, 1, 1});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A plate half a metre above the big floor.
    SceneObject& floor = Block("plate", {0, 0.45f, 0}, {2, 0.1f, 2});
    controller->Teleport({0, 0.55f, 0});
    w.StepFrames(30);  // standing on the plate, still
    ASSERT_TRUE(controller->isGrounded());
    const float standing = position().y;
    ASSERT_NEAR(standing, 0.5f, 0.03f);
    c.change(floor);
    w.StepFrames(20);
    if (c.falls) {
      // Down to the big floor, half a metre lower.
      EXPECT_LT(position().y, standing - 0.3f);
    } else if (std::string(c.what).starts_with("a box moved under")) {
      EXPECT_GT(position().y, standing + 0.05f);
    } else {
      EXPECT_EQ(position().y, standing);
    }
    w->Destroy(&floor);
    if (SceneObject* lift = w->Find("lift")) w->Destroy(lift);
    if (SceneObject* far = w->Find("far")) w->Destroy(far);
    w.Step();
  }
}

}  // namespace
