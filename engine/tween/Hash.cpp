/*
 * Translates the hash-style argument record into ordinary tweens. Target merges the whole vector
 * with the single axes, the tween functions create the motion, and Configure adds ease, delay,
 * loops, callback and id. Moves and scales also store the mask of named axes in the tween's data,
 * so the other axes stay free for other code. The From variants note where the object is, build a
 * tween back to that state, and then put the object at the given start at once.
 */
#include "engine/tween/Hash.h"

namespace engine::tween::hash {
namespace {
// The target vector and which axes it names, starting from `current`.
Vec3 Target(const Args& a, const std::optional<Vec3>& all, Vec3 current, uint8_t& axes) {
  Vec3 v = current;
  axes = 0;
  if (all) {
    v = *all;
    axes = 7;
  }
  // Single axes come last so that they win over the whole vector. Position (1, 2, 3) with y = 5
  // gives (1, 5, 3) and mask 7; y = 5 alone keeps the current x and z and gives mask 2.
  if (a.x) v.x = *a.x, axes |= 1;
  if (a.y) v.y = *a.y, axes |= 2;
  if (a.z) v.z = *a.z, axes |= 4;
  return v;
}

Tween Configure(Tween t, const Args& a) {
  // With LoopType::None neither loop call below runs, and the tween keeps its default of one play.
  t.SetEase(a.easetype).SetDelay(a.delay).SetRealTime(a.ignoretimescale);
  if (a.looptype == LoopType::Loop) t.SetLoops(-1, tween::LoopType::Restart);
  if (a.looptype == LoopType::PingPong) t.SetLoops(-1, tween::LoopType::Yoyo);
  if (a.oncomplete) t.OnComplete(a.oncomplete);
  if (!a.name.empty()) t.SetId(a.name);
  return t;
}

Vec3 CurrentPosition(SceneObject& o, const Args& a) {
  return a.islocal ? o.transform().localPosition() : o.transform().position();
}
void SetPosition(SceneObject& o, const Args& a, Vec3 p) {
  if (a.islocal) {
    o.transform().SetLocalPosition(p);
  } else {
    o.transform().SetPosition(p);
  }
}
Tween Move(SceneObject& o, const Args& a, Vec3 to, uint8_t axes) {
  Tween t = a.islocal ? LocalMoveTo(o, to, a.time) : tween::MoveTo(o, to, a.time);
  // A mask of 0 means that no axis was named; it becomes 7, all three axes.
  if (Data* d = TweenSystem::Of(o.world()).Find(t.id())) d->axes = axes ? axes : 7;
  return Configure(t, a);
}

Quat TargetRotation(SceneObject& o, const Args& a) {
  if (a.quaternion) return *a.quaternion;
  // Axes that are not named keep their present Euler angle, so z = 90 alone leaves the x and y
  // angles in the target.
  Vec3 current = a.islocal ? o.transform().localEulerAngles() : o.transform().eulerAngles();
  uint8_t axes = 0;
  return math::FromEuler(Target(a, a.rotation, current, axes));
}
}  // namespace

Tween MoveTo(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  Vec3 to = Target(args, args.position, CurrentPosition(object, args), axes);
  return Move(object, args, to, axes);
}

Tween MoveFrom(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  // Read before the jump below, because this is where the tween ends. From (100, 50, 0) with x =
  // 800, the object jumps to (800, 50, 0) and only x travels back to 100.
  const Vec3 home = CurrentPosition(object, args);
  const Vec3 from = Target(args, args.position, home, axes);
  Tween t = Move(object, args, home, axes);
  TweenSystem& system = TweenSystem::Of(object.world());
  if (Data* d = system.Find(t.id())) {
    // Whatever moved the object before gives way now, so the jump to the start is not undone.
    system.KillConflicts(*d);
    d->from = Vec4(from, 0);
    // Stops Begin from replacing `from` with the object's position when the first step comes.
    d->fromSet = true;
  }
  SetPosition(object, args, from);
  return t;
}

Tween MoveBy(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  // Starts from zero rather than the current position, so an axis left out adds nothing.
  const Vec3 offset = Target(args, args.position, Vec3(0), axes);
  return Move(object, args, CurrentPosition(object, args) + offset, axes);
}

Tween RotateTo(SceneObject& object, const Args& args) {
  const Quat to = TargetRotation(object, args);
  return Configure(args.islocal ? LocalRotateTo(object, to, args.time) : tween::RotateTo(object, to, args.time), args);
}

Tween RotateFrom(SceneObject& object, const Args& args) {
  const Quat home = args.islocal ? object.transform().localRotation() : object.transform().rotation();
  const Quat from = TargetRotation(object, args);
  Tween t = args.islocal ? LocalRotateTo(object, home, args.time) : tween::RotateTo(object, home, args.time);
  TweenSystem& system = TweenSystem::Of(object.world());
  if (Data* d = system.Find(t.id())) system.KillConflicts(*d);
  if (args.islocal) {
    // The tween has no stored start: Begin reads the rotation at its first step, so turning the
    // object here is what makes it start from `from`.
    object.transform().SetLocalRotation(from);
  } else {
    object.transform().SetRotation(from);
  }
  return Configure(t, args);
}

Tween RotateBy(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  const Vec3 amount = Target(args, args.rotation, Vec3(0), axes);
  return Configure(tween::RotateBy(object, amount, args.time, Space::Self), args);
}

Tween ScaleTo(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  const Vec3 to = Target(args, args.scale, object.transform().localScale(), axes);
  Tween t = tween::ScaleTo(object, to, args.time);
  if (Data* d = TweenSystem::Of(object.world()).Find(t.id())) d->axes = axes ? axes : 7;
  return Configure(t, args);
}

Tween ScaleFrom(SceneObject& object, const Args& args) {
  uint8_t axes = 0;
  const Vec3 home = object.transform().localScale();
  const Vec3 from = Target(args, args.scale, home, axes);
  // Passing the whole scale sets mask 7 and default options, so the mask is narrowed below and the
  // caller's options are applied at the end.
  Tween t = ScaleTo(object, Args{.scale = home, .time = args.time});
  TweenSystem& system = TweenSystem::Of(object.world());
  if (Data* d = system.Find(t.id())) {
    system.KillConflicts(*d);
    d->axes = axes ? axes : 7;
    d->from = Vec4(from, 0);
    d->fromSet = true;
  }
  object.transform().SetLocalScale(from);
  return Configure(t, args);
}

}  // namespace engine::tween::hash
