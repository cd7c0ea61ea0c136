#pragma once

// Drawing models and meshes with materials.
//
// In a scene file:
//   {"name": "Sofa", "components": [{"type": "MeshRenderer", "fields": {"model": "Props/Sofa", "mesh": "Sofa"}}]}
//   {"name": "Wall", "components": [{"type": "MeshFilter", ...},
//                                   {"type": "MeshRenderer", "fields": {"materials": ["Materials/Wallpaper"]}}]}
//   {"name": "Boy", "components": [{"type": "ModelInstance", "fields": {"model": "Characters/Boy"}}]}
//
// - A MeshRenderer draws one mesh of a model (`mesh` by name, the first when empty) where its object stands, or,
//   without a model, its object's MeshFilter mesh (the greybox walls and floors keep their colliders and
//   navmesh and take a textured material). An object with a MeshRenderer is drawn only through it.
// - A SkinnedMeshRenderer draws a skinned mesh bent by its bones: the objects named like the skin's joints,
//   found below `rootBone` (or, when that is empty, below the nearest ModelInstance above it, else its own
//   object's root), unless `bones` lists them in joint order.
// - A ModelInstance builds the model's node hierarchy under its own object when it wakes: one child object per
//   root node, named as the nodes, with a MeshRenderer or SkinnedMeshRenderer where a node has a mesh, on the
//   instance's layer. Its objects exist from its Awake on, so components that look for them (a costume
//   selector taking the first active skinned mesh renderer) do so in Start. An Animator or Animation above or on
//   the instance drives the bones as it drives any object: a model's clips ("Boy@walk") name them by their path
//   below the instance's object, and an avatar file {"model": "Characters/Boy", "root": "Boy"} maps every node
//   name of the model to its path below the animator, so the boy's and the girl's skeletons share one
//   controller.
//
// Materials: `materials[i]` draws submesh i (the glTF mesh's primitive i); where the list is shorter, or an
// entry is null, the model's own material for that submesh is used. Replacing the list (SetMaterials) is how a
// costume is put on; `material()` / SetMaterial change the first ("the main material").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Model.h"

namespace engine {

class MeshRenderer : public Component {
  SNEAK_COMPONENT(MeshRenderer)
 public:
  std::shared_ptr<Model> model;  // null: draw the object's MeshFilter
  std::string mesh;              // the model's mesh by name; empty: its first mesh
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;

  // The model's mesh this renderer draws, or null (no model, no such mesh).
  const ModelMesh* sharedMesh() const;
  std::shared_ptr<const ModelMesh> sharedMeshPtr() const;
  // How many materials the mesh wants (its submeshes; 1 for a MeshFilter).
  size_t submeshCount() const;
  // The material submesh `i` is drawn with: the list's, else the model's, else the default. Never null.
  const std::shared_ptr<Material>& MaterialFor(size_t submesh) const;

  // The first material, and replacing it.
  std::shared_ptr<Material> material() const { return MaterialFor(0); }
  void SetMaterial(std::shared_ptr<Material> m);
  // Replaces the whole list (a costume's material set).
  void SetMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }
};

class SkinnedMeshRenderer final : public MeshRenderer {
  SNEAK_COMPONENT(SkinnedMeshRenderer)
 public:
  Ref<SceneObject> rootBone;
  std::vector<Ref<SceneObject>> bones;   // in the skin's joint order; empty: found by name (see above)
  int skin = -1;                         // the model's skin; -1: the skin of the node that uses the mesh
  std::vector<float> blendShapeWeights;  // 0..1 per blend shape; missing entries are the mesh's defaults

  // Blend shapes of the mesh, by index.
  int blendShapeCount() const;
  std::string GetBlendShapeName(int index) const;            // "" out of range
  int GetBlendShapeIndex(std::string_view shapeName) const;  // -1 when there is none
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

  // The skin this renderer uses, or null.
  const ModelSkin* sharedSkin() const;
  // The bone objects in joint order (null where a joint has no object). Found once, again after Rebind.
  const std::vector<SceneObject*>& ResolvedBones();
  void Rebind() { resolved_ = false; }
  // The world matrix of each joint times its inverse bind matrix: where each joint takes the vertices it holds.
  // A vertex bound to a missing bone stays where it was modelled.
  void JointMatrices(std::vector<Mat4>& out);
  // The mesh's vertices as they are drawn now, in world space (skinned and blended), for tests and picking.
  std::vector<Vec3> SkinnedPositions();

 private:
  std::vector<SceneObject*> resolvedBones_;
  std::vector<ObjectId> resolvedIds_;
  bool resolved_ = false;
};

class ModelInstance final : public Component {
  SNEAK_COMPONENT(ModelInstance)
 public:
  std::shared_ptr<Model> model;
  bool castShadows = true;

  // Builds the hierarchy now if it is not built yet (Awake does it). Returns the objects made, by node index.
  const std::vector<SceneObject*>& Build();
  bool built() const { return built_; }
  // The object made for a node of the model (by its path "Armature/Hips"), or null.
  SceneObject* NodeObject(std::string_view path) const;

  void Awake() override { Build(); }
  // A model given by code after the instance woke is built before its first frame.
  void Start() override { Build(); }

 private:
  std::vector<SceneObject*> nodeObjects_;
  bool built_ = false;
};

}  // namespace engine
