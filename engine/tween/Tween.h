#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class Graphic;
class CanvasGroup;
}  // namespace engine::ui

namespace engine::tween {

class TweenSystem;
struct Data;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween. It goes stale safely: once the tween has ended (completed, killed, or its
// target destroyed) every call on it does nothing and IsActive() is false.
//
// Set-up calls chain and take effect before the tween's first step, which happens in the frame's
// PostLateUpdate: MoveTo(door, open, 0.5f).SetEase(Ease::Linear).OnComplete([] { ... });
class Tween {
 public:
  Tween() = default;
  Tween(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `loops` plays in all (-1: for ever; the completion callback then never runs).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Real time (unscaled): keeps running while the game is paused with a time scale of 0.
  Tween& SetRealTime(bool realTime = true);
  Tween& OnComplete(std::function<void()> call);
  Tween& SetId(std::string id);
  // Ends the tween, silently, when `object` is destroyed (value tweens of a component's fields).
  Tween& SetLink(SceneObject& object);
  // A from-tween of a position or scale: start at `from` and end where the property was.
  Tween& From(Vec3 from);

  void Pause();
  void Play();
  // Ends the tween now. With `complete` it first jumps to the end and runs the completion callback.
  void Kill(bool complete = false);
  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played since the delay ended (all loops).
  float Elapsed() const;
  uint64_t id() const { return id_; }

 private:
  Data* Resolve() const;
  TweenSystem* system_ = nullptr;
  uint64_t id_ = 0;
};

// What a tween animates.
enum class Property { Position, LocalPosition, Rotation, LocalRotation, RotateBy, LocalRotateBy, Scale, Float, Color };

struct Data {
  uint64_t id = 0;
  Property property = Property::Float;
  Ref<SceneObject> target;
  bool hasTarget = false;
  uint8_t axes = 7;  // position and scale tweens write only these axes (x = 1, y = 2, z = 4)
  Vec4 from{0}, to{0};
  Quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
  bool fromSet = false;  // `from` given by the caller, not read at the start
  bool started = false;
  float duration = 1, delay = 0, delayElapsed = 0, elapsed = 0;
  Ease ease = kDefaultEase;
  bool realTime = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool paused = false;
  bool dead = false;
  std::string stringId;
  std::function<void()> onComplete;
  std::function<void(float)> onFloat;
  std::function<void(Color)> onColor;
};

// Advances every tween once per frame, after LateUpdate. Game-time tweens follow the time scale;
// real-time ones do not.
//
// One object, one motion per channel: a new position tween (world or local) on an object replaces the
// position tween it has, and the same for rotation and for scale. The replaced tween ends at once, silently
// (no completion callback); the new one starts, after its delay, from wherever the object is then, so a
// door toggled half-way swings back from where it stood. Value and colour tweens never replace each other.
//
// A tween whose target object is destroyed ends silently; one whose object is merely inactive keeps running.
class TweenSystem final : public WorldSystem {
 public:
  explicit TweenSystem(World& world) : world_(world) {}
  static TweenSystem& Of(World& world) { return world.GetSystem<TweenSystem>(); }
  int order() const override { return 0; }
  void PostLateUpdate() override;

  Tween Add(Data data);
  Data* Find(uint64_t id);

  // Ends (silently, or completing them) every tween on `object`, or with that id; returns how many.
  int KillTarget(const SceneObject& object, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  void KillAll();
  bool IsTweening(const SceneObject& object) const;
  size_t activeCount() const;

  // Moves a tween to its end (applies the final value) and runs its callback; used by Kill(true).
  void Complete(Data& tween);
  // Ends, silently, the tweens that animate the same channel of the same object as `tween`.
  void KillConflicts(const Data& tween);

 private:
  void Step(Data& tween, float dt);
  void Begin(Data& tween);
  void Apply(Data& tween, float eased);

  World& world_;
  std::vector<std::unique_ptr<Data>> tweens_;
  uint64_t nextId_ = 1;
};

// Tweens of a scene object (duration in seconds, default ease, game time).
Tween MoveTo(SceneObject& object, Vec3 to, float duration);
Tween LocalMoveTo(SceneObject& object, Vec3 to, float duration);
// Rotations take the shortest way to the target, whether given as a quaternion or as Euler degrees.
Tween RotateTo(SceneObject& object, Quat to, float duration);
Tween RotateTo(SceneObject& object, Vec3 eulerDegrees, float duration);
Tween LocalRotateTo(SceneObject& object, Quat to, float duration);
Tween LocalRotateTo(SceneObject& object, Vec3 eulerDegrees, float duration);
// Turns by an amount, full turns included (360 about z spins once), about the object's own axes.
Tween RotateBy(SceneObject& object, Vec3 eulerDegrees, float duration, Space space = Space::Self);
Tween ScaleTo(SceneObject& object, Vec3 to, float duration);
// A number or a colour from one value to another, handed to `apply` every frame.
Tween ValueTo(World& world, float from, float to, float duration, std::function<void(float)> apply);
Tween ColorTo(World& world, Color from, Color to, float duration, std::function<void(Color)> apply);
// A UI graphic's colour, a canvas group's alpha.
Tween ColorTo(ui::Graphic& graphic, Color to, float duration);
Tween FadeTo(ui::CanvasGroup& group, float alpha, float duration);

// Ends every tween on the object (silently unless `complete`).
int Kill(SceneObject& object, bool complete = false);
int KillById(World& world, std::string_view id, bool complete = false);

}  // namespace engine::tween
