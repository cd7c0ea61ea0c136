/*
 * Looks up three physics component types in the global type registry and checks that each offers
 * the field names listed for it.
 */
#include <gtest/gtest.h>

#include "engine/content/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace engine;

TEST(PhysicsReflectionTest, ScenesCanSetTheShapeAndBodyFields) {
  struct Case {
    const content::TypeInfo* type;
    std::vector<const char*> fields;
  };
  auto& registry = content::TypeRegistry::Global();
  for (const Case& c : {Case{registry.Find(typeid(BoxCollider)), {"isTrigger", "center", "size"}},
                        Case{registry.Find(typeid(CapsuleCollider)), {"radius", "height", "direction"}},
                        Case{registry.Find(typeid(Rigidbody)), {"mass", "useGravity", "isKinematic"}}}) {
    // This must stop the test: FindField is called through the pointer next, so a type Find did
    // not know would be dereferenced as null.
    ASSERT_NE(c.type, nullptr);
    for (const char* field : c.fields) EXPECT_NE(c.type->FindField(field), nullptr) << field;
  }
}

}  // namespace
