// A wide mesh part cut into pieces by a grid (each triangle drawn once, each piece's box holding its triangles),
// and a figure's coarse shadow copy (fewer triangles, each bone's vertices kept on that bone, nothing of the
// figure's outline lost), and the boxes round what each joint moves (holding the posed figure, whatever the pose).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <set>

#include "engine/render/MeshPieces.h"

namespace {

using engine::Mat4;
using engine::ModelMesh;
using engine::Vec3;
using engine::Vec4;
using engine::mesh_pieces::CoarseMesh;
using engine::mesh_pieces::JointBox;
using engine::mesh_pieces::Piece;

// A strip of `n` squares 1 long and `width` wide along X (two triangles each), starting at x0.
void AddStrip(ModelMesh& m, float x0, int n, uint16_t bone = 0, float width = 1) {
  for (int i = 0; i <= n; ++i) {
    for (float z : {0.0f, width}) {
      m.positions.push_back({x0 + static_cast<float>(i), 0, z});
      m.joints.push_back({{bone, 0, 0, 0}});
      m.weights.push_back({1, 0, 0, 0});
    }
  }
  const auto base = static_cast<uint32_t>(m.positions.size()) - static_cast<uint32_t>(2 * (n + 1));
  for (uint32_t i = 0; i < static_cast<uint32_t>(n); ++i) {
    const uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
  }
}

std::multiset<std::array<uint32_t, 3>> Triangles(const std::vector<uint32_t>& idx, size_t first, size_t count) {
  std::multiset<std::array<uint32_t, 3>> out;
  for (size_t t = first; t + 2 < first + count; t += 3) out.insert({idx[t], idx[t + 1], idx[t + 2]});
  return out;
}

TEST(MeshPieces, AWidePartIsCutByTheGridAndEveryTriangleIsDrawnOnceInsideItsPiecesBox) {
  struct Case {
    const char* what;
    int squares;
    float cell;
    uint32_t minIndices;
    size_t pieces;
  };
  const Case cases[] = {
      {"a 12 m strip in 4 m cells", 12, 4, 0, 3},
      {"a strip that fits in one cell stays whole", 3, 4, 0, 1},
      {"small runs join the next one", 12, 2, 18, 3},  // six cells of 12 indices, joined in twos
      {"a small last run joins the one before", 10, 4, 18, 2},
      {"no grid: one piece", 12, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ModelMesh m;
    m.indices = {7, 7, 7};  // another submesh's triangle before this one: left alone
    AddStrip(m, 0, c.squares);
    std::vector<uint32_t> idx = m.indices;
    const auto count = static_cast<uint32_t>(idx.size() - 3);
    const std::vector<Piece> pieces =
        engine::mesh_pieces::SplitIntoCells(m.positions, idx, 3, count, c.cell, c.minIndices);
    ASSERT_EQ(pieces.size(), c.pieces);
    EXPECT_EQ(idx[0], 7u);
    EXPECT_EQ(Triangles(idx, 3, count), Triangles(m.indices, 3, count));
    uint32_t next = 3;
    for (const Piece& p : pieces) {
      EXPECT_EQ(p.firstIndex, next);
      next += p.indexCount;
      for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
        const Vec3 v = m.positions[idx[i]];
        EXPECT_TRUE(glm::all(glm::lessThanEqual(p.lo, v)) && glm::all(glm::lessThanEqual(v, p.hi)));
      }
    }
    EXPECT_EQ(next, 3 + count);
    if (c.pieces == 1) {
      EXPECT_EQ(idx, m.indices) << "a whole part keeps its order";
    }
  }
}

TEST(MeshPieces, ACorruptIndexDoesNotLeaveTheBuffer) {
  ModelMesh m;
  AddStrip(m, 0, 12);
  m.indices.insert(m.indices.end(), {0, 1, 999});
  std::vector<uint32_t> idx = m.indices;
  const auto pieces = engine::mesh_pieces::SplitIntoCells(m.positions, idx, 0, static_cast<uint32_t>(idx.size()), 4);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces.back().indexCount, 3u);
  EXPECT_EQ(Triangles(idx, 0, idx.size()), Triangles(m.indices, 0, m.indices.size()));
}

TEST(MeshPieces, AFiguresShadowCopyHasFewerTrianglesOnTheSameBonesAndTheSameOutline) {
  ModelMesh m;
  AddStrip(m, 0, 40, 1, 8);  // 40 squares along X on bone 1...
  AddStrip(m, 0, 40, 2, 8);  // ...and the same again on bone 2, in its own submesh
  const auto half = static_cast<uint32_t>(m.indices.size() / 2);
  m.submeshes = {{0, half, 0}, {half, half, 1}};
  // Cells of 4: each bone's vertices merge in fours along X (eleven cells), both rows kept.
  const CoarseMesh coarse = engine::mesh_pieces::Coarsen(m, 4);
  ASSERT_EQ(coarse.ranges.size(), 2u);
  for (size_t s = 0; s < 2; ++s) {
    const Piece& r = coarse.ranges[s];
    EXPECT_GT(r.indexCount, 0u);
    EXPECT_LT(r.indexCount, half / 3);
    for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) {
      EXPECT_EQ(coarse.joints[coarse.indices[i]].j[0], s + 1) << "a vertex stays on its bone";
    }
    // The outline: still from one end of the strip to near the other, both rows.
    EXPECT_LT(r.lo.x, 2.0f);
    EXPECT_GT(r.hi.x, 38.0f);
    EXPECT_FLOAT_EQ(r.lo.z, 0.0f);
    EXPECT_FLOAT_EQ(r.hi.z, 8.0f);
  }
  std::set<std::array<uint32_t, 3>> seen;
  for (size_t t = 0; t + 2 < coarse.indices.size(); t += 3) {
    std::array<uint32_t, 3> k{coarse.indices[t], coarse.indices[t + 1], coarse.indices[t + 2]};
    EXPECT_TRUE(k[0] != k[1] && k[1] != k[2] && k[0] != k[2]) << "no triangle collapsed to a line";
    std::sort(k.begin(), k.end());
    EXPECT_TRUE(seen.insert(k).second) << "each triangle once";
  }
  // Vertices on different bones never merge, even where they coincide: eleven cells by two rows each.
  EXPECT_EQ(coarse.positions.size(), 44u);
}

// The box a box (lo..hi) takes under a matrix: round its eight corners.
void Grow(Vec3& lo, Vec3& hi, const Mat4& m, Vec3 boxLo, Vec3 boxHi) {
  for (int c = 0; c < 8; ++c) {
    const Vec3 p(m * Vec4(c & 1 ? boxHi.x : boxLo.x, c & 2 ? boxHi.y : boxLo.y, c & 4 ? boxHi.z : boxLo.z, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

TEST(MeshPieces, TheBoxesRoundWhatEachJointMovesHoldTheFigureInEveryPose) {
  // An arm along X: the upper half on joint 0, the lower half on joint 2, the elbow's vertices shared half and
  // half. Joints 1 and 3 are named for vertices with a zero weight: they move nothing.
  ModelMesh m;
  for (int i = 0; i <= 20; ++i) {
    for (float z : {-0.1f, 0.1f}) {
      const float x = static_cast<float>(i) * 0.1f;
      m.positions.push_back({x, 0.05f * static_cast<float>(i % 3), z});
      if (i < 9) {
        m.joints.push_back({{0, 3, 0, 0}});
        m.weights.push_back({1, 0, 0, 0});
      } else if (i <= 11) {
        m.joints.push_back({{0, 2, 1, 0}});
        m.weights.push_back({0.5f, 0.5f, 0, 0});
      } else {
        m.joints.push_back({{2, 1, 0, 0}});
        m.weights.push_back({1, 0, 0, 0});
      }
    }
  }
  const std::vector<JointBox> boxes = engine::mesh_pieces::JointBoxes(m);
  ASSERT_EQ(boxes.size(), 3u) << "joints past the last one with a weight have no box";
  EXPECT_FALSE(boxes[0].empty);
  EXPECT_TRUE(boxes[1].empty);
  EXPECT_FALSE(boxes[2].empty);
  EXPECT_FLOAT_EQ(boxes[0].lo.x, 0.0f);
  EXPECT_FLOAT_EQ(boxes[0].hi.x, 1.1f);
  EXPECT_FLOAT_EQ(boxes[2].lo.x, 0.9f);
  EXPECT_FLOAT_EQ(boxes[2].hi.x, 2.0f);

  // Poses: the elbow bent by various angles, the whole arm moved and turned, one joint scaled.
  const Mat4 elbow = glm::translate(Mat4(1), Vec3(1, 0, 0));
  const Mat4 back = glm::translate(Mat4(1), Vec3(-1, 0, 0));
  for (const float bend : {0.0f, 0.7f, 1.6f, 3.0f}) {
    for (const float turn : {0.0f, 2.2f}) {
      SCOPED_TRACE(testing::Message() << "bend " << bend << ", turn " << turn);
      const Mat4 root = glm::translate(Mat4(1), Vec3(4, 1, -3)) * glm::rotate(Mat4(1), turn, Vec3(0, 1, 0));
      const Mat4 joint[4] = {
          root, glm::scale(Mat4(1), Vec3(50)),
          root * elbow * glm::rotate(Mat4(1), bend, Vec3(0, 0, 1)) * glm::scale(Mat4(1), Vec3(1, 1.2f, 1)) * back,
          glm::translate(Mat4(1), Vec3(100, 0, 0))};
      Vec3 lo(std::numeric_limits<float>::max()), hi = -lo, wholeLo = lo, wholeHi = hi;
      for (size_t j = 0; j < 3; j += 2) {
        Grow(lo, hi, joint[j], boxes[j].lo, boxes[j].hi);
        Grow(wholeLo, wholeHi, joint[j], Vec3(0, 0, -0.1f), Vec3(2, 0.1f, 0.1f));
      }
      for (size_t v = 0; v < m.positions.size(); ++v) {
        Vec3 p(0);
        for (int k = 0; k < 4; ++k) {
          const float w = m.weights[v][k];
          if (w != 0) p += Vec3(joint[m.joints[v].j[k]] * Vec4(m.positions[v], 1)) * w;
        }
        EXPECT_TRUE(glm::all(glm::lessThanEqual(lo - 1e-4f, p)) && glm::all(glm::lessThanEqual(p, hi + 1e-4f)))
            << "vertex " << v;
      }
      if (bend > 1) {
        // Bent, the arm's box is well inside the box of the whole mesh taken by both joints.
        const Vec3 size = hi - lo, whole = wholeHi - wholeLo;
        EXPECT_LT(size.x * size.y * size.z, 0.75f * whole.x * whole.y * whole.z);
      }
    }
  }
  EXPECT_TRUE(engine::mesh_pieces::JointBoxes(ModelMesh{}).empty()) << "a mesh that is not skinned has none";
}

// A flat piece (every vertex the same normal) is known by its normal; a bent one, a moving mesh's or a broken
// run's is not. Whether it is turned from a light goes by its normal as the lighting places it: rotated,
// stretched and mirrored parts included (the renderer leaves out the sun's shadows on the pieces turned away).
TEST(MeshPieces, AFlatPieceKnowsWhetherItIsTurnedFromTheLight) {
  ModelMesh flat;
  AddStrip(flat, 0, 2);
  flat.joints.clear();  // a still mesh
  flat.weights.clear();
  flat.normals.assign(flat.positions.size(), Vec3{0, 1, 0});
  const Piece all{0, static_cast<uint32_t>(flat.indices.size())};
  EXPECT_EQ(engine::mesh_pieces::SharedNormal(flat, flat.indices, all), Vec3(0, 1, 0));
  ModelMesh bent = flat;
  bent.normals.back() = Vec3{0, 0.8f, 0.6f};
  EXPECT_EQ(engine::mesh_pieces::SharedNormal(bent, bent.indices, all), Vec3(0));
  ModelMesh moving;  // on bones
  AddStrip(moving, 0, 2);
  moving.normals.assign(moving.positions.size(), Vec3{0, 1, 0});
  EXPECT_EQ(engine::mesh_pieces::SharedNormal(moving, moving.indices, all), Vec3(0));
  std::vector<uint32_t> broken = flat.indices;
  broken[1] = 999;
  EXPECT_EQ(engine::mesh_pieces::SharedNormal(flat, broken, all), Vec3(0));

  const Vec3 sunDown{0, -1, 0};                          // the sun overhead
  const Vec3 slanting = glm::normalize(Vec3{0, -1, 1});  // a sun low in the south, shining north
  const Mat4 laidUp = glm::rotate(Mat4(1), glm::radians(-90.0f), Vec3(1, 0, 0));
  const Mat4 laidDown = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
  const Mat4 mirrored = glm::scale(Mat4(1), Vec3(-1, 1, 1)), upsideDown = glm::scale(Mat4(1), Vec3(1, -1, 1));
  const Mat4 stretched = glm::scale(Mat4(1), Vec3(10, 1, 1));
  const Vec3 slope = glm::normalize(Vec3{-1, 0.2f, 0}), fromTheSide = glm::normalize(Vec3{-1, -1, 0});
  struct Case {
    const char* what;
    Vec3 normal;
    Mat4 model;
    Vec3 light;
    bool turnedAway;
  };
  const Case cases[] = {
      {"a floor under the sun", {0, 1, 0}, Mat4(1), sunDown, false},
      {"a ceiling's underside", {0, -1, 0}, Mat4(1), sunDown, true},
      {"a wall the sun grazes", {1, 0, 0}, Mat4(1), sunDown, false},
      {"a wall's face laid down to face up", {0, 0, 1}, laidUp, slanting, false},
      {"the same face laid down to face down", {0, 0, 1}, laidDown, slanting, true},
      {"a floor mirrored across", {0, 1, 0}, mirrored, sunDown, false},
      {"a floor turned upside down by a mirror", {0, 1, 0}, upsideDown, sunDown, true},
      {"a steep slope stretched along its foot, lit from its side", slope, stretched, fromTheSide, false},
      {"a wall facing south, into that sun", {0, 0, -1}, Mat4(1), slanting, false},
      {"a wall facing north, away from it", {0, 0, 1}, Mat4(1), slanting, true},
      {"no shared normal", {0, 0, 0}, Mat4(1), sunDown, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::mesh_pieces::TurnedFromLight(c.normal, c.model, c.light), c.turnedAway) << c.what;
  }
}

}  // namespace
