#pragma once

// What the walls hide, worked out on the CPU before anything is sent to be drawn: the house is rooms joined by
// doorways, and most of what stands in the camera's view cone is in the other rooms. The big still surfaces
// (walls, floors, ceilings) are laid into a coarse grid over the screen, each cell keeping how far away, at
// most, the nearest surface that covers the whole cell is; a box all of whose cells are covered by surfaces
// nearer than its nearest point cannot be seen and is not drawn.
//
// It never hides what shows: a cell counts as covered only when one triangle, or one flat convex quad (the two
// triangles of a wall's face), covers all of it, and a surface's distance over a cell is its farthest there.
// Surfaces that reach behind the camera's near plane are left out, and a box reaching behind it is always seen.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class OcclusionGrid {
 public:
  // Starts a frame: the camera's view-projection (a perspective one; an orthographic camera hides nothing
  // here), the screen's size in pixels, and the grid's cell size in pixels.
  void Begin(const Mat4& viewProj, int width, int height, int cellPixels = 4);
  // Lays in the triangles indices[first, first + count) of positions under `model`. With `frontOnly` only those
  // turned to the camera (clockwise on the screen, the engine's front faces) count: a one-sided surface's back
  // faces are not drawn, and from inside a closed one-sided box its walls hide nothing.
  void AddTriangles(const Mat4& model, const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                    size_t first, size_t count, bool frontOnly = false);
  // Whether the world box lo..hi is behind the surfaces laid in, wherever it falls on the screen.
  bool Hides(Vec3 lo, Vec3 hi) const;
  // Whether anything was laid in since Begin.
  bool empty() const { return empty_; }

 private:
  struct ScreenPoint {
    float x, y;  // pixels
    float q;     // 1 / distance along the view (1/w), which varies linearly over a flat surface on the screen
  };
  bool Project(const Mat4& m, Vec3 p, ScreenPoint& out) const;
  static bool FlatConvexQuad(const ScreenPoint* corners);
  void Fill(const ScreenPoint* corners, int n);

  Mat4 viewProj_{1};
  int width_ = 0, height_ = 0, cell_ = 4, cols_ = 0, rows_ = 0;
  bool perspective_ = false;
  bool empty_ = true;
  std::vector<float> far_;  // per cell: the farthest distance of the nearest surface covering all of it
};

}  // namespace engine
