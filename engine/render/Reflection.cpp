// What scene files may set on the render components.

#include "engine/anim/Pose.h"
#include "engine/content/Reflect.h"
#include "engine/render/AmbientLight.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"

namespace engine {

// The quoted strings are the spellings that files use, so renaming one affects existing content,
// while the C++ enumerator can be renamed without touching it.
SNEAK_REFLECT_ENUM(CameraClearFlags,
                   {{"SolidColor", CameraClearFlags::SolidColor}, {"DepthOnly", CameraClearFlags::DepthOnly}});
SNEAK_REFLECT_ENUM(LightType,
                   {{"Directional", LightType::Directional}, {"Point", LightType::Point}, {"Spot", LightType::Spot}});
SNEAK_REFLECT_ENUM(LightShadows,
                   {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}});
SNEAK_REFLECT_ENUM(FogMode, {{"Linear", FogMode::Linear},
                             {"Exponential", FogMode::Exponential},
                             {"ExponentialSquared", FogMode::ExponentialSquared}});

// The lambda is generic, so this list does not depend on one visitor type, and each member pointer
// carries the field's type along with its place.
SNEAK_REFLECT(Camera, [](auto& r) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("depth", &Camera::depth);
  r.Field("clearFlags", &Camera::clearFlags);
  r.Field("clearColor", &Camera::clearColor);
  // Goes through Mask instead of Field, unlike the camera's other members; keep that when
  // reordering or copying these lines.
  r.Mask("cullingMask", &Camera::cullingMask);
});

SNEAK_REFLECT(Light, [](auto& r) {
  // The type and shadows fields are enums whose names are listed above; a new enumerator needs an
  // entry there as well.
  r.Field("type", &Light::type);
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
  r.Field("range", &Light::range);
  r.Field("spotAngle", &Light::spotAngle);
  r.Field("shadows", &Light::shadows);
  r.Field("shadowStrength", &Light::shadowStrength);
  r.Field("shadowDistance", &Light::shadowDistance);
});

SNEAK_REFLECT(AmbientLight, [](auto& r) {
  r.Field("color", &AmbientLight::color);
  r.Field("intensity", &AmbientLight::intensity);
});

SNEAK_REFLECT(Fog, [](auto& r) {
  r.Field("color", &Fog::color);
  r.Field("mode", &Fog::mode);
  r.Field("density", &Fog::density);
  r.Field("startDistance", &Fog::startDistance);
  r.Field("endDistance", &Fog::endDistance);
});

SNEAK_REFLECT(Label, [](auto& r) {
  r.Field("color", &Label::color);
  r.Field("size", &Label::size);
  r.Field("billboard", &Label::billboard);
  r.Field("outlineColor", &Label::outlineColor);
  // A negative rim means nothing; the renderer draws at most what the glyphs' fields reach anyway.
  r.Field("outlineWidth", &Label::outlineWidth, content::Range{0, 10});
  // Text is set through SetText instead of a member pointer, so the label's own setter sees the
  // change. The string is read into a local first: if the JSON value is not readable as a string,
  // the function returns false and the label keeps the text it had.
  r.Custom("text", [](Label& label, const content::Json& j, content::ReadContext& ctx, const content::PathRef& path) {
    std::string text;
    if (!content::Codec<std::string>::Read(j, text, ctx, path)) return false;
    label.SetText(text);
    return true;
  });
});

SNEAK_REFLECT_ENUM(MaterialAlpha,
                   {{"Opaque", MaterialAlpha::Opaque}, {"Mask", MaterialAlpha::Mask}, {"Blend", MaterialAlpha::Blend}});
SNEAK_REFLECT_ENUM(MaterialUv, {{"Mesh", MaterialUv::Mesh}, {"World", MaterialUv::World}});

// content/assets/<name>.json: {"type": "Material", "fields": {"baseColor": "#8B5A2B",
// "baseColorTexture": "Wood", "uvMode": "World", "tiling": [0.5, 0.5]}}
SNEAK_REFLECT_RECORD(Material, [](auto& r) {
  // May be left empty in a file under assets: the material loader then fills in the file's path
  // name, such as "Props/Wood" for assets/Props/Wood.json.
  r.Field("name", &Material::name);
  r.Field("baseColor", &Material::baseColor);
  // Textures are named as the texture loader knows them, so "Wood" stands for textures/Wood.png.
  r.Field("baseColorTexture", &Material::baseColorTexture);
  r.Field("normalTexture", &Material::normalTexture);
  r.Field("normalScale", &Material::normalScale);
  r.Field("roughness", &Material::roughness);
  r.Field("metallic", &Material::metallic);
  r.Field("specular", &Material::specular);
  r.Field("emissive", &Material::emissive);
  r.Field("vertexColors", &Material::vertexColors);
  r.Field("alphaMode", &Material::alphaMode);
  r.Field("alphaCutoff", &Material::alphaCutoff);
  r.Field("doubleSided", &Material::doubleSided);
  r.Field("unlit", &Material::unlit);
  r.Field("uvMode", &Material::uvMode);
  r.Field("tiling", &Material::tiling);
  r.Field("offset", &Material::offset);
});

SNEAK_REFLECT(MeshRenderer, [](auto& r) {
  r.Field("model", &MeshRenderer::model);
  r.Field("mesh", &MeshRenderer::mesh);
  r.Field("materials", &MeshRenderer::materials);
  r.Field("castShadows", &MeshRenderer::castShadows);
  r.Field("receiveShadows", &MeshRenderer::receiveShadows);
});

SNEAK_REFLECT(SkinnedMeshRenderer, [](auto& r) {
  // Brings in the fields listed for MeshRenderer, so model, mesh, materials and the shadow flags
  // are not repeated, and a field added there reaches skinned meshes too. The word template is
  // required because r's type depends on the lambda's parameter; without it the < would parse as a
  // comparison.
  r.template Base<MeshRenderer>();
  r.Field("rootBone", &SkinnedMeshRenderer::rootBone);
  r.Field("bones", &SkinnedMeshRenderer::bones);
  r.Field("skin", &SkinnedMeshRenderer::skin);
  r.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
});

namespace {

// A model's blend-shape curves ("weights" in the file) drive the skinned mesh drawn on their object: a blink,
// a mouth that opens to yell.
SkinnedMeshRenderer* SkinnedOn(SceneObject& object) { return object.GetComponent<SkinnedMeshRenderer>(); }

// Gives the animation side blend shapes through plain functions, so it need not know the renderer.
// The component is looked up afresh on each call and no pointer to it is kept, so it may be added
// or removed between calls.
const content::AutoRegister kBlendShapeAccess{[] {
  BlendShapeAccess access;
  access.count = [](SceneObject& o) {
    SkinnedMeshRenderer* r = SkinnedOn(o);
    // An object without a skinned mesh reports no shapes, so a loop up to the count does nothing
    // on it.
    return r ? r->blendShapeCount() : 0;
  };
  access.get = [](SceneObject& o, int shape) {
    SkinnedMeshRenderer* r = SkinnedOn(o);
    // The shape index is passed on as it comes; only the missing component is handled here, by a
    // weight of zero.
    return r ? r->GetBlendShapeWeight(shape) : 0.0f;
  };
  access.set = [](SceneObject& o, int shape, float weight) {
    // A weight set on an object without a skinned mesh is dropped silently.
    if (SkinnedMeshRenderer* r = SkinnedOn(o)) r->SetBlendShapeWeight(shape, weight);
  };
  // Handed over only after all three functions are filled in. They capture nothing, so they do not
  // depend on this lambda's locals staying alive.
  SetBlendShapeAccess(access);
}};

}  // namespace

SNEAK_REFLECT(ModelInstance, [](auto& r) {
  r.Field("model", &ModelInstance::model);
  r.Field("castShadows", &ModelInstance::castShadows);
});

}  // namespace engine
