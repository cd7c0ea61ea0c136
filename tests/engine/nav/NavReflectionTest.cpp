/*
 * Looks the navigation components up in the global type registry by name, as scene loading does,
 * and checks that the fields and methods found there have the expected shape.
 */
#include <gtest/gtest.h>

#include "engine/content/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/WaypointPathFollower.h"

namespace sneak::test {
namespace {

using engine::content::ArgKind;
using engine::content::TypeRegistry;

// Scenes build the parents' agents and followers from files: the names the files use must be there.
TEST(NavReflectionTest, ScenesCanMakeAndSetTheNavigationComponents) {
  const auto* agent = TypeRegistry::Global().Find("NavMeshAgent");
  ASSERT_NE(agent, nullptr);
  ASSERT_NE(agent->create, nullptr);
  // The cast gives null if the factory is registered under this name but builds another type.
  EXPECT_NE(dynamic_cast<engine::NavMeshAgent*>(agent->create().get()), nullptr);
  for (const char* field : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "isStopped"}) {
    EXPECT_NE(agent->FindField(field), nullptr) << field;
  }
  const auto* follower = TypeRegistry::Global().Find("WaypointPathFollower");
  ASSERT_NE(follower, nullptr);
  EXPECT_NE(follower->FindField("agent"), nullptr);
  ASSERT_NE(follower->FindMethod("SetPath"), nullptr);
  // The argument kind matters as well as the name: SetPath takes an object, while Stop below takes
  // nothing.
  EXPECT_EQ(follower->FindMethod("SetPath")->arg, ArgKind::Object);
  ASSERT_NE(follower->FindMethod("Stop"), nullptr);
  EXPECT_EQ(follower->FindMethod("Stop")->arg, ArgKind::None);
}

}  // namespace
}  // namespace sneak::test
