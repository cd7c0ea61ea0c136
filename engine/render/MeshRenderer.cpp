/*
 * Finds what a renderer draws (mesh, materials, blend shapes, skin) in its model by name or index,
 * falling back in steps where something is missing. For a skinned mesh it also finds the scene
 * objects that serve as bones, keeps them with their ids, and makes one world matrix per joint
 * from them, which SkinnedPositions applies to the vertices. Mesh and skin are looked up on every
 * call, so a changed name takes effect at once; the bones are searched again only after Rebind, a
 * changed joint count or the loss of a bone. ModelInstance creates all node objects before any
 * renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

// ---- MeshRenderer

std::shared_ptr<const ModelMesh> MeshRenderer::sharedMeshPtr() const {
  if (!model) return nullptr;
  const int i = model->FindMesh(mesh);
  return i < 0 ? nullptr : model->meshes[static_cast<size_t>(i)];
}

// The pointer is borrowed from the model; a caller that must outlast the model's hold on the mesh
// takes sharedMeshPtr instead.
const ModelMesh* MeshRenderer::sharedMesh() const {
  if (!model) return nullptr;
  const int i = model->FindMesh(mesh);
  return i < 0 ? nullptr : model->meshes[static_cast<size_t>(i)].get();
}

size_t MeshRenderer::submeshCount() const {
  const ModelMesh* m = sharedMesh();
  return m ? m->submeshes.size() : 1;
}

// A null entry counts as missing. With one listed material, submesh 2 takes the model's material,
// and the default if its index there is -1. The reference may point into either list, so it lasts
// only until that list changes.
const std::shared_ptr<Material>& MeshRenderer::MaterialFor(size_t submesh) const {
  if (submesh < materials.size() && materials[submesh]) return materials[submesh];
  if (const ModelMesh* m = sharedMesh(); m && submesh < m->submeshes.size()) {
    const int index = m->submeshes[submesh].material;
    if (index >= 0 && static_cast<size_t>(index) < model->materials.size()) {
      return model->materials[static_cast<size_t>(index)];
    }
  }
  return models::DefaultMaterial();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty()) materials.resize(1);
  materials[0] = std::move(m);
}

// ---- SkinnedMeshRenderer

int SkinnedMeshRenderer::blendShapeCount() const {
  const ModelMesh* m = sharedMesh();
  return m ? static_cast<int>(m->blendShapes.size()) : 0;
}

std::string SkinnedMeshRenderer::GetBlendShapeName(int index) const {
  const ModelMesh* m = sharedMesh();
  if (!m || index < 0 || static_cast<size_t>(index) >= m->blendShapes.size()) return {};
  return m->blendShapes[static_cast<size_t>(index)].name;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view shapeName) const {
  const ModelMesh* m = sharedMesh();
  return m ? m->BlendShapeIndex(shapeName) : -1;
}

// A stored weight wins over the mesh's default. With two weights stored, index 3 reads
// defaultWeights[3], which exists because the loader makes one default per shape.
float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  const ModelMesh* m = sharedMesh();
  if (!m || index < 0 || static_cast<size_t>(index) >= m->blendShapes.size()) return 0;
  if (static_cast<size_t>(index) < blendShapeWeights.size()) return blendShapeWeights[static_cast<size_t>(index)];
  return m->defaultWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const ModelMesh* m = sharedMesh();
  if (!m || index < 0 || static_cast<size_t>(index) >= m->blendShapes.size()) return;
  // A stored entry hides the default, so the gap below the index is filled with defaults first:
  // setting shape 2 on an empty list stores defaults 0 and 1, then 2, and overwrites the last.
  const size_t i = static_cast<size_t>(index);
  while (blendShapeWeights.size() <= i) blendShapeWeights.push_back(m->defaultWeights[blendShapeWeights.size()]);
  blendShapeWeights[i] = weight;
}

const ModelSkin* SkinnedMeshRenderer::sharedSkin() const {
  if (!model) return nullptr;
  // An explicit skin number out of range gives null; only -1 leads to the search through the
  // nodes.
  if (skin >= 0)
    return static_cast<size_t>(skin) < model->skins.size() ? &model->skins[static_cast<size_t>(skin)] : nullptr;
  const int meshIndex = model->FindMesh(mesh);
  if (meshIndex < 0) return nullptr;
  for (const ModelNode& node : model->nodes) {
    if (node.mesh == meshIndex && node.skin >= 0) return &model->skins[static_cast<size_t>(node.skin)];
  }
  return model->skins.empty() ? nullptr : &model->skins[0];
}

namespace {

// Depth first, the root included. Children are pushed in reverse so that they are popped in their
// own order, and the first match in hierarchy order wins.
SceneObject* FindByName(SceneObject& root, std::string_view name) {
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->name() == name) return o;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

}  // namespace

const std::vector<SceneObject*>& SkinnedMeshRenderer::ResolvedBones() {
  const ModelSkin* s = sharedSkin();
  const size_t joints = s ? s->joints.size() : 0;
  bool stale = !resolved_ || resolvedBones_.size() != joints;
  if (!stale) {
    for (size_t j = 0; j < joints; ++j) {
      // Ids are checked because a pointer to a destroyed object can't be examined. A joint that
      // had no object keeps the empty id and does not force a new search on each call.
      if (resolvedIds_[j] != ObjectId{} && !Object::Resolve(resolvedIds_[j])) stale = true;
    }
  }
  if (stale) {
    resolvedBones_.assign(joints, nullptr);
    resolvedIds_.assign(joints, ObjectId{});
    if (!bones.empty()) {
      for (size_t j = 0; j < joints && j < bones.size(); ++j) resolvedBones_[j] = bones[j].Get();
    } else if (s) {
      SceneObject* root = rootBone.Get();
      if (!root) {
        for (SceneObject* o = &gameObject(); o; o = o->parent()) {
          if (o->GetComponent<ModelInstance>()) {
            root = o;
            break;
          }
        }
      }
      if (!root) root = &gameObject().root();
      for (size_t j = 0; j < joints; ++j) {
        const ModelNode& node = model->nodes[static_cast<size_t>(s->joints[j])];
        // The path comes first because node names are unique only among siblings; the search by
        // name serves hierarchies whose upper levels differ from the model's.
        SceneObject* bone = root->FindChild(node.path);
        resolvedBones_[j] = bone ? bone : FindByName(*root, node.name);
      }
    }
    for (size_t j = 0; j < joints; ++j) resolvedIds_[j] = resolvedBones_[j] ? resolvedBones_[j]->Id() : ObjectId{};
    resolved_ = true;
  }
  return resolvedBones_;
}

void SkinnedMeshRenderer::JointMatrices(std::vector<Mat4>& out) {
  const ModelSkin* s = sharedSkin();
  out.clear();
  if (!s) return;
  const std::vector<SceneObject*>& b = ResolvedBones();
  // A joint without its object leaves its vertices in the modelled pose, where the model's root stands.
  SceneObject* anchor = rootBone.Get();
  if (!anchor) anchor = gameObject().parent() ? gameObject().parent() : &gameObject();
  const Mat4& rest = anchor->transform().localToWorldMatrix();
  out.resize(s->joints.size());
  for (size_t j = 0; j < s->joints.size(); ++j) {
    // The inverse bind matrix takes a vertex from mesh space into the joint's space, and the
    // bone's matrix takes it on to the world.
    out[j] = b[j] ? b[j]->transform().localToWorldMatrix() * s->inverseBindMatrices[j] : rest;
  }
}

std::vector<Vec3> SkinnedMeshRenderer::SkinnedPositions() {
  std::vector<Vec3> result;
  const ModelMesh* m = sharedMesh();
  if (!m) return result;
  std::vector<Mat4> joints;
  JointMatrices(joints);
  result.resize(m->positions.size());
  const Mat4& world = transform().localToWorldMatrix();
  for (size_t v = 0; v < m->positions.size(); ++v) {
    Vec3 p = m->positions[v];
    for (size_t s = 0; s < m->blendShapes.size(); ++s) {
      const float w = GetBlendShapeWeight(static_cast<int>(s));
      // Blend shape offsets are in mesh space, so they are added before the bones or the object
      // move the vertex.
      if (w != 0) p += m->blendShapes[s].positions[v] * w;
    }
    if (m->skinned() && !joints.empty()) {
      Vec4 sum(0);
      for (int k = 0; k < 4; ++k) {
        const float w = m->weights[v][k];
        if (w == 0) continue;
        sum += (joints[m->joints[v].j[k]] * Vec4(p, 1)) * w;
      }
      // Joint matrices already lead to the world, so the object's own matrix is left out here. The
      // loader scales the weights to a sum of 1, so no division is needed.
      result[v] = Vec3(sum);
    } else {
      result[v] = Vec3(world * Vec4(p, 1));
    }
  }
  return result;
}

// ---- ModelInstance

const std::vector<SceneObject*>& ModelInstance::Build() {
  // Without a model built_ stays false, so a later call can still build; once set, it makes
  // Start's call after Awake's harmless.
  if (built_ || !model) return nodeObjects_;
  built_ = true;
  nodeObjects_.assign(model->nodes.size(), nullptr);
  const int layer = gameObject().layer();
  std::vector<std::pair<int, SceneObject*>> stack;
  for (auto it = model->roots.rbegin(); it != model->roots.rend(); ++it) stack.emplace_back(*it, &gameObject());
  while (!stack.empty()) {
    auto [index, parent] = stack.back();
    stack.pop_back();
    const ModelNode& node = model->nodes[static_cast<size_t>(index)];
    SceneObject& o = parent->CreateChild(node.name);
    o.SetLayer(layer);
    o.transform().SetLocalPose(node.position, node.rotation);
    o.transform().SetLocalScale(node.scale);
    nodeObjects_[static_cast<size_t>(index)] = &o;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.emplace_back(*it, &o);
  }
  // Renderers once every bone exists.
  for (size_t i = 0; i < model->nodes.size(); ++i) {
    const ModelNode& node = model->nodes[i];
    SceneObject* o = nodeObjects_[i];
    // A node that the model's roots do not reach has no object.
    if (!o || node.mesh < 0) continue;
    const std::string& meshName = model->meshes[static_cast<size_t>(node.mesh)]->name;
    if (node.skin >= 0) {
      auto& r = o->AddComponent<SkinnedMeshRenderer>();
      r.model = model;
      r.mesh = meshName;
      r.skin = node.skin;
      r.castShadows = castShadows;
      r.rootBone = &gameObject();
      for (int joint : model->skins[static_cast<size_t>(node.skin)].joints) {
        // One entry is added per joint, even where the node has no object, so positions in the
        // list stay joint numbers.
        r.bones.emplace_back(nodeObjects_[static_cast<size_t>(joint)]);
      }
    } else {
      auto& r = o->AddComponent<MeshRenderer>();
      r.model = model;
      r.mesh = meshName;
      r.castShadows = castShadows;
    }
  }
  return nodeObjects_;
}

SceneObject* ModelInstance::NodeObject(std::string_view path) const { return gameObject().FindChild(path); }

}  // namespace engine
