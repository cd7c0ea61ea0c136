// What walls hide from the camera: a box behind a wall is hidden, anything that may show is not (in front of
// the wall, past its edge, seen through a doorway, reaching behind the camera, behind a wall that does not
// cover it whole).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/OcclusionGrid.h"

namespace {

using engine::Mat4;
using engine::OcclusionGrid;
using engine::Quat;
using engine::Vec3;

constexpr int kWidth = 1280, kHeight = 720;

// The camera at the origin looking along +Z.
Mat4 CameraViewProj() {
  return engine::camera_math::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.1f, 100) *
         engine::camera_math::View(Vec3(0), Quat(1, 0, 0, 0));
}

// A wall facing the camera at depth z from x0 to x1, y from -10 to 10: one quad, as two triangles sharing an
// edge (a, b, c then a, c, d), or wound the other way round (a, c, b then a, d, c).
struct Wall {
  float x0, x1, z;
  bool mirrored = false;
};

void AddWall(OcclusionGrid& grid, const Wall& w) {
  const std::vector<Vec3> p = {{w.x0, -10, w.z}, {w.x1, -10, w.z}, {w.x1, 10, w.z}, {w.x0, 10, w.z}};
  const std::vector<uint32_t> idx =
      w.mirrored ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
  grid.AddTriangles(Mat4(1), p, idx, 0, idx.size());
}

TEST(OcclusionGrid, WallsHideOnlyWhatIsWhollyBehindThem) {
  struct Case {
    const char* what;
    std::vector<Wall> walls;
    Vec3 lo, hi;
    bool hidden;
  };
  const Case cases[] = {
      {"behind a wall", {{-10, 10, 5}}, {-1, -1, 8}, {1, 1, 9}, true},
      {"behind a wall wound the other way", {{-10, 10, 5, true}}, {-1, -1, 8}, {1, 1, 9}, true},
      {"in front of the wall", {{-10, 10, 5}}, {-1, -1, 3}, {1, 1, 4}, false},
      {"reaching through the wall", {{-10, 10, 5}}, {-1, -1, 4}, {1, 1, 9}, false},
      {"past the wall's edge", {{-10, 0.5f, 5}}, {0, -1, 8}, {1, 1, 9}, false},
      {"seen through the doorway", {{-10, -0.5f, 5}, {0.5f, 10, 5}}, {-0.2f, -1, 8}, {0.2f, 1, 9}, false},
      {"behind the wall beside the doorway", {{-10, -0.5f, 5}, {0.5f, 10, 5}}, {-3, -1, 8}, {-2, 1, 9}, true},
      {"behind two walls side by side, neither covering it whole",
       {{-10, 0.3f, 5}, {0.3f, 10, 5}},
       {-1, -1, 8},
       {1, 1, 9},
       false},
      {"reaching behind the camera", {{-10, 10, 5}}, {-1, -1, -1}, {1, 1, 9}, false},
      {"no walls", {}, {-1, -1, 8}, {1, 1, 9}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OcclusionGrid grid;
    grid.Begin(CameraViewProj(), kWidth, kHeight);
    for (const Wall& w : c.walls) AddWall(grid, w);
    EXPECT_EQ(grid.Hides(c.lo, c.hi), c.hidden);
  }
}

TEST(OcclusionGrid, ASurfaceReachingBehindTheCameraOrAnOrthographicViewHidesNothing) {
  OcclusionGrid grid;
  grid.Begin(CameraViewProj(), kWidth, kHeight);
  // A floor-like slab from behind the camera to far ahead, tilted up in front of the box.
  const std::vector<Vec3> p = {{-10, -10, -2}, {10, -10, -2}, {10, 10, 6}, {-10, 10, 6}};
  const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
  grid.AddTriangles(Mat4(1), p, idx, 0, idx.size());
  EXPECT_FALSE(grid.Hides({-1, -1, 20}, {1, 1, 21}));
  EXPECT_TRUE(grid.empty());

  OcclusionGrid ortho;
  ortho.Begin(glm::orthoLH_NO(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f), kWidth, kHeight);
  AddWall(ortho, {-10, 10, 5});
  EXPECT_FALSE(ortho.Hides({-1, -1, 8}, {1, 1, 9}));
}

TEST(OcclusionGrid, AOneSidedWallHidesOnlyFromItsFront) {
  // Wound a, b, c then a, c, d as seen from the camera: counter-clockwise on the screen, its back turned to
  // the camera; the other winding faces it.
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "facing the camera" : "its back to the camera");
    OcclusionGrid grid;
    grid.Begin(CameraViewProj(), kWidth, kHeight);
    const std::vector<Vec3> p = {{-10, -10, 5}, {10, -10, 5}, {10, 10, 5}, {-10, 10, 5}};
    const std::vector<uint32_t> idx =
        mirrored ? std::vector<uint32_t>{0, 2, 1, 0, 3, 2} : std::vector<uint32_t>{0, 1, 2, 0, 2, 3};
    grid.AddTriangles(Mat4(1), p, idx, 0, idx.size(), /*frontOnly=*/true);
    EXPECT_EQ(grid.Hides({-1, -1, 8}, {1, 1, 9}), mirrored);
  }
}

TEST(OcclusionGrid, AWallPlacedByItsModelMatrixHides) {
  OcclusionGrid grid;
  grid.Begin(CameraViewProj(), kWidth, kHeight);
  // The wall built at z = 0 and moved 5 ahead.
  const std::vector<Vec3> p = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
  const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
  grid.AddTriangles(glm::translate(Mat4(1), Vec3(0, 0, 5)), p, idx, 0, idx.size());
  EXPECT_TRUE(grid.Hides({-1, -1, 8}, {1, 1, 9}));
  EXPECT_FALSE(grid.Hides({-1, -1, 3}, {1, 1, 4}));
}

}  // namespace
