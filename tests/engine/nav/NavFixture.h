#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "support/TestWorld.h"

namespace sneak::test {

// A 20 x 20 m floor split by a wall along the Z axis (x = 0, from z = -6 to 6), with a cache directory of
// its own that goes away with the test.
class NavFixture : public ::testing::Test {
 protected:
  NavFixture() {
    static std::atomic<int> counter{0};
    cacheDir_ = std::filesystem::temp_directory_path() /
                ("sneak-nav-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    nav().SetCacheDirectory(cacheDir_);
  }
  ~NavFixture() override {
    std::error_code ec;
    std::filesystem::remove_all(cacheDir_, ec);
  }

  engine::NavMeshSystem& nav() { return w->GetSystem<engine::NavMeshSystem>(); }

  engine::SceneObject& AddStatic(const std::string& name, engine::PrimitiveType type, engine::Vec3 position,
                                 engine::Vec3 scale) {
    engine::SceneObject& o = w->CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    auto& filter = o.AddComponent<engine::MeshFilter>();
    filter.mesh = engine::meshes::Primitive(type);
    filter.isStatic = true;
    return o;
  }
  void AddFloor() { AddStatic("Floor", engine::PrimitiveType::Plane, {0, 0, 0}, {2, 1, 2}); }
  engine::SceneObject& AddWall() { return AddStatic("Wall", engine::PrimitiveType::Box, {0, 1, 0}, {0.4f, 2, 12}); }
  void AddLevel() {
    AddFloor();
    AddWall();
  }

  engine::NavMeshAgent& AddAgent(engine::Vec3 at, const std::string& name = "Agent") {
    engine::SceneObject& o = w->CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<engine::NavMeshAgent>();
  }

  // Steps until `done` holds or `seconds` of game time pass; true when it held.

  static float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  TestWorld w;
  std::filesystem::path cacheDir_;
};

}  // namespace sneak::test
