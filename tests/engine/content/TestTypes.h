/*
 * Between them, these types cover the kinds of field that content can fill: numbers, text, enums,
 * records, lists, references and events. Door's methods store what they were given, so a test can
 * call one by name and then inspect the result.
 */
#pragma once

// Small components and records the content tests build scenes from.

#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace contenttest {

enum class SwitchKind { Button, Lever };

struct Limits {
  float low = 0;
  float high = 1;
};

struct ItemData {
  std::string title;
  int weight = 0;
  engine::Color colour;
};

class Door : public engine::Component {
  SNEAK_COMPONENT(Door)
 public:
  float angle = 0;
  engine::SceneObject* handle = nullptr;
  bool locked = false;
  int opened = 0;
  std::string said;
  engine::SceneObject* pointedAt = nullptr;
  // Stays -1 until Awake runs; a 0 afterwards means angle still had its default when the door
  // woke.
  float angleAtAwake = -1;

  void Awake() override { angleAtAwake = angle; }
  void Open() { opened++; }
  void SetLocked(bool value) { locked = value; }
  void Say(const std::string& text) { said = text; }
  void SetAngle(float value) { angle = value; }
  // Stores the target and reports whether there was one; null clears pointedAt and returns false.
  bool Point(engine::SceneObject* target) { return (pointedAt = target) != nullptr; }
};

class Switch : public engine::Component {
  SNEAK_COMPONENT(Switch)
 public:
  int count = 0;
  float speed = 0;
  bool armed = false;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  engine::Quat turn{1, 0, 0, 0};
  engine::Color tint;
  SwitchKind kind = SwitchKind::Button;
  std::vector<int> codes;
  uint32_t mask = 0;
  Door* door = nullptr;
  // A Ref turns empty when its target is destroyed, while the raw pointers door and anchor would
  // dangle.
  engine::Ref<Door> frontDoor;
  engine::Ref<engine::SceneObject> target;
  engine::Transform* anchor = nullptr;
  Limits limits;
  std::shared_ptr<ItemData> item;
  engine::Event onPress;
  engine::EventOf<float> onSlide;
};

}  // namespace contenttest
