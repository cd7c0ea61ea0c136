#pragma once

// Cheaper ways to draw a model's mesh that look the same where they are used. The software rasteriser pays for
// every index it is sent (its vertex work runs on the thread that draws), so:
//   - a part that spreads over the whole level (the house's window frames, its outer walls) is cut into pieces
//     by a grid, each with its own box, so the pieces out of the camera's view are not sent at all;
//   - a figure's shadow is drawn from a coarse copy of its mesh: its vertices merged where they lie close
//     together on the same bone. The shadow's soft edge hides the difference; its shape stays the figure's.

#include <cstdint>
#include <vector>

#include "engine/render/Model.h"

namespace engine::mesh_pieces {

// A run of indices and the box (in the mesh's own space) of the triangles it draws.
struct Piece {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Vec3 lo{0}, hi{0};
};

// Reorders the triangles of indices[first, first + count) so that those whose first corners fall in the same cell
// of a grid `cell` units across follow each other (a quad's two triangles, which start at the same corner, stay
// side by side), and returns the runs, in the order of their cells; a run of fewer
// than `minIndices` indices is joined with the next (a draw costs more than a few triangles do). A submesh
// that makes one piece stays in its order. Triangles with a corner out of the vertex range come last.
std::vector<Piece> SplitIntoCells(const std::vector<Vec3>& positions, std::vector<uint32_t>& indices, uint32_t first,
                                  uint32_t count, float cell, uint32_t minIndices = 0);

// A coarse copy of a skinned mesh for its shadow: in each submesh the vertices bound to the same bone (their
// heaviest joint) and lying in the same cell of a grid `cell` units across become one, at their mean position,
// with the first one's joints and weights; the triangles left with three distinct corners are kept, each once.
// `ranges[i]` is submesh i's run in `indices`.
struct CoarseMesh {
  std::vector<Vec3> positions;
  std::vector<JointIndices> joints;
  std::vector<Vec4> weights;
  std::vector<uint32_t> indices;
  std::vector<Piece> ranges;
};
CoarseMesh Coarsen(const ModelMesh& mesh, float cell);

// A skinned mesh's box (in the mesh's own space) round the vertices each joint moves, those with a weight
// above zero on it; `empty` for a joint that moves none. Taken by their joints' matrices these boxes hold the
// whole skinned mesh in every pose (a skinned vertex is a weighted mean of where its joints take it), and they
// hug a figure far closer than its whole box taken by every joint. Empty for a mesh that is not skinned.
struct JointBox {
  Vec3 lo{0}, hi{0};
  bool empty = true;
};
std::vector<JointBox> JointBoxes(const ModelMesh& mesh);

// The normal all the vertices of a piece of a still mesh share (a piece of a flat wall), or zero: they differ,
// the mesh has none, or it moves (bones, blend shapes).
Vec3 SharedNormal(const ModelMesh& mesh, const std::vector<uint32_t>& indices, const Piece& piece);

// Whether a flat piece with that normal, placed by `model`, is turned away from a light shining along
// `lightDirection`, so that it takes none of the light: its normal taken to the world as the lighting takes it
// (by the inverse transpose, which keeps a mirrored part's normal on its outer side) points against the light
// by more than a rounding error. False for a zero normal.
bool TurnedFromLight(Vec3 normal, const Mat4& model, Vec3 lightDirection);

}  // namespace engine::mesh_pieces
