/*
 * Prepares triangle meshes for cheaper drawing by working on ranges of their index lists.
 * SplitIntoCells() regroups a range into compact neighbouring pieces, and Coarsen() builds a
 * smaller mesh by merging nearby vertices; both track bounds through EmptyPiece(), Grow() and
 * Close(). JointBoxes() bounds the vertices each joint moves. SharedNormal() finds the one normal
 * of a flat piece, which TurnedFromLight() can then test against a light.
 */
#include "engine/render/MeshPieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

namespace engine::mesh_pieces {

namespace {

using Cell = std::tuple<int, int, int>;

Cell CellOf(Vec3 p, float cell) {
  // Floor rather than a plain cast, which rounds toward zero and would put -0.5 and 0.5 in the
  // same cell of size 1.
  const auto c = [cell](float v) { return static_cast<int>(std::floor(v / cell)); };
  return {c(p.x), c(p.y), c(p.z)};
}

void Grow(Piece& piece, Vec3 p) {
  piece.lo = glm::min(piece.lo, p);
  piece.hi = glm::max(piece.hi, p);
}

Piece EmptyPiece(uint32_t first) {
  Piece p;
  p.firstIndex = first;
  // An inside-out box, so the first Grow() sets both corners to its point. Close() must follow, to
  // turn a box that got no point into a zero one.
  p.lo = Vec3(std::numeric_limits<float>::max());
  p.hi = -p.lo;
  return p;
}

void Close(Piece& p) {
  if (p.lo.x > p.hi.x) p.lo = p.hi = Vec3(0);
}

}  // namespace

std::vector<Piece> SplitIntoCells(const std::vector<Vec3>& positions, std::vector<uint32_t>& indices, uint32_t first,
                                  uint32_t count, float cell, uint32_t minIndices) {
  // Computed in size_t so that `first + count` cannot wrap around; a range past the end is cut to
  // what exists.
  const size_t end = std::min(indices.size(), size_t{first} + count);
  first = static_cast<uint32_t>(std::min(size_t{first}, end));
  std::map<Cell, std::vector<uint32_t>> cells;
  std::vector<uint32_t> rest;  // triangles with a corner out of range, and a last incomplete one
  size_t t = first;
  for (; t + 2 < end; t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // Written as !(cell > 0) so that NaN is caught along with zero and negative sizes. Every
    // triangle then goes to `rest`, giving one piece in the original order.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size() || !(cell > 0)) {
      rest.insert(rest.end(), {a, b, c});
      continue;
    }
    // By its first corner: the two triangles of a quad, which start at the same corner, stay together.
    std::vector<uint32_t>& run = cells[CellOf(positions[a], cell)];
    run.insert(run.end(), {a, b, c});
  }
  rest.insert(rest.end(), indices.begin() + static_cast<ptrdiff_t>(t), indices.begin() + static_cast<ptrdiff_t>(end));
  // The runs, small ones joined with the next.
  std::vector<std::vector<uint32_t>> runs;
  bool open = false;
  for (auto& [key, run] : cells) {
    // A run takes in following cells until it holds `minIndices`. With a minimum of 6, cells of 3,
    // 3, 9 and 3 indices become runs of 6, 9 and 3, and the last 3 then join the 9 to make 12.
    if (open) {
      runs.back().insert(runs.back().end(), run.begin(), run.end());
    } else {
      runs.push_back(std::move(run));
    }
    open = runs.back().size() < minIndices;
  }
  if (open && runs.size() > 1) {  // a small last run joins the one before
    std::vector<uint32_t> last = std::move(runs.back());
    runs.pop_back();
    runs.back().insert(runs.back().end(), last.begin(), last.end());
  }
  // Kept as a piece of its own, however small, so the range still holds exactly the indices it
  // came with.
  if (!rest.empty()) runs.push_back(std::move(rest));
  const bool whole = runs.size() <= 1;
  std::vector<Piece> pieces;
  uint32_t at = first;
  for (const std::vector<uint32_t>& run : runs) {
    Piece p = EmptyPiece(at);
    for (uint32_t v : run) {
      // A single run holds the same triangles in any order, so the caller's order is left alone.
      // With several, overwriting is fine because the runs are copies.
      if (!whole) indices[at] = v;
      ++at;
      if (v < positions.size()) Grow(p, positions[v]);
    }
    p.indexCount = at - p.firstIndex;
    Close(p);
    pieces.push_back(p);
  }
  if (pieces.empty()) {
    pieces.push_back(EmptyPiece(first));
    Close(pieces.back());
  }
  return pieces;
}

CoarseMesh Coarsen(const ModelMesh& mesh, float cell) {
  CoarseMesh out;
  const bool skinned = mesh.joints.size() == mesh.positions.size() && mesh.weights.size() == mesh.positions.size();
  for (const ModelMesh::Submesh& sub : mesh.submeshes) {
    Piece range = EmptyPiece(static_cast<uint32_t>(out.indices.size()));
    std::map<std::tuple<int, int, int, int>, uint32_t> merged;  // (bone, cell) -> new vertex
    std::vector<Vec3> sums;
    std::vector<float> counts;
    std::unordered_map<uint32_t, uint32_t> newIndex;  // old vertex -> new vertex, in this submesh
    const size_t base = out.positions.size();
    const auto vertex = [&](uint32_t v) -> uint32_t {
      // Each old vertex is added to its average once per submesh, however many triangles use it.
      auto found = newIndex.find(v);
      if (found != newIndex.end()) return found->second;
      int bone = 0;
      if (skinned) {
        const Vec4& w = mesh.weights[v];
        int heaviest = 0;
        for (int k = 1; k < 4; ++k) {
          if (w[k] > w[heaviest]) heaviest = k;
        }
        bone = mesh.joints[v].j[heaviest];
      }
      const auto [cx, cy, cz] = CellOf(mesh.positions[v], cell);
      // The bone is part of the key, so vertices that follow different bones stay apart even in
      // one cell. A merged vertex keeps the joints and weights of the first vertex that landed in
      // it.
      auto [it, fresh] = merged.try_emplace({bone, cx, cy, cz}, static_cast<uint32_t>(out.positions.size()));
      if (fresh) {
        out.positions.push_back(Vec3(0));
        out.joints.push_back(skinned ? mesh.joints[v] : JointIndices{});
        out.weights.push_back(skinned ? mesh.weights[v] : Vec4(1, 0, 0, 0));
        sums.push_back(Vec3(0));
        counts.push_back(0);
      }
      // `sums` and `counts` start afresh for each submesh while `out.positions` runs on: with base
      // 100, vertex 103 uses slot 3.
      const size_t local = it->second - base;
      sums[local] += mesh.positions[v];
      counts[local] += 1;
      newIndex.emplace(v, it->second);
      return it->second;
    };
    std::set<std::array<uint32_t, 3>> seen;
    const size_t end = std::min(mesh.indices.size(), size_t{sub.firstIndex} + sub.indexCount);
    for (size_t t = sub.firstIndex; t + 2 < end; t += 3) {
      const uint32_t a0 = mesh.indices[t], b0 = mesh.indices[t + 1], c0 = mesh.indices[t + 2];
      if (a0 >= mesh.positions.size() || b0 >= mesh.positions.size() || c0 >= mesh.positions.size()) continue;
      const uint32_t a = vertex(a0), b = vertex(b0), c = vertex(c0);
      // Triangles with two corners merged have no area left. The sorted key below finds repeats
      // whatever their corner order, and the first one's winding is kept.
      if (a == b || b == c || a == c) continue;
      std::array<uint32_t, 3> key{a, b, c};
      std::sort(key.begin(), key.end());
      if (!seen.insert(key).second) continue;
      out.indices.insert(out.indices.end(), {a, b, c});
    }
    for (size_t i = 0; i < sums.size(); ++i) {
      // Positions are final only now, so the bounds are grown here. A count is at least 1, as each
      // slot is counted into as soon as it is made.
      out.positions[base + i] = sums[i] / counts[i];
      Grow(range, out.positions[base + i]);
    }
    range.indexCount = static_cast<uint32_t>(out.indices.size()) - range.firstIndex;
    Close(range);
    // Added even when no triangle survived, so ranges match the submeshes by position.
    out.ranges.push_back(range);
  }
  return out;
}

std::vector<JointBox> JointBoxes(const ModelMesh& mesh) {
  std::vector<JointBox> boxes;
  if (mesh.joints.size() != mesh.positions.size() || mesh.weights.size() != mesh.positions.size()) return boxes;
  for (size_t v = 0; v < mesh.positions.size(); ++v) {
    for (int k = 0; k < 4; ++k) {
      if (!(mesh.weights[v][k] != 0)) continue;
      const size_t j = mesh.joints[v].j[k];
      // The list is indexed by joint number and ends at the highest joint with a nonzero weight,
      // so callers must check its size before looking up a joint.
      if (j >= boxes.size()) boxes.resize(j + 1);
      JointBox& box = boxes[j];
      const Vec3 p = mesh.positions[v];
      box.lo = box.empty ? p : glm::min(box.lo, p);
      box.hi = box.empty ? p : glm::max(box.hi, p);
      box.empty = false;
    }
  }
  return boxes;
}

Vec3 SharedNormal(const ModelMesh& mesh, const std::vector<uint32_t>& indices, const Piece& piece) {
  // A zero vector means "no shared normal". Skinning and blend shapes can turn surfaces after
  // loading, so such meshes never get one.
  if (mesh.skinned() || !mesh.blendShapes.empty() || piece.indexCount == 0) return Vec3(0);
  Vec3 shared(0);
  for (uint32_t i = piece.firstIndex; i < piece.firstIndex + piece.indexCount; ++i) {
    if (i >= indices.size() || indices[i] >= mesh.normals.size()) return Vec3(0);
    const Vec3 n = mesh.normals[indices[i]];
    if (i == piece.firstIndex) {
      shared = n;
    } else if (n != shared) {
      return Vec3(0);
    }
  }
  return glm::length(shared) > 0.5f ? shared : Vec3(0);
}

bool TurnedFromLight(Vec3 normal, const Mat4& model, Vec3 lightDirection) {
  if (normal == Vec3(0)) return false;
  // The inverse transpose keeps the normal perpendicular to its surface under uneven scale.
  const Vec3 world = glm::transpose(glm::inverse(glm::mat3(model))) * normal;
  const float length = glm::length(world);
  // The small margin leaves surfaces edge-on to the light as not turned away. A normal of +Y with
  // light travelling along +Y gives -1, so true; with light travelling along -Y it gives +1, so
  // false.
  return length > 1e-6f && glm::dot(world / length, -lightDirection) < -1e-3f;
}

}  // namespace engine::mesh_pieces
