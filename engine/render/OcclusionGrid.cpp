#include "engine/render/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kNear = 0.05f;  // nearer than this along the view, a point is taken as behind the camera
constexpr float kNone = std::numeric_limits<float>::infinity();

float Cross(const float ax, const float ay, const float bx, const float by) { return ax * by - ay * bx; }

}  // namespace

// Whether four corners in order make one flat convex quad: every turn the same way, and the fourth on the
// plane of the first three (its 1/w where that plane puts it).
bool OcclusionGrid::FlatConvexQuad(const ScreenPoint* q) {
  float turn[4];
  for (int i = 0; i < 4; ++i) {
    const ScreenPoint &u = q[i], &v = q[(i + 1) % 4], &w = q[(i + 2) % 4];
    turn[i] = Cross(v.x - u.x, v.y - u.y, w.x - v.x, w.y - v.y);
  }
  const bool convex = (turn[0] > 0 && turn[1] > 0 && turn[2] > 0 && turn[3] > 0) ||
                      (turn[0] < 0 && turn[1] < 0 && turn[2] < 0 && turn[3] < 0);
  const float area = Cross(q[1].x - q[0].x, q[1].y - q[0].y, q[2].x - q[0].x, q[2].y - q[0].y);
  if (!convex || std::abs(area) < 1e-6f) return false;
  // The weights of the fourth corner in the first three, applied to their 1/w.
  const float wb = Cross(q[3].x - q[0].x, q[3].y - q[0].y, q[2].x - q[0].x, q[2].y - q[0].y) / area;
  const float wc = Cross(q[1].x - q[0].x, q[1].y - q[0].y, q[3].x - q[0].x, q[3].y - q[0].y) / area;
  const float expected = q[0].q + wb * (q[1].q - q[0].q) + wc * (q[2].q - q[0].q);
  return std::abs(expected - q[3].q) <= 1e-4f * std::max(q[3].q, 1e-6f) + 1e-7f;
}

void OcclusionGrid::Begin(const Mat4& viewProj, int width, int height, int cellPixels) {
  viewProj_ = viewProj;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  cell_ = std::max(cellPixels, 1);
  cols_ = (width_ + cell_ - 1) / cell_;
  rows_ = (height_ + cell_ - 1) / cell_;
  // A perspective projection puts the view distance in w; an orthographic one leaves w at 1.
  perspective_ = std::abs(viewProj[0][3]) + std::abs(viewProj[1][3]) + std::abs(viewProj[2][3]) > 1e-6f;
  far_.assign(static_cast<size_t>(cols_) * static_cast<size_t>(rows_), kNone);
  empty_ = true;
}

bool OcclusionGrid::Project(const Mat4& m, Vec3 p, ScreenPoint& out) const {
  const Vec4 c = m * Vec4(p, 1);
  if (!(c.w > kNear)) return false;
  out.x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width_);
  out.y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height_);
  out.q = 1.0f / c.w;
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void OcclusionGrid::AddTriangles(const Mat4& model, const std::vector<Vec3>& positions,
                                 const std::vector<uint32_t>& indices, size_t first, size_t count, bool frontOnly) {
  if (!perspective_) return;
  const Mat4 m = viewProj_ * model;
  const size_t end = std::min(indices.size(), first + count);
  const auto corner = [&](uint32_t v, ScreenPoint& out) {
    return v < positions.size() && Project(m, positions[v], out);
  };
  for (size_t t = first; t + 2 < end; t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    ScreenPoint p[3];
    if (!corner(a, p[0]) || !corner(b, p[1]) || !corner(c, p[2])) continue;
    if (frontOnly && Cross(p[1].x - p[0].x, p[1].y - p[0].y, p[2].x - p[0].x, p[2].y - p[0].y) >= 0) continue;
    // The next triangle makes a quad with this one when the two share an edge (a wall's face: a, b, c then
    // a, c, d): the corner of each that the other lacks, o1 and o2, lie across the shared edge s1-s2.
    if (t + 5 < end) {
      const uint32_t x[3] = {a, b, c}, y[3] = {indices[t + 3], indices[t + 4], indices[t + 5]};
      const auto in = [](uint32_t v, const uint32_t* tri) { return v == tri[0] || v == tri[1] || v == tri[2]; };
      int lone1 = -1, lone2 = -1, shared = 0;
      for (int i = 0; i < 3; ++i) {
        if (in(x[i], y)) {
          ++shared;
        } else {
          lone1 = i;
        }
        if (!in(y[i], x)) lone2 = i;
      }
      ScreenPoint o2;
      if (shared == 2 && lone1 >= 0 && lone2 >= 0 && corner(y[lone2], o2)) {
        // o1, s1, o2, s2 in order round the quad.
        const ScreenPoint q[4] = {p[lone1], p[(lone1 + 1) % 3], o2, p[(lone1 + 2) % 3]};
        if (FlatConvexQuad(q)) {
          Fill(q, 4);
          t += 3;
          continue;
        }
      }
    }
    Fill(p, 3);
  }
}

// Marks the cells a flat convex polygon (three or four corners in order) covers whole, with its farthest
// distance over each.
void OcclusionGrid::Fill(const ScreenPoint* corners, int n) {
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const ScreenPoint &u = corners[i], &v = corners[(i + 1) % n];
    area += Cross(u.x, u.y, v.x, v.y);
  }
  if (std::abs(area) < 1e-3f) return;
  const float side = area > 0 ? 1.0f : -1.0f;
  // Each edge as a*x + b*y + c >= 0 inside.
  float ea[4], eb[4], ec[4];
  float minX = kNone, minY = kNone, maxX = -kNone, maxY = -kNone;
  for (int i = 0; i < n; ++i) {
    const ScreenPoint &u = corners[i], &v = corners[(i + 1) % n];
    ea[i] = -(v.y - u.y) * side;
    eb[i] = (v.x - u.x) * side;
    ec[i] = -(ea[i] * u.x + eb[i] * u.y);
    minX = std::min(minX, u.x);
    maxX = std::max(maxX, u.x);
    minY = std::min(minY, u.y);
    maxY = std::max(maxY, u.y);
  }
  // 1/w over the screen: q = qa*x + qb*y + qc, through the first three corners.
  const ScreenPoint &p0 = corners[0], &p1 = corners[1], &p2 = corners[2];
  const float det = Cross(p1.x - p0.x, p1.y - p0.y, p2.x - p0.x, p2.y - p0.y);
  if (std::abs(det) < 1e-6f) return;
  const float qa = Cross(p1.q - p0.q, p1.y - p0.y, p2.q - p0.q, p2.y - p0.y) / det;
  const float qb = Cross(p1.x - p0.x, p1.q - p0.q, p2.x - p0.x, p2.q - p0.q) / det;
  const float qc = p0.q - qa * p0.x - qb * p0.y;
  const float cell = static_cast<float>(cell_);
  const int c0 = std::max(0, static_cast<int>(std::floor(minX / cell)));
  const int c1 = std::min(cols_ - 1, static_cast<int>(std::floor(maxX / cell)));
  const int r0 = std::max(0, static_cast<int>(std::floor(minY / cell)));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor(maxY / cell)));
  for (int r = r0; r <= r1; ++r) {
    const float y0 = static_cast<float>(r) * cell;
    // The columns whose cells lie inside every edge: each edge, at the row's corner where it is least, bounds
    // the cells' left side from below or their right side from above.
    float left = static_cast<float>(c0) * cell, right = static_cast<float>(c1 + 1) * cell;
    for (int i = 0; i < n && left < right; ++i) {
      const float rest = eb[i] * (eb[i] < 0 ? y0 + cell : y0) + ec[i];
      if (ea[i] > 0) {
        left = std::max(left, -rest / ea[i]);
      } else if (ea[i] < 0) {
        right = std::min(right, -rest / ea[i]);
      } else if (rest < 0) {
        right = left;
      }
    }
    const int from = std::max(c0, static_cast<int>(std::ceil(left / cell)));
    const int to = std::min(c1, static_cast<int>(std::floor(right / cell)) - 1);
    float* row = &far_[static_cast<size_t>(r) * static_cast<size_t>(cols_)];
    for (int c = from; c <= to; ++c) {
      // The farthest point of the surface over the cell: where its 1/w is least.
      const float x0 = static_cast<float>(c) * cell;
      const float q = qa * (qa < 0 ? x0 + cell : x0) + qb * (qb < 0 ? y0 + cell : y0) + qc;
      if (!(q > 0)) continue;
      row[c] = std::min(row[c], 1.0f / q);
      empty_ = false;
    }
  }
}

bool OcclusionGrid::Hides(Vec3 lo, Vec3 hi) const {
  if (empty_ || !perspective_) return false;
  float minX = kNone, minY = kNone, maxX = -kNone, maxY = -kNone, nearest = kNone;
  for (int k = 0; k < 8; ++k) {
    const Vec4 c = viewProj_ * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1);
    if (!(c.w > kNear)) return false;
    const float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width_);
    const float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height_);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    nearest = std::min(nearest, c.w);  // the box's nearest point is at a corner: w is linear
  }
  if (!std::isfinite(minX + maxX + minY + maxY)) return false;
  const float cell = static_cast<float>(cell_);
  // Off the screen on every side: the frustum test's business; what is on the screen must be covered.
  const int c0 = std::max(0, static_cast<int>(std::floor(minX / cell)));
  const int c1 = std::min(cols_ - 1, static_cast<int>(std::floor(maxX / cell)));
  const int r0 = std::max(0, static_cast<int>(std::floor(minY / cell)));
  const int r1 = std::min(rows_ - 1, static_cast<int>(std::floor(maxY / cell)));
  if (c0 > c1 || r0 > r1) return false;
  for (int r = r0; r <= r1; ++r) {
    const float* row = &far_[static_cast<size_t>(r) * static_cast<size_t>(cols_)];
    for (int c = c0; c <= c1; ++c) {
      if (!(row[c] < nearest)) return false;
    }
  }
  return true;
}

}  // namespace engine
