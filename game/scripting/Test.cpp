/*
 * Builds a text list of skinned meshes and their blend shapes, and logs it once at start as a
 * warning.
 */
#include "game/scripting/Test.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

void Test::Start() {
  engine::Log::Warn("hello");
  // The list is passed as an argument, not as the format string, so braces in an object's name are
  // printed as they are.
  engine::Log::Warn("{}", BlendShapeList());
}

std::string Test::BlendShapeList() const {
  std::string text;
  for (const engine::SkinnedMeshRenderer* skinned :
       gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) {
    text += skinned->gameObject().name();
    text += '\n';
    const engine::ModelMesh* mesh = skinned->sharedMesh();
    // The object's name is already in the list by now, so a renderer without a mesh still shows
    // up, with no shapes under it.
    if (!mesh) continue;
    for (const engine::BlendShape& shape : mesh->blendShapes) {
      text += "    ";
      text += shape.name;
      text += '\n';
    }
  }
  return text;
}

SNEAK_REFLECT(Test, [](auto&) {});
