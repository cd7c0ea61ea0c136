#pragma once

// A generated house for the navigation benchmarks: a 40 x 30 m ground floor split into 4 x 3 rooms of 10 x 10 m
// by 0.2 m walls 2.6 m high, each inner wall with a 1.2 m door in its middle, and a few pieces of furniture in
// every room (a table, a bed and a cupboard). Everything is static, as a level's building is.
#include <functional>

#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace bench {

inline constexpr int kRoomsX = 4, kRoomsZ = 3;
inline constexpr float kRoom = 10, kWallHeight = 2.6f, kWall = 0.2f, kDoor = 1.2f;
inline constexpr float kSizeX = kRoomsX * kRoom, kSizeZ = kRoomsZ * kRoom;

// Called for every box made, so a benchmark can give it a collider too.
using OnBox = std::function<void(engine::SceneObject&)>;

inline engine::SceneObject& StaticBox(engine::World& world, engine::Vec3 centre, engine::Vec3 size, const OnBox& onBox,
                                      engine::Vec3 origin) {
  engine::SceneObject& o = world.CreateObject("Box");
  o.transform().SetPosition(origin + centre);
  o.transform().SetLocalScale(size);
  auto& f = o.AddComponent<engine::MeshFilter>();
  f.mesh = engine::meshes::Primitive(engine::PrimitiveType::Box);
  f.isStatic = true;
  if (onBox) onBox(o);
  return o;
}

// A wall from `a` to `b` along X or Z, with a door gap in its middle when asked.
inline void Wall(engine::World& world, engine::Vec3 a, engine::Vec3 b, bool door, const OnBox& onBox,
                 engine::Vec3 origin) {
  const bool alongX = std::abs(b.x - a.x) > std::abs(b.z - a.z);
  const float length = alongX ? b.x - a.x : b.z - a.z;
  auto piece = [&](float from, float to) {
    const float mid = (from + to) / 2, len = to - from;
    const engine::Vec3 centre =
        alongX ? engine::Vec3{a.x + mid, kWallHeight / 2, a.z} : engine::Vec3{a.x, kWallHeight / 2, a.z + mid};
    const engine::Vec3 size = alongX ? engine::Vec3{len, kWallHeight, kWall} : engine::Vec3{kWall, kWallHeight, len};
    StaticBox(world, centre, size, onBox, origin);
  };
  if (!door) return piece(0, length);
  piece(0, length / 2 - kDoor / 2);
  piece(length / 2 + kDoor / 2, length);
}

// A house with its corner at `origin` (houses side by side make a street: 45 m apart leaves a 5 m lane).
inline void BuildHouse(engine::World& world, const OnBox& onBox = {}, engine::Vec3 origin = {0, 0, 0}) {
  engine::SceneObject& floor = world.CreateObject("Floor");
  floor.transform().SetPosition(origin + engine::Vec3{kSizeX / 2, 0, kSizeZ / 2});
  auto& f = floor.AddComponent<engine::MeshFilter>();
  f.mesh = engine::meshes::SubdividedPlane({kSizeX, kSizeZ}, 8);
  f.isStatic = true;
  if (onBox) onBox(floor);
  // Outer walls, then the inner ones with their doors.
  Wall(world, {0, 0, 0}, {kSizeX, 0, 0}, false, onBox, origin);
  Wall(world, {0, 0, kSizeZ}, {kSizeX, 0, kSizeZ}, false, onBox, origin);
  Wall(world, {0, 0, 0}, {0, 0, kSizeZ}, false, onBox, origin);
  Wall(world, {kSizeX, 0, 0}, {kSizeX, 0, kSizeZ}, false, onBox, origin);
  for (int i = 1; i < kRoomsX; ++i) {
    for (int j = 0; j < kRoomsZ; ++j) {
      Wall(world, {i * kRoom, 0, j * kRoom}, {i * kRoom, 0, (j + 1) * kRoom}, true, onBox, origin);
    }
  }
  for (int j = 1; j < kRoomsZ; ++j) {
    for (int i = 0; i < kRoomsX; ++i) {
      Wall(world, {i * kRoom, 0, j * kRoom}, {(i + 1) * kRoom, 0, j * kRoom}, true, onBox, origin);
    }
  }
  for (int i = 0; i < kRoomsX; ++i) {
    for (int j = 0; j < kRoomsZ; ++j) {
      const float x = i * kRoom, z = j * kRoom;
      StaticBox(world, {x + 3, 0.4f, z + 3}, {1.6f, 0.8f, 0.9f}, onBox, origin);  // table
      StaticBox(world, {x + 7.5f, 0.3f, z + 7}, {2, 0.6f, 1.6f}, onBox, origin);  // bed
      StaticBox(world, {x + 1, 1, z + 8.5f}, {0.6f, 2, 1.2f}, onBox, origin);     // cupboard
    }
  }
}

inline constexpr float kHouseSpacing = kSizeX + 5;

// The middle of room (i, j) of the house at `origin`, clear of its furniture.
inline engine::Vec3 RoomCentre(int i, int j, engine::Vec3 origin = {0, 0, 0}) {
  return origin + engine::Vec3{i * kRoom + 5, 0, j * kRoom + 5};
}

}  // namespace bench
