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
  // weakly_canonical and lexically_relative both get by without throwing here, and
  // lexically_relative compares only path text. The file must therefore be spelled from the same
  // canonical root, or the result gains ".." parts.
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(content::ContentDir() / folder, ec);
  fs::path relative = fs::path(file).lexically_relative(root);
  // Only the last extension goes, so "Boy.v2.gltf" becomes "Boy.v2"; generic_string gives forward
  // slashes on every platform, which keeps names the same everywhere.
  return relative.replace_extension().generic_string();
}

const content::AutoRegister kModelAssets{[] {
  auto& registry = content::TypeRegistry::Global();
  registry.RegisterAssetLoader<Model>("models", ".gltf", [](const std::string& file, std::string& error) {
    return Model::LoadFile(file, NameInFolder(file, "models"), content::ContentDir().string(), error);
  });
  // Materials: a data asset file, or a model's own material by "<model>@<material>"
  // ("Characters/Boy@RedCap_Outfit"), the very material the model's meshes use.
  registry.RegisterAssetLoader<Material>(
      "assets", ".json", [](const std::string& file, std::string& error) -> std::shared_ptr<Material> {
        const std::string name = NameInFolder(file, "assets");
        // The split is at the last '@': a model's name may hold one, a material's name here
        // cannot.
        if (const size_t at = name.rfind('@'); at != std::string::npos) {
          auto model = models::Load(name.substr(0, at), &error);
          if (!model) return nullptr;
          const std::string wanted = name.substr(at + 1);
          for (const auto& m : model->materials) {
            // The first material of that name wins. The pointer is shared with the model, so a
            // change to the material shows on the model's meshes too.
            if (m->name == wanted) return m;
          }
          error = "model \"" + name.substr(0, at) + "\" has no material \"" + wanted + "\"";
          return nullptr;
        }
        // Looked up at load time rather than at registration: Material's fields are registered in
        // Reflection.cpp, and static objects of different source files have no fixed order of
        // construction.
        const content::TypeInfo* type = content::TypeRegistry::Global().Find(typeid(Material));
        if (!type) {
          error = "materials are not registered";
          return nullptr;
        }
        std::vector<content::ContentIssue> issues;
        // The cast checks nothing at run time; it holds because the record was read with
        // Material's own TypeInfo.
        auto material = std::static_pointer_cast<Material>(content::ReadRecordFile(file, *type, issues));
        if (!material) {
          error = issues.empty() ? "cannot be read" : issues.front().ToString();
          for (size_t i = 1; i < issues.size(); ++i) error += "; " + issues[i].ToString();
          return nullptr;
        }
        // A name written in the file wins over the one taken from its path.
        if (material->name.empty()) material->name = name;
        return material;
      });
  registry.RegisterAssetLoader<Texture>(
      "textures", ".png", [](const std::string& file, std::string& error) { return Texture::LoadFile(file, error); });

  // Both callbacks go through models::Load, so the animation library asks for a model by the same
  // names as the renderer.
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
    // Appends to what the caller passed and does not clear it; when the model fails to load, the
    // list is left as it was.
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
  // Built on the first call, which the language makes thread-safe. Callers all share this one
  // object, and the const is on the pointer only, so editing the material changes it for everyone.
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>();
    m->name = "Default";
    return m;
  }();
  return material;
}

}  // namespace models

}  // namespace engine
