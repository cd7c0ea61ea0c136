/*
 * Runs a small state machine per layer and turns the result into one pose for the object and its
 * children. Advance moves the clocks of each layer, fires clip events and takes transitions, and
 * ApplyPose then samples the states and writes the targets. Parameter setters only store values,
 * which the next step or pose reads. The entries in params_ and layers_ are indexed like the lists
 * of boundController_, so EnsureBound has to run before they are used, and it also notices when
 * the public controller or avatar field has been replaced.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <set>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The name getters return references, so their "nothing" answer has to be an object that outlives
// the call.
const std::string kNoName;

// The set is shared by all animators. Keys hold the controller's and the parameter's name but not
// the object's, so ten objects with one controller and the same wrong name log a single line,
// naming the first object that asked.
void WarnOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> warned;
  if (warned.insert(key).second) Log::Warn("{}", message);
}

const char* ParameterTypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  // Reached only by a value outside the enum.
  return "?";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Life cycle and binding

// Binding waits until the animator is first used (its first frame, a parameter, a query): a scene file may add
// the model's children after the animator, and they must be there when the targets are looked up.
void Animator::Awake() {}

// Registration puts the animator on the per-frame list; while disabled it keeps its states and
// parameters but its time stands still unless Advance is called directly.
void Animator::OnEnable() {
  world().GetSystem<AnimationSystem>().Register(*this);
  registered_ = true;
}

void Animator::OnDisable() {
  if (registered_) world().GetSystem<AnimationSystem>().Unregister(*this);
  registered_ = false;
}

// Passes false where a swap or Rebind passes true, which is the call that puts the old targets
// back to their rest pose.
void Animator::OnDestroy() { binding_.Unbind(false); }

// Binds now instead of at the next use. Passing the controller already bound leaves the states
// running, and passing null clears the parameters and layers.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  runtimeAnimatorController = std::move(controller);
  EnsureBound();
}

// With the controller unchanged, only the targets are looked up again; states, times and
// parameters go on.
void Animator::SetAvatar(std::shared_ptr<Avatar> newAvatar) {
  avatar = std::move(newAvatar);
  EnsureBound();
}

// Works on the controller and avatar already bound, not on the public fields, and keeps the
// current states. Without a bound controller it just unbinds.
void Animator::Rebind() {
  binding_.Unbind(true);
  if (boundController_) binding_.Bind(gameObject(), boundController_->channels, boundAvatar_.get());
  ApplyPose();
}

// Runs on each frame and on many queries, so the usual case is a few comparisons. The last one
// also catches a controller that is bound while its targets are not, and then only the targets are
// bound again.
void Animator::EnsureBound() {
  // Scene files and game code set the two fields directly; a change is picked up here.
  if (boundController_ == runtimeAnimatorController && boundAvatar_ == avatar &&
      binding_.bound() == (boundController_ != nullptr)) {
    return;
  }
  // Has to be read before BindController overwrites boundController_.
  bool controllerChanged = boundController_ != runtimeAnimatorController;
  binding_.Unbind(true);
  boundAvatar_ = avatar;
  if (controllerChanged) {
    BindController();
  }
  if (boundController_) {
    binding_.Bind(gameObject(), boundController_->channels, boundAvatar_.get());
    ApplyPose();
  }
}

// Replaces the parameter and layer lists with those of the new controller. Values carry over by
// name: if "Speed" is 2 and the new controller also has a "Speed" with default 0, it stays 2,
// while names new to it start from their defaults.
void Animator::BindController() {
  std::vector<std::pair<std::string, ParamValue>> old;
  // The names belong to the old controller, so they are collected before it is let go.
  if (boundController_) {
    for (size_t i = 0; i < params_.size() && i < boundController_->parameters.size(); ++i) {
      old.emplace_back(boundController_->parameters[i].name, params_[i]);
    }
  }
  boundController_ = runtimeAnimatorController;
  params_.clear();
  layers_.clear();
  if (!boundController_) return;
  for (const AnimatorParameter& p : boundController_->parameters) {
    ParamValue v{p.defaultFloat, p.defaultInt, p.defaultBool};
    for (auto& [name, value] : old) {
      if (name == p.name) v = value;
    }
    params_.push_back(v);
  }
  // States do not carry over: their indices mean nothing in another controller, so each layer
  // starts at its default state.
  ResetLayers();
}

void Animator::ResetLayers() {
  layers_.assign(boundController_->layers.size(), LayerState{});
  for (size_t l = 0; l < layers_.size(); ++l) layers_[l].state = boundController_->layers[l].defaultState;
}

// ---------------------------------------------------------------------------------------------------------------
// Parameters

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, bool allowTrigger) const {
  // A parameter may be set before the first frame, so even const getters may cause the binding
  // here.
  const_cast<Animator*>(this)->EnsureBound();
  // No controller is not treated as a mistake in the content: this returns without a warning.
  if (!boundController_) return -1;
  int i = boundController_->FindParameter(name);
  if (i < 0) {
    WarnOnce(boundController_->name + "|" + std::string(name),
             fmt::format("Animator on \"{}\": parameter \"{}\" does not exist in \"{}\"", gameObject().name(), name,
                         boundController_->name));
    return -1;
  }
  AnimatorParameterType actual = boundController_->parameters[i].type;
  // Only GetBool passes allowTrigger, so a trigger can be read as a bool while SetBool on it is
  // refused.
  if (actual != type && !(allowTrigger && actual == AnimatorParameterType::Trigger)) {
    WarnOnce(boundController_->name + "|" + std::string(name) + "|" + ParameterTypeName(type),
             fmt::format("Animator on \"{}\": parameter \"{}\" is a {}, not a {}", gameObject().name(), name,
                         ParameterTypeName(actual), ParameterTypeName(type)));
    return -1;
  }
  return i;
}

// The trigger stays set, over several frames if need be, until a transition that tests it is taken
// or ResetTrigger is called.
void Animator::SetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger); i >= 0) params_[i].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Bool); i >= 0) params_[i].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Float); i >= 0) params_[i].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Int); i >= 0) params_[i].i = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Bool, true);
  return i >= 0 && params_[i].b;
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Float);
  return i >= 0 ? params_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParameterIndex(name, AnimatorParameterType::Int);
  return i >= 0 ? params_[i].i : 0;
}
// Asks the controller directly, because ParameterIndex would log a warning for a missing name.
bool Animator::HasParameter(std::string_view name) const {
  const_cast<Animator*>(this)->EnsureBound();
  return boundController_ && boundController_->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Queries

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// Reads the layers bound at this moment and does not bind by itself, unlike GetCurrentStateName.
std::string Animator::GetLayerName(int layer) const {
  if (!boundController_ || layer < 0 || layer >= layerCount()) return {};
  return boundController_->layers[layer].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
  return boundController_ ? boundController_->FindLayer(name) : -1;
}

// The reference points into the bound controller, so it should not be kept across a controller
// swap.
const std::string& Animator::GetCurrentStateName(int layer) const {
  const_cast<Animator*>(this)->EnsureBound();
  if (!boundController_ || layer < 0 || layer >= layerCount()) return kNoName;
  return boundController_->layers[layer].states[layers_[layer].state].name;
}

// The call comes first because it may do the binding that boundController_ is then tested for.
// That test keeps an empty name from matching kNoName when there is no controller.
bool Animator::IsInState(std::string_view stateName, int layer) const {
  return GetCurrentStateName(layer) == stateName && boundController_;
}

// During a cross-fade this is the clock of the state being left.
float Animator::GetCurrentNormalizedTime(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return static_cast<float>(layers_[layer].time);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// A layer in transition implies a bound controller, since layers_ is empty without one.
const std::string& Animator::GetNextStateName(int layer) const {
  if (!IsInTransition(layer)) return kNoName;
  return boundController_->layers[layer].states[layers_[layer].next].name;
}

// Weights follow the children sorted by threshold, which may differ from their order in the file.
std::vector<float> Animator::GetBlendWeights(int layer) const {
  std::vector<float> weights;
  if (layer < 0 || layer >= layerCount()) return weights;
  const AnimatorState& s = boundController_->layers[layer].states[layers_[layer].state];
  if (!s.isBlend()) return weights;
  std::vector<float> thresholds;
  for (const BlendChild& c : s.blend) thresholds.push_back(c.threshold);
  BlendWeights1D(thresholds, params_[s.blendParameter].f, weights);
  return weights;
}

Color Animator::currentTint(std::string_view target) const {
  if (!boundController_ || !binding_.bound()) return Color::White();
  int i = boundController_->channels.IndexOf({std::string(target), PoseChannel::Tint});
  return i >= 0 ? binding_.LastTint(i) : Color::White();
}

// ---------------------------------------------------------------------------------------------------------------
// Playing states

int Animator::ResolveLayer(std::string_view stateName, int layer) const {
  const_cast<Animator*>(this)->EnsureBound();
  if (!boundController_) {
    Log::Warn("Animator on \"{}\": no controller to play \"{}\" with", gameObject().name(), stateName);
    return -1;
  }
  // These warnings are logged on every call, not once as for parameters.
  if (layer >= layerCount()) {
    Log::Warn("Animator on \"{}\": no layer {} to play \"{}\" on", gameObject().name(), layer, stateName);
    return -1;
  }
  if (layer < 0) {
    for (int l = 0; l < layerCount(); ++l) {
      if (boundController_->layers[l].FindState(stateName) >= 0) return l;
    }
  } else if (boundController_->layers[layer].FindState(stateName) >= 0) {
    return layer;
  }
  Log::Warn("Animator on \"{}\": no state \"{}\" in \"{}\"", gameObject().name(), stateName, boundController_->name);
  return -1;
}

// Cuts to the state, dropping a cross-fade under way, and shows the pose at once instead of at the
// next frame.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int l = ResolveLayer(stateName, layer);
  if (l < 0) return;
  LayerState& L = layers_[l];
  const int state = boundController_->layers[l].FindState(stateName);
  // The early return needs a layer that is not fading: Play("walk") while walk fades into run ends
  // the fade and restarts walk at 0.
  if (normalizedTime == kKeepTime && state == L.state && L.next < 0) return;
  L.state = state;
  // kKeepTime is minus infinity, so it becomes 0 here, as does NaN.
  L.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
  L.fresh = true;
  L.next = -1;
  ApplyPose();
}

// Only sets up the fade; the pose follows at the next Advance.
void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
  int l = ResolveLayer(stateName, layer);
  if (l < 0) return;
  const int state = boundController_->layers[l].FindState(stateName);
  const LayerState& L = layers_[l];
  // Compares with where the layer is heading: while walk fades into run, asking for run changes
  // nothing, but asking for walk starts a new fade.
  if (normalizedTime == kKeepTime && (L.next >= 0 ? L.next : L.state) == state) return;
  StartTransition(l, state, durationSeconds, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

void Animator::StartTransition(int layer, int destination, float duration, float offset) {
  LayerState& L = layers_[layer];
  // Written as a negation so that NaN also takes the instant path, along with zero and negative
  // durations.
  if (!(duration > 0)) {
    L.state = destination;
    L.time = offset;
    L.fresh = true;
    L.next = -1;
    return;
  }
  // L.state stays as it is until the fade ends. A fade already running is replaced, and the new
  // one counts from 0.
  L.next = destination;
  L.nextTime = offset;
  L.nextFresh = true;
  L.fade = 0;
  L.fadeDuration = duration;
}

// ---------------------------------------------------------------------------------------------------------------
// The frame

float Animator::StateSpeed(const AnimatorState& s) const {
  // The parameter multiplies the fixed speed: 1.5 with a parameter of 2 gives 3.
  float v = s.speed;
  if (s.speedParameter >= 0) v *= params_[s.speedParameter].f;
  return v;
}

// All conditions have to hold. An empty list holds, which lets a transition depend on its exit
// time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = params_[c.parameter];
    bool isInt = boundController_->parameters[c.parameter].type == AnimatorParameterType::Int;
    float number = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = v.b; break;
      case AnimatorConditionMode::IfNot: holds = !v.b; break;
      case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
      case AnimatorConditionMode::Less: holds = number < c.threshold; break;
      // Int parameters compare as whole numbers with the rounded threshold (2.5 counts as 3),
      // Float parameters exactly.
      case AnimatorConditionMode::Equals: holds = isInt ? v.i == std::lround(c.threshold) : v.f == c.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = isInt ? v.i != std::lround(c.threshold) : v.f != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// A looping state reaches an exit time below 1 once per pass (0.9 fires at 0.9, 1.9, 2.9...); any other exit
// time is reached once and stays reached, so a one-shot state that has ended leaves as soon as its conditions
// allow.
bool Animator::ExitTimeReached(const AnimatorState& s, const AnimatorTransition& t, double prev, double now,
                               bool fresh) const {
  if (!t.hasExitTime) return true;
  if (!s.loop || t.exitTime >= 1) return now >= t.exitTime;
  // Time running backwards, from a negative speed, reaches no exit time of this kind.
  if (now < prev) return false;
  // Finds the latest pass whose exit time is behind `now`. With exit time 0.9 and a step from 1.85
  // to 1.95, floor(1.05) is 1, so `at` is 1.9 and lies inside the step; at 0.5 the result is -1,
  // not reached yet.
  double pass = std::floor(now - t.exitTime);
  if (pass < 0) return false;
  double at = t.exitTime + pass;
  // A point exactly at `prev` was counted by the step before, unless the state was just entered
  // there, as with exit time 0 in a state started at 0.
  return at > prev || (fresh && at >= prev);
}

// The first match wins: any-state transitions before the state's own, each in list order. Triggers
// are only read here; AdvanceLayer clears them.
const AnimatorTransition* Animator::FindTransition(int layer, double prev) const {
  const AnimatorLayer& def = boundController_->layers[layer];
  const LayerState& L = layers_[layer];
  const AnimatorState& s = def.states[L.state];
  for (const AnimatorTransition& t : def.anyStateTransitions) {
    if (t.destination == L.state && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t) && ExitTimeReached(s, t, prev, L.time, L.fresh)) return &t;
  }
  for (const AnimatorTransition& t : s.transitions) {
    if (ConditionsHold(t) && ExitTimeReached(s, t, prev, L.time, L.fresh)) return &t;
  }
  return nullptr;
}

void Animator::FireClipEvents(const AnimatorState& s, double prev, double now, bool fresh) {
  if (s.isBlend() || !s.motion.clip || s.motion.clip->events.empty()) return;
  const AnimationClip& clip = *s.motion.clip;
  std::vector<const AnimationEvent*> events;
  // Normalized times become clip seconds: 0.25 to 0.5 of a 2 second clip covers 0.5 s to 1 s.
  // Looping follows the state, which may override the clip.
  CollectClipEvents(clip, s.loop ? WrapMode::Loop : WrapMode::ClampForever, prev * clip.length, now * clip.length,
                    fresh, events);
  for (const AnimationEvent* e : events) {
    onAnimationEvent.Invoke(*e);
    SendAnimationEvent(gameObject(), *e, onAnimationEvent.ListenerCount() > 0);
  }
}

void Animator::AdvanceLayer(int layer, float dt) {
  const AnimatorLayer& def = boundController_->layers[layer];
  LayerState& L = layers_[layer];
  const AnimatorState& s = def.states[L.state];
  double prev = L.time;
  // Seconds become passes: 0.1 s at speed 2 in a state of 0.5 s adds 0.4. The parser ensures that
  // the length is above 0.
  L.time += dt * StateSpeed(s) / s.length;
  // Handlers run before L.next is tested, so a cross-fade started by an event already advances in
  // this step.
  FireClipEvents(s, prev, L.time, L.fresh);
  if (L.next >= 0) {
    // A cross-fade runs to its end; neither state starts another transition meanwhile.
    const AnimatorState& n = def.states[L.next];
    double nextPrev = L.nextTime;
    L.nextTime += dt * StateSpeed(n) / n.length;
    FireClipEvents(n, nextPrev, L.nextTime, L.nextFresh);
    L.nextFresh = false;
    L.fresh = false;
    L.fade += dt;
    // The new state keeps the time it gained while fading in, and is no longer fresh, so its
    // opening events do not fire twice.
    if (L.fade >= L.fadeDuration) {
      L.state = L.next;
      L.time = L.nextTime;
      L.next = -1;
    }
    return;
  }
  const AnimatorTransition* t = FindTransition(layer, prev);
  // Cleared after FindTransition has read it and before StartTransition, which may set it again
  // for the new state.
  L.fresh = false;
  if (!t) return;
  // Only the triggers of the transition taken are used up. Parameters are shared by the layers, so
  // a later layer no longer sees such a trigger in this frame.
  for (const AnimatorCondition& c : t->conditions) {
    if (boundController_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
      params_[c.parameter].b = false;
  }
  StartTransition(layer, t->destination, t->duration, t->offset);
}

void Animator::Advance(float deltaTime) {
  EnsureBound();
  if (!boundController_) return;
  float dt = deltaTime * speed;
  // Each layer takes at most one transition here, and the pose is written once, after all of them.
  for (int l = 0; l < layerCount(); ++l) AdvanceLayer(l, dt);
  ApplyPose();
}

// Index i means the same channel in the controller, the binding and the pose vectors. The layers
// are combined in pose_ first, and targets are written only at the end.
void Animator::ApplyPose() {
  if (!boundController_ || !binding_.bound()) return;
  const AnimatorController& c = *boundController_;
  const size_t n = binding_.size();
  pose_.resize(n);
  for (size_t i = 0; i < n; ++i) pose_[i] = binding_.Rest(i);
  for (int l = 0; l < layerCount(); ++l) {
    const AnimatorLayer& def = c.layers[l];
    const LayerState& L = layers_[l];
    auto blendValue = [&](int s) {
      int p = def.states[s].blendParameter;
      // States without a blend parameter hold -1 and do not use the value.
      return p >= 0 ? params_[p].f : 0.0f;
    };
    // Each layer starts from the rest pose: a state shows only what it describes ("write defaults").
    layerPose_.assign(pose_.size(), {});
    for (size_t i = 0; i < n; ++i) layerPose_[i] = binding_.Rest(i);
    c.SampleState(l, L.state, static_cast<float>(L.time), blendValue(L.state), layerPose_, weightScratch_,
                  clipScratch_);
    if (L.next >= 0) {
      nextPose_.assign(n, {});
      for (size_t i = 0; i < n; ++i) nextPose_[i] = binding_.Rest(i);
      c.SampleState(l, L.next, static_cast<float>(L.nextTime), blendValue(L.next), nextPose_, weightScratch_,
                    clipScratch_);
      // 0.1 s into a fade of 0.4 s gives 0.25, a quarter of the way to the next state.
      float t = L.fadeDuration > 0 ? L.fade / L.fadeDuration : 1.0f;
      for (size_t i = 0; i < n; ++i) {
        layerPose_[i] = BlendChannel(c.channels.keys()[i].channel, layerPose_[i], nextPose_[i], t);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      // Upper layers leave alone the channels that none of their states describe. A channel driven
      // by some other state of the layer does count, and goes to rest in this one.
      if (l > 0 && !def.drives[i]) continue;
      // The base layer counts in full, whatever weight the file gives it.
      float w = l == 0 ? 1.0f : def.weight;
      pose_[i] = w >= 1 ? layerPose_[i] : BlendChannel(c.channels.keys()[i].channel, pose_[i], layerPose_[i], w);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Channels whose object was not found are computed but not written.
    if (binding_.HasTarget(i)) binding_.Apply(i, pose_[i]);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The system

}  // namespace engine
