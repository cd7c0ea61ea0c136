// Registrations of the core's own components, which cannot carry them beside their classes.

#include "engine/content/Reflect.h"
#include "engine/core/Mesh.h"

namespace engine {

SNEAK_REFLECT_ENUM(PrimitiveType, {{"Box", PrimitiveType::Box},
                                   {"Sphere", PrimitiveType::Sphere},
                                   {"Capsule", PrimitiveType::Capsule},
                                   {"Cylinder", PrimitiveType::Cylinder},
                                   {"Plane", PrimitiveType::Plane}});

SNEAK_REFLECT(MeshFilter, [](auto& r) {
  // A mesh is written as the primitive it is: "mesh": "Box".
  r.Custom("mesh",
           [](MeshFilter& filter, const content::Json& j, content::ReadContext& ctx, const content::PathRef& path) {
             PrimitiveType type{};
             if (!content::Codec<PrimitiveType>::Read(j, type, ctx, path)) return false;
             if (ctx.building()) filter.mesh = meshes::Primitive(type);
             return true;
           });
  r.Field("color", &MeshFilter::color);
  r.Field("visible", &MeshFilter::visible);
  r.Field("isStatic", &MeshFilter::isStatic);
});

}  // namespace engine
