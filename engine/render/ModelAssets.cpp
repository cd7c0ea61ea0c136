// Models, textures and materials as content assets, and a model's clips and skeleton for the animation library.
#include <filesystem>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// "Characters/Boy" for <content>/models/Characters/Boy.gltf.
std::string NameInFolder(const std::string& file, std::string_view folder) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(content::ContentDir() / folder, ec);
  fs::path relative = fs::path(file).lexically_relative(root);
  return relative.replace_extension().generic_string();
}

const content::AutoRegister kModelAssets{[] {
  auto& registry = content::TypeRegistry::Global();
  registry.RegisterAssetLoader<Model>("models", ".gltf", [](const std::string& file, std::string& error) {
    return Model::LoadFile(file, NameInFolder(file, "models"), content::ContentDir().string(), error);
  });
  registry.RegisterAssetLoader<Texture>(
      "textures", ".png", [](const std::string& file, std::string& error) { return Texture::LoadFile(file, error); });

  anim_assets::ModelSource source;
  source.clip = [](std::string_view modelName, std::string_view animation,
                   std::string& error) -> std::shared_ptr<AnimationClip> {
    auto model = models::Load(modelName, &error);
    if (!model) return nullptr;
    auto clip = model->FindClip(animation);
    if (!clip) error = "model \"" + std::string(modelName) + "\" has no animation \"" + std::string(animation) + "\"";
    return clip;
  };
  source.nodes = [](std::string_view modelName, std::vector<std::pair<std::string, std::string>>& nodes,
                    std::string& error) {
    auto model = models::Load(modelName, &error);
    if (!model) return false;
    for (const ModelNode& node : model->nodes) nodes.emplace_back(node.name, node.path);
    return true;
  };
  anim_assets::SetModelSource(std::move(source));
}};

}  // namespace

namespace models {

std::shared_ptr<Model> Load(std::string_view name, std::string* error) {
  return content::LoadAsset<Model>(name, error);
}

std::shared_ptr<Texture> LoadTexture(std::string_view name, std::string* error) {
  return content::LoadAsset<Texture>(name, error);
}

std::shared_ptr<Material> LoadMaterial(std::string_view name, std::string* error) {
  return content::LoadAsset<Material>(name, error);
}

const std::shared_ptr<Material>& DefaultMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>();
    m->name = "Default";
    return m;
  }();
  return material;
}

}  // namespace models

}  // namespace engine
