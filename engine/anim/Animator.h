#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController on its object: parameters, the current state of each layer, transitions and
// cross-fades, and the pose the states give the object and its children (positions, rotations, scales, tints,
// active flags), applied after Update each frame. A state change shows at once in GetCurrentStateName; during
// a cross-fade the current state is still the one being left (IsInTransition, GetNextStateName tell the rest).
//
// Swapping the controller or the avatar (the boy's skeleton for the girl's) puts the old targets back to
// their rest pose and binds the new ones; parameters keep their values where the new controller has them.
class Animator : public Component {
  SNEAK_COMPONENT(Animator)

 public:
  std::shared_ptr<AnimatorController> runtimeAnimatorController;
  std::shared_ptr<Avatar> avatar;
  float speed = 1;  // 0 freezes every state and cross-fade (conditions are still tested)
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Events of the states' clips, before they go to the object's components by name.
  EventOf<AnimationEvent> onAnimationEvent;

  // Parameters. An unknown name (or one of another type) is a content mistake: it logs a warning once and
  // changes nothing.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  bool GetBool(std::string_view name) const;  // triggers read as bools: set and not yet consumed
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  int layerCount() const;
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;

  // The current state of a layer ("" without a controller or for a layer that does not exist).
  const std::string& GetCurrentStateName(int layer = 0) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Passes through the current state: 0.5 half-way through the first, 2.25 a quarter into the third.
  float GetCurrentNormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  const std::string& GetNextStateName(int layer = 0) const;
  // The weights of the children of the layer's current blend state (empty for other states).
  std::vector<float> GetBlendWeights(int layer = 0) const;

  // Marks "no time given": the state starts from 0, unless it is the one already playing, which goes on (so a
  // walker may ask for "walk" every frame without freezing its walk).
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // Jumps to a state without a cross-fade, at `normalizedTime` (kKeepTime: see there). Layer -1 is the first
  // layer that has the state. Unknown names log a warning and change nothing.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fades to a state over `durationSeconds`; asking for the state already playing changes nothing unless
  // a time is given.
  void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1, float normalizedTime = kKeepTime);
  // Scene events and animation events call these with a state or parameter name.
  void PlayState(std::string stateName) { Play(stateName); }
  void SetTriggerByName(std::string name) { SetTrigger(name); }
  void ResetTriggerByName(std::string name) { ResetTrigger(name); }

  void SetController(std::shared_ptr<AnimatorController> controller);
  void SetAvatar(std::shared_ptr<Avatar> newAvatar);
  // Binds the targets again (after the model below the animator changed).
  void Rebind();

  // The tint the states give `target` ("" is the animator's own object); white when none drives it.
  Color currentTint(std::string_view target = "") const;

  // One frame of `deltaTime` seconds (before speed). The animation system calls it; tests may too.
  void Advance(float deltaTime);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = 0;
    double time = 0;    // normalized
    bool fresh = true;  // entered since the last update: its start counts for exit times and events
    int next = -1;
    double nextTime = 0;
    bool nextFresh = true;
    float fade = 0;
    float fadeDuration = 0;
  };

  void EnsureBound();
  void BindController();
  void ResetLayers();
  int ParameterIndex(std::string_view name, AnimatorParameterType type, bool allowTrigger = false) const;
  float StateSpeed(const AnimatorState& s) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  bool ExitTimeReached(const AnimatorState& s, const AnimatorTransition& t, double prev, double now, bool fresh) const;
  const AnimatorTransition* FindTransition(int layer, double prev) const;
  void StartTransition(int layer, int destination, float duration, float offset);
  void AdvanceLayer(int layer, float dt);
  void FireClipEvents(const AnimatorState& s, double prev, double now, bool fresh);
  void ApplyPose();
  int ResolveLayer(std::string_view stateName, int layer) const;

  std::shared_ptr<AnimatorController> boundController_;
  std::shared_ptr<Avatar> boundAvatar_;
  PoseBinding binding_;
  std::vector<ParamValue> params_;
  std::vector<LayerState> layers_;
  // Scratch space for the pose, kept between frames so a frame allocates nothing.
  std::vector<Vec4> pose_, layerPose_, nextPose_, clipScratch_;
  std::vector<float> weightScratch_;
  bool registered_ = false;
};

}  // namespace engine
