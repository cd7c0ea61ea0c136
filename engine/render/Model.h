#pragma once

// Models, materials and textures as content assets.
//
//   a Model     content/models/<name>.gltf       glTF 2.0 as level designers export it: nodes, meshes, skins,
//                                                 materials, textures and animations ("Father" is
//                                                 content/models/Father.gltf)
//   a Material  content/assets/<name>.json       {"type": "Material", "fields": {"baseColor": "#C08040", ...}}
//   a Texture   content/textures/<name>.png      PNG or JPEG (by its bytes), mipmapped when drawn
//
// A model's buffers and images are files beside it (relative URIs that stay inside the content folder) or data
// URIs; a URI that leaves the content folder, a missing buffer, an accessor that reads past its buffer, a joint
// or material index out of range, or JSON nested deeper than a model needs refuses the whole file, with its path.
// Every model is read once and shared; nothing here changes once loaded, so scenes replace materials on their
// renderers, never inside a model.
//
// Clips of a model are animation clips named "<model>@<animation>" ("Father@walk"); their curves drive the
// objects of the model's node hierarchy by their paths below the object that holds the ModelInstance
// ("Armature/Hips/Spine"). Their events come from the animation's glTF extras:
//   "extras": {"wrapMode": "Loop", "events": [{"time": 0.4, "function": "Footstep", "string": "", "float": 0,
//              "int": 0}]}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AnimationClip;

// An image as stored: its encoded bytes (PNG or JPEG) and its size. Decoded to RGBA only where it is drawn, so
// headless runs never pay for pixels.
struct Texture {
  static constexpr std::string_view kTypeName = "Texture";
  std::string name;
  std::vector<uint8_t> encoded;
  int width = 0;
  int height = 0;
  // Wrapping: repeat (floors, wallpaper) unless a model's sampler clamps.
  bool clamp = false;

  // RGBA8, top row first. False when the bytes cannot be decoded.
  bool Decode(std::vector<uint8_t>& rgba, int& outWidth, int& outHeight) const;
  // From encoded bytes; null with the reason in `error` when they are not an image this engine reads.
  static std::shared_ptr<Texture> FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);
  static std::shared_ptr<Texture> LoadFile(const std::string& file, std::string& error);
};

enum class MaterialAlpha { Opaque, Mask, Blend };
// Where texture coordinates come from: the mesh's own, or the world position (a box wall or floor without
// coordinates of its own then tiles its texture every 1 / tiling metres, from whichever side it is seen).
enum class MaterialUv { Mesh, World };

// How a surface looks: a base colour (times the base-colour texture and the mesh's vertex colours, so the car's
// mud shows), an optional normal map, roughness (0 shiny, 1 matt) with a simple specular strength, emission,
// and alpha (opaque, cut out at alphaCutoff, or blended). Written in content files as a data asset; glTF
// materials become these too.
struct Material {
  static constexpr std::string_view kTypeName = "Material";
  std::string name;
  Color baseColor = Color::White();
  std::shared_ptr<Texture> baseColorTexture;
  std::shared_ptr<Texture> normalTexture;
  float normalScale = 1;
  float roughness = 0.8f;
  float metallic = 0;
  float specular = 0.25f;
  Color emissive{0, 0, 0, 1};
  bool vertexColors = true;
  MaterialAlpha alphaMode = MaterialAlpha::Opaque;
  float alphaCutoff = 0.5f;
  bool doubleSided = true;
  bool unlit = false;
  MaterialUv uvMode = MaterialUv::Mesh;
  Vec2 tiling{1, 1};
  Vec2 offset{0, 0};
};

// Four joint indices (into the skin's joint list) and their weights per vertex.
struct JointIndices {
  uint16_t j[4] = {0, 0, 0, 0};
};

// A named offset of every vertex (a smile, a blink): added times its weight.
struct BlendShape {
  std::string name;
  std::vector<Vec3> positions;  // deltas, one per vertex
  std::vector<Vec3> normals;    // deltas, one per vertex, or empty
};

// One glTF mesh: its primitives share one vertex list, each drawing a range of indices with its own material.
struct ModelMesh {
  struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int material = -1;  // into Model::materials; -1: the default material
  };
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;         // one per vertex (made from the triangles when the file has none)
  std::vector<Vec4> tangents;        // one per vertex, or empty
  std::vector<Vec2> uvs;             // one per vertex, or empty
  std::vector<Color> colors;         // one per vertex, or empty
  std::vector<JointIndices> joints;  // one per vertex when skinned, else empty
  std::vector<Vec4> weights;         // one per vertex when skinned (summing to 1), else empty
  std::vector<uint32_t> indices;     // three per triangle
  std::vector<Submesh> submeshes;
  std::vector<BlendShape> blendShapes;
  std::vector<float> defaultWeights;  // one per blend shape
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  bool skinned() const { return !joints.empty(); }
  int BlendShapeIndex(std::string_view shapeName) const;
  // Whether a submesh's triangles close into surfaces wound one way round: each edge, by its corners'
  // positions (a hard edge splits its vertices), met once in each direction. Its back faces are then always
  // behind its front faces. An open sheet (a laptop's keyboard, a leaf) or a face turned the wrong way is not.
  bool SubmeshClosed(size_t submesh) const;
};

// The joints of a skinned mesh and the pose it was modelled in.
struct ModelSkin {
  std::string name;
  std::vector<int> joints;                // node indices
  std::vector<Mat4> inverseBindMatrices;  // one per joint
  int skeleton = -1;                      // the node the joints hang from, or -1
};

struct ModelNode {
  std::string name;  // unique among its siblings (a nameless or repeated one gets "<name> (n)" / "Node<i>")
  std::string path;  // "Armature/Hips/Spine": names from the model's root, as the instance's objects are named
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  int mesh = -1;
  int skin = -1;
};

class Model {
 public:
  static constexpr std::string_view kTypeName = "Model";
  std::string name;  // the asset name ("Father")
  std::string file;  // for messages
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the model's scene, in order
  std::vector<std::shared_ptr<const ModelMesh>> meshes;
  std::vector<ModelSkin> skins;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<AnimationClip>> clips;  // named "<model>@<animation>"

  // By name; -1 or null when there is none. An empty mesh name is the first mesh.
  int FindNode(std::string_view nodeName) const;
  int FindMesh(std::string_view meshName) const;
  const Material* FindMaterial(std::string_view materialName) const;
  // By the animation's own name ("walk") or the full clip name ("Father@walk").
  std::shared_ptr<AnimationClip> FindClip(std::string_view clipName) const;

  // Reads a .gltf file. `name` names its clips; `contentRoot` bounds the files it may read.
  static std::shared_ptr<Model> LoadFile(const std::string& file, std::string name, const std::string& contentRoot,
                                         std::string& error);
  // The same, from the file's text (tests); relative URIs are read from `baseDir`.
  static std::shared_ptr<Model> Parse(std::string_view text, std::string name, const std::string& baseDir,
                                      const std::string& contentRoot, std::string& error);
};

namespace models {
// Content assets by name, through the content loader's cache (the same names, checks and errors as any asset).
std::shared_ptr<Model> Load(std::string_view name, std::string* error = nullptr);
std::shared_ptr<Texture> LoadTexture(std::string_view name, std::string* error = nullptr);
std::shared_ptr<Material> LoadMaterial(std::string_view name, std::string* error = nullptr);
// The material every surface without one gets: white, matt.
const std::shared_ptr<Material>& DefaultMaterial();
}  // namespace models

}  // namespace engine
