// What scene files may set on the render components.

#include "engine/content/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/render/Light.h"

namespace engine {

SNEAK_REFLECT_ENUM(CameraClearFlags,
                   {{"SolidColor", CameraClearFlags::SolidColor}, {"DepthOnly", CameraClearFlags::DepthOnly}});
SNEAK_REFLECT_ENUM(LightType, {{"Directional", LightType::Directional}});

SNEAK_REFLECT(Camera, [](auto& r) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("depth", &Camera::depth);
  r.Field("clearFlags", &Camera::clearFlags);
  r.Field("clearColor", &Camera::clearColor);
  r.Mask("cullingMask", &Camera::cullingMask);
});

SNEAK_REFLECT(Light, [](auto& r) {
  r.Field("type", &Light::type);
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
});

SNEAK_REFLECT(Label, [](auto& r) {
  r.Field("color", &Label::color);
  r.Field("size", &Label::size);
  r.Field("billboard", &Label::billboard);
  r.Custom("text", [](Label& label, const content::Json& j, content::ReadContext& ctx, const content::PathRef& path) {
    std::string text;
    if (!content::Codec<std::string>::Read(j, text, ctx, path)) return false;
    label.SetText(text);
    return true;
  });
});

}  // namespace engine
