/*
 * Pins down the camera's conventions: where world points land on the screen, how rays lead back
 * from it, which camera is drawn and which one counts as main. The projection tests build a camera
 * at a known pose and compare its results with values that can be worked out by hand. The
 * selection tests switch objects and components on and off and ask again after each change. The
 * last two tests need no world: one checks the bare projection matrix, the other the names under
 * which scene files find these types.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

// The centre is (640, 360), the point the projection tests measure from.
constexpr Vec2 kScreen{1280, 720};

struct CameraFixture : ::testing::Test {
  sneak::test::TestWorld tw;
  // The depth here ranks cameras against each other for drawing; it is not a distance. The world
  // keeps the object, so the returned reference is good only as long as tw and that object live.
  Camera& MakeCamera(const char* name, float depth, Vec3 position = {0, 0, 0}, Vec3 euler = {0, 0, 0}) {
    auto& o = tw->CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(euler);
    auto& c = o.AddComponent<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(CameraFixture, ProjectsWithYUpPlusZForwardAndPlusXRight) {
  Camera& cam = MakeCamera("Main", 0);
  struct Case {
    Vec3 world;
    int sideX;  // -1 left of centre, 0 centre, 1 right
    int sideY;  // -1 below, 0 centre, 1 above
  } cases[] = {
      {{0, 0, 10}, 0, 0}, {{2, 0, 10}, 1, 0}, {{-2, 0, 10}, -1, 0}, {{0, 2, 10}, 0, 1}, {{0, -2, 10}, 0, -1},
  };
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world, kScreen);
    // The z of a screen point is the distance along the camera's forward, not the straight line to
    // the point: {2, 0, 10} is about 10.2 away but still gives 10.
    EXPECT_NEAR(s.z, 10, 1e-4);
    // Anything within one pixel of the middle counts as centred, so rounding does not decide a
    // case.
    auto side = [](float v, float mid) { return v > mid + 1 ? 1 : (v < mid - 1 ? -1 : 0); };
    EXPECT_EQ(side(s.x, 640), c.sideX) << c.world.x << "," << c.world.y;
    EXPECT_EQ(side(s.y, 360), c.sideY) << c.world.x << "," << c.world.y;
  }
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}, kScreen).z, 0) << "a point behind the camera has negative depth";
  EXPECT_TRUE(cam.IsVisible({0, 0, 10}, kScreen));
  EXPECT_FALSE(cam.IsVisible({0, 0, -10}, kScreen));
  // In front of the camera but far off to the side, so here the screen's edge rules the point out,
  // not its depth.
  EXPECT_FALSE(cam.IsVisible({100, 0, 10}, kScreen));
}

TEST_F(CameraFixture, VerticalFieldOfViewReachesTheScreenEdge) {
  Camera& cam = MakeCamera("Main", 0);
  cam.fieldOfView = 90;  // tan(45) = 1: at depth 10 the top edge is 10 up
  EXPECT_NEAR(cam.WorldToScreenPoint({0, 10, 10}, kScreen).y, 720, 0.05);
  // The field of view is vertical, so the width follows from the aspect: half the view is 10 high
  // at depth 10 and 10 * 1280 / 720, about 17.8, wide.
  EXPECT_NEAR(cam.WorldToScreenPoint({10 * 1280.0f / 720.0f, 0, 10}, kScreen).x, 1280, 0.05);
}

TEST_F(CameraFixture, RayThroughAScreenPointHitsWhatProjectsThere) {
  Camera& cam = MakeCamera("Main", 0, {1, 2, -3}, {20, 35, 0});
  const Vec3 targets[] = {{0, 0, 5}, {3, 1, 4}, {-2, 3, 8}};
  for (Vec3 target : targets) {
    const Vec3 s = cam.WorldToScreenPoint(target, kScreen);
    // The round trip holds only for points in front: a point behind the camera also projects
    // somewhere, but the ray through that spot leads away from it.
    ASSERT_GT(s.z, 0);
    const engine::ViewRay ray = cam.ScreenPointToRay({s.x, s.y}, kScreen);
    const Vec3 toTarget = glm::normalize(target - ray.origin);
    // A cosine above 0.99999 allows about a quarter of a degree between the two directions.
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
  }
  // The centre of the screen looks along the camera's forward.
  const engine::ViewRay centre = cam.ScreenPointToRay(kScreen * 0.5f, kScreen);
  EXPECT_GT(glm::dot(centre.direction, cam.transform().forward()), 0.99999f);
}

TEST_F(CameraFixture, TurningRightMovesTheWorldLeftOnScreen) {
  Camera& cam = MakeCamera("Main", 0, {0, 0, 0}, {0, 30, 0});
  // +30 degrees of yaw turns forward towards +X, so a point straight ahead on +Z is now to the left.
  EXPECT_LT(cam.WorldToScreenPoint({0, 0, 10}, kScreen).x, 640);
}

TEST_F(CameraFixture, TheEnabledCameraOfHighestDepthIsDrawn) {
  Camera& main = MakeCamera("Main", 0);
  main.gameObject().SetTag(Camera::kMainCameraTag);
  Camera& closeUp = MakeCamera("PadlockCamera", 5);
  // Switched off through its object here and through the component further down; either way the
  // camera drops out of the choice.
  closeUp.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Rendering(tw.world()), &main);
  closeUp.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Rendering(tw.world()), &closeUp);
  EXPECT_EQ(Camera::main(tw.world()), &main) << "the close-up view does not take the main camera's tag";
  closeUp.SetEnabled(false);
  EXPECT_EQ(Camera::Rendering(tw.world()), &main);
  main.SetEnabled(false);
  // With no camera enabled the answer is null, and a tag alone does not make a disabled camera
  // main, so callers have to expect null from both.
  EXPECT_EQ(Camera::Rendering(tw.world()), nullptr);
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
}

// The order of the objects decides, not the order in which they got their cameras: Second has its
// camera earlier, yet First wins until its camera is disabled.
TEST_F(CameraFixture, OfSeveralMainCamerasTheFirstInTheSceneIsMain) {
  auto& first = tw->CreateObject("First");
  auto& second = tw->CreateObject("Second");
  first.SetTag(Camera::kMainCameraTag);
  second.SetTag(Camera::kMainCameraTag);
  Camera& late = second.AddComponent<Camera>();  // given its camera before the first object was
  Camera& early = first.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(tw.world()), &early);
  early.SetEnabled(false);
  EXPECT_EQ(Camera::main(tw.world()), &late);
}

TEST(CameraMath, PerspectiveMapsNearAndFarToTheDepthRange) {
  const engine::Mat4 p = engine::camera_math::Perspective(60, 16.0f / 9.0f, 0.5f, 100);
  auto ndcZ = [&](float z) {
    // Depth is fed in as positive z, since the camera looks along +Z, and has to be divided by w
    // to reach the -1 to 1 range.
    const engine::Vec4 c = p * engine::Vec4(0, 0, z, 1);
    return c.z / c.w;
  };
  EXPECT_NEAR(ndcZ(0.5f), -1, 1e-4);
  EXPECT_NEAR(ndcZ(100), 1, 1e-4);
  // Degenerate settings from a scene still give a usable matrix.
  const engine::Mat4 bad = engine::camera_math::Perspective(0, 0, 0, -1);
  // A zero angle and a zero aspect invite a division by zero, and the far plane lies before the
  // near one, so every entry is checked for infinities and NaN.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(bad[i][j]));
}

}  // namespace

#include "engine/content/Reflect.h"

namespace {

TEST(RenderReflection, SceneFilesCanMakeCamerasLightsAndLabels) {
  for (const char* type : {"Camera", "Light", "Label"}) {
    const engine::content::TypeInfo* info = engine::content::TypeRegistry::Global().Find(type);
    // Stops the test on a missing type, which also makes the unchecked lookups of Camera and Label
    // below sound.
    ASSERT_TRUE(info) << type;
    EXPECT_TRUE(info->isComponent) << type;
  }
  const auto* camera = engine::content::TypeRegistry::Global().Find("Camera");
  for (const char* field : {"fieldOfView", "depth", "clearColor", "cullingMask"})
    EXPECT_TRUE(camera->FindField(field)) << field;
  EXPECT_TRUE(engine::content::TypeRegistry::Global().Find("Label")->FindField("text"));
}

}  // namespace
