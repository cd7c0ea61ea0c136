/*
 * Creates tweens, advances them once a frame and ends them. The helper functions fill a Data
 * record and pass it to TweenSystem::Add, which ends rivals on the same channel and returns a
 * handle holding just the system and an id. PostLateUpdate calls Step for each live tween; Step
 * counts down the delay, lets Begin read the start value, and passes the eased progress to Apply,
 * which writes the transform or calls the value callback. Ending a tween merely sets its dead
 * flag; the record stays in the list until the sweep at the end of PostLateUpdate.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {
namespace {
enum class Channel { None, Position, Rotation, Scale };

// World and local variants share a channel because both write the same part of the transform and
// would fight each other. Float and Color have none, so they replace nothing.
Channel ChannelOf(Property p) {
  switch (p) {
    case Property::Position:
    case Property::LocalPosition: return Channel::Position;
    case Property::Rotation:
    case Property::LocalRotation:
    case Property::RotateBy:
    case Property::LocalRotateBy: return Channel::Rotation;
    case Property::Scale: return Channel::Scale;
    default: return Channel::None;
  }
}

Vec4 ToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

// With axes = 2, current (1, 2, 3) and wanted (9, 8, 7) give (1, 8, 3).
Vec3 Masked(Vec3 current, Vec3 wanted, uint8_t axes) {
  for (int i = 0; i < 3; ++i) {
    if (axes & (1 << i)) current[i] = wanted[i];
  }
  return current;
}

// A tween without a target lives until it finishes or is killed. An object already being destroyed
// counts as gone.
bool Alive(const Data& t) {
  if (!t.hasTarget) return true;
  SceneObject* o = t.target.Get();
  return o && !o->IsDestroying();
}
}  // namespace

// A button's click often starts the world's first tween; the UI makes the tween system up front.
static const content::AutoRegister kMadeWithTheUi{
    [] { ui::RegisterCompanionSystem([](World& world) { TweenSystem::Of(world); }); }};

// ---- handle ----

Data* Tween::Resolve() const { return system_ ? system_->Find(id_) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  if (Data* d = Resolve()) d->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (Data* d = Resolve()) d->delay = std::max(seconds, 0.0f);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Data* d = Resolve()) {
    // Zero would mean no play at all, so it becomes one. Negative counts run for ever, because
    // Step and Complete test for loops > 0.
    d->loops = loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::SetRealTime(bool realTime) {
  if (Data* d = Resolve()) d->realTime = realTime;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
  if (Data* d = Resolve()) d->onComplete = std::move(call);
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (Data* d = Resolve()) d->stringId = std::move(id);
  return *this;
}
Tween& Tween::SetLink(SceneObject& object) {
  if (Data* d = Resolve()) {
    d->target = &object;
    d->hasTarget = true;
  }
  return *this;
}
Tween& Tween::From(Vec3 from) {
  if (Data* d = Resolve()) {
    // The old target is dropped: an object at 5 with MoveTo 8 and From(2) runs from 2 to 5. Call
    // it once, before the first step; a second call would make the first start value the end.
    d->to = d->from;  // filled at creation with the current value
    d->from = Vec4(from, 0);
    d->fromSet = true;
  }
  return *this;
}
void Tween::Pause() {
  if (Data* d = Resolve()) d->paused = true;
}
void Tween::Play() {
  if (Data* d = Resolve()) d->paused = false;
}
void Tween::Kill(bool complete) {
  if (Data* d = Resolve()) {
    if (complete) system_->Complete(*d);
    d->dead = true;
  }
}
bool Tween::IsActive() const { return Resolve() != nullptr; }
bool Tween::IsPlaying() const {
  Data* d = Resolve();
  return d && !d->paused;
}
float Tween::Elapsed() const {
  Data* d = Resolve();
  return d ? d->elapsed : 0;
}

// ---- system ----

Tween TweenSystem::Add(Data data) {
  // Ids start at 1, so the id 0 of a default handle matches no tween.
  data.id = nextId_++;
  KillConflicts(data);
  // Each record has its own allocation, so references to it survive when a callback adds tweens
  // and the vector grows.
  tweens_.push_back(std::make_unique<Data>(std::move(data)));
  return Tween(this, tweens_.back()->id);
}

Data* TweenSystem::Find(uint64_t id) {
  for (auto& t : tweens_) {
    // A dead tween, or one whose target is gone, is reported as missing even while its record
    // still waits for the sweep.
    if (t->id == id) return t->dead || !Alive(*t) ? nullptr : t.get();
  }
  return nullptr;
}

void TweenSystem::KillConflicts(const Data& tween) {
  const Channel channel = ChannelOf(tween.property);
  if (channel == Channel::None || !tween.hasTarget) return;
  for (auto& t : tweens_) {
    // The tween is compared by address so that it does not end itself when it is already in the
    // list, as in hash::MoveFrom.
    if (t.get() != &tween && !t->dead && t->hasTarget && t->target == tween.target &&
        ChannelOf(t->property) == channel) {
      t->dead = true;
    }
  }
}

// Runs at the first step after the delay, not at creation, so an object that moved meanwhile
// starts from where it now is. Rotations are read here regardless of fromSet. The start is kept
// for all loops.
void TweenSystem::Begin(Data& t) {
  t.started = true;
  SceneObject* o = t.target.Get();
  if (!o) return;
  Transform& tr = o->transform();
  switch (t.property) {
    case Property::Position:
      if (!t.fromSet) t.from = Vec4(tr.position(), 0);
      break;
    case Property::LocalPosition:
      if (!t.fromSet) t.from = Vec4(tr.localPosition(), 0);
      break;
    case Property::Scale:
      if (!t.fromSet) t.from = Vec4(tr.localScale(), 0);
      break;
    case Property::Rotation:
    case Property::RotateBy: t.fromRotation = tr.rotation(); break;
    case Property::LocalRotation:
    case Property::LocalRotateBy: t.fromRotation = tr.localRotation(); break;
    default: break;
  }
}

void TweenSystem::Apply(Data& t, float e) {
  // e may leave 0..1 for the Back and Elastic curves, and the value then passes its ends: from 10
  // to 20 at e = 1.1 gives 21.
  const Vec4 v = t.from + (t.to - t.from) * e;
  if (t.property == Property::Float) {
    if (t.onFloat) t.onFloat(v.x);
    return;
  }
  if (t.property == Property::Color) {
    if (t.onColor) t.onColor(ToColor(v));
    return;
  }
  SceneObject* o = t.target.Get();
  if (!o) return;
  Transform& tr = o->transform();
  switch (t.property) {
    // Axes outside the mask are written back with the value just read, so other code can move them
    // during the tween.
    case Property::Position: tr.SetPosition(Masked(tr.position(), Vec3(v), t.axes)); break;
    case Property::LocalPosition: tr.SetLocalPosition(Masked(tr.localPosition(), Vec3(v), t.axes)); break;
    case Property::Scale: tr.SetLocalScale(Masked(tr.localScale(), Vec3(v), t.axes)); break;
    // glm::slerp takes the shorter arc, and normalizing keeps rounding from building up a non-unit
    // rotation.
    case Property::Rotation: tr.SetRotation(glm::normalize(glm::slerp(t.fromRotation, t.toRotation, e))); break;
    case Property::LocalRotation:
      tr.SetLocalRotation(glm::normalize(glm::slerp(t.fromRotation, t.toRotation, e)));
      break;
    // The angles are scaled before they become a quaternion, which keeps full turns: 360 degrees
    // at e = 0.25 is 90, while a slerp to 360 would not move. Multiplying on the left turns about
    // the fixed axes, on the right about the object's own.
    case Property::RotateBy: tr.SetRotation(math::FromEuler(Vec3(t.to) * e) * t.fromRotation); break;
    case Property::LocalRotateBy: tr.SetLocalRotation(t.fromRotation * math::FromEuler(Vec3(t.to) * e)); break;
    default: break;
  }
}

void TweenSystem::Complete(Data& t) {
  if (t.dead) return;
  if (!t.started) Begin(t);
  // Ping-pong with an even number of plays ends where it began.
  const bool backAtStart = t.loopType == LoopType::Yoyo && t.loops > 0 && t.loops % 2 == 0;
  // Two Yoyo plays finish at 0 and three at 1; an endless tween completed by hand goes to 1.
  Apply(t, backAtStart ? 0.0f : 1.0f);
  // Marked dead before the callback, so a callback that kills or completes tweens on the same
  // object cannot complete this one again.
  t.dead = true;
  if (t.onComplete) {
    // Moved out so that whatever the callback captured is released when the call returns, not at
    // the sweep.
    auto call = std::move(t.onComplete);
    call();
  }
}

void TweenSystem::Step(Data& t, float dt) {
  if (t.delayElapsed < t.delay) {
    t.delayElapsed += dt;
    if (t.delayElapsed < t.delay) return;
    // With a delay of 0.5, 0.48 already waited and a frame of 0.05, the tween starts with 0.03
    // seconds played.
    dt = t.delayElapsed - t.delay;  // the part of the frame after the delay
  }
  if (!t.started) Begin(t);
  if (t.dead) return;
  t.elapsed += dt;
  const float duration = std::max(t.duration, 0.0f);
  // A duration of zero or less goes straight to the end, even with endless loops, and so never
  // reaches the division below. With a duration of 0.5 and 3 loops the end comes at 1.5 seconds.
  if (duration <= 0 || (t.loops > 0 && t.elapsed >= duration * t.loops)) {
    Complete(t);
    return;
  }
  // For elapsed 0.8 and duration 0.5, cycles is 1.6: loop 1 at progress 0.6, which Yoyo turns into
  // 0.4 on its way back.
  const float cycles = t.elapsed / duration;
  const int loop = static_cast<int>(cycles);
  float progress = cycles - static_cast<float>(loop);
  if (t.loopType == LoopType::Yoyo && (loop % 2) == 1) progress = 1 - progress;
  Apply(t, Evaluate(t.ease, progress));
}

void TweenSystem::PostLateUpdate() {
  const Time& time = world_.time();
  const size_t count = tweens_.size();  // tweens started by callbacks wait for the next frame
  // Goes by index because a callback may add a tween, and growing the vector would invalidate
  // iterators.
  for (size_t i = 0; i < count; ++i) {
    Data& t = *tweens_[i];
    if (t.dead || t.paused) continue;
    if (!Alive(t)) {
      t.dead = true;  // the target went away: end without a callback
      continue;
    }
    Step(t, t.realTime ? time.unscaledDeltaTime() : time.deltaTime());
  }
  // Records are erased here, after the loop, so indexes and references held during the steps and
  // their callbacks stay valid.
  std::erase_if(tweens_, [](const std::unique_ptr<Data>& t) { return t->dead; });
}

int TweenSystem::KillTarget(const SceneObject& object, bool complete) {
  int n = 0;
  // The size is read again on each pass, so tweens that a completion callback adds are visited
  // too. Tweens already dead are not counted.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Data& t = *tweens_[i];
    if (t.dead || !t.hasTarget || t.target.Get() != &object) continue;
    if (complete) Complete(t);
    t.dead = true;
    ++n;
  }
  return n;
}

int TweenSystem::KillById(std::string_view id, bool complete) {
  int n = 0;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Data& t = *tweens_[i];
    if (t.dead || t.stringId != id) continue;
    if (complete) Complete(t);
    t.dead = true;
    ++n;
  }
  return n;
}

void TweenSystem::KillAll() {
  // Runs no completion callbacks; the records go at the next sweep.
  for (auto& t : tweens_) t->dead = true;
}

bool TweenSystem::IsTweening(const SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::unique_ptr<Data>& t) {
    return !t->dead && t->hasTarget && t->target.Get() == &object;
  });
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                           [](const std::unique_ptr<Data>& t) { return !t->dead && Alive(*t); }));
}

// ---- helpers ----

namespace {
Tween OnObject(SceneObject& object, Property property, Vec4 current, Vec4 to, float duration) {
  Data d;
  d.property = property;
  d.target = &object;
  d.hasTarget = true;
  // Begin reads this again at the first step; it is stored now so that Tween::From can use it as
  // the end value.
  d.from = current;
  d.to = to;
  d.duration = duration;
  return TweenSystem::Of(object.world()).Add(std::move(d));
}

Tween Rotation(SceneObject& object, Property property, Quat to, float duration) {
  Data d;
  d.property = property;
  d.target = &object;
  d.hasTarget = true;
  // Slerp expects unit quaternions, and the caller's may not be one.
  d.toRotation = glm::normalize(to);
  d.duration = duration;
  return TweenSystem::Of(object.world()).Add(std::move(d));
}
}  // namespace

Tween MoveTo(SceneObject& object, Vec3 to, float duration) {
  return OnObject(object, Property::Position, Vec4(object.transform().position(), 0), Vec4(to, 0), duration);
}
Tween LocalMoveTo(SceneObject& object, Vec3 to, float duration) {
  return OnObject(object, Property::LocalPosition, Vec4(object.transform().localPosition(), 0), Vec4(to, 0), duration);
}
Tween ScaleTo(SceneObject& object, Vec3 to, float duration) {
  return OnObject(object, Property::Scale, Vec4(object.transform().localScale(), 0), Vec4(to, 0), duration);
}
Tween RotateTo(SceneObject& object, Quat to, float duration) {
  return Rotation(object, Property::Rotation, to, duration);
}
Tween RotateTo(SceneObject& object, Vec3 eulerDegrees, float duration) {
  return Rotation(object, Property::Rotation, math::FromEuler(eulerDegrees), duration);
}
Tween LocalRotateTo(SceneObject& object, Quat to, float duration) {
  return Rotation(object, Property::LocalRotation, to, duration);
}
Tween LocalRotateTo(SceneObject& object, Vec3 eulerDegrees, float duration) {
  return Rotation(object, Property::LocalRotation, math::FromEuler(eulerDegrees), duration);
}
Tween RotateBy(SceneObject& object, Vec3 eulerDegrees, float duration, Space space) {
  Property p = space == Space::World ? Property::RotateBy : Property::LocalRotateBy;
  // `to` carries Euler degrees here, not a place, and Apply scales them by the progress.
  return OnObject(object, p, Vec4(0), Vec4(eulerDegrees, 0), duration);
}

Tween ValueTo(World& world, float from, float to, float duration, std::function<void(float)> apply) {
  Data d;
  d.property = Property::Float;
  d.from = Vec4(from, 0, 0, 0);
  d.to = Vec4(to, 0, 0, 0);
  d.fromSet = true;
  d.duration = duration;
  d.onFloat = std::move(apply);
  return TweenSystem::Of(world).Add(std::move(d));
}

Tween ColorTo(World& world, Color from, Color to, float duration, std::function<void(Color)> apply) {
  Data d;
  d.property = Property::Color;
  d.from = ToVec4(from);
  d.to = ToVec4(to);
  d.fromSet = true;
  d.duration = duration;
  d.onColor = std::move(apply);
  return TweenSystem::Of(world).Add(std::move(d));
}

Tween ColorTo(ui::Graphic& graphic, Color to, float duration) {
  // The callback holds a Ref because the component can be removed while its object lives on; the
  // link ends the tween when the object itself goes.
  Ref<ui::Graphic> ref(&graphic);
  return ColorTo(graphic.world(), graphic.color, to, duration,
                 [ref](Color c) {
                   if (ui::Graphic* g = ref.Get()) g->color = c;
                 })
      .SetLink(graphic.gameObject());
}

Tween FadeTo(ui::CanvasGroup& group, float alpha, float duration) {
  Ref<ui::CanvasGroup> ref(&group);
  // A fade has no channel, so a second one does not end the first. While both run, the later one
  // in the list writes last and its alpha stands.
  return ValueTo(group.world(), group.alpha, alpha, duration,
                 [ref](float a) {
                   if (ui::CanvasGroup* g = ref.Get()) g->alpha = a;
                 })
      .SetLink(group.gameObject());
}

int Kill(SceneObject& object, bool complete) { return TweenSystem::Of(object.world()).KillTarget(object, complete); }
int KillById(World& world, std::string_view id, bool complete) { return TweenSystem::Of(world).KillById(id, complete); }

}  // namespace engine::tween
