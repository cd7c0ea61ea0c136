#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AssetReader.h"
#include "engine/anim/Pose.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = -1;
  float threshold = 0;
};

struct AnimatorTransition {
  int destination = -1;  // a state of the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0;                // normalized: 0.9 is nine tenths through the state (1.9 in its second loop)
  float duration = 0;                // seconds of cross-fade
  float offset = 0;                  // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

// A fixed pose of some channels, an optional clip, or both (the pose wins where both drive a channel).
// State poses are relative to the rest pose: "position" is an offset, "rotation" a turn, "scale" a factor.
struct PoseEntry {
  int channel = -1;
  PoseChannel kind = PoseChannel::Position;
  Vec4 value{0, 0, 0, 0};
};
struct StateMotion {
  std::shared_ptr<AnimationClip> clip;
  std::vector<int> clipChannels;  // the channel of each of the clip's curves
  std::vector<PoseEntry> pose;
};

struct BlendChild {
  float threshold = 0;
  StateMotion motion;
};

struct AnimatorState {
  std::string name;
  float speed = 1;
  int speedParameter = -1;  // a float parameter that multiplies the speed, or -1
  float length = 1;         // seconds of one pass (the clip's length when there is a clip)
  bool loop = true;
  StateMotion motion;
  int blendParameter = -1;  // a float parameter: then `blend` holds the children, by threshold
  std::vector<BlendChild> blend;
  std::vector<AnimatorTransition> transitions;

  bool isBlend() const { return blendParameter >= 0; }
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;
  std::vector<bool> drives;  // per channel of the controller: whether some state of this layer drives it

  int FindState(std::string_view stateName) const;
};

// The weights of a 1D blend for `value` over children at sorted `thresholds`: the two neighbours share by
// distance, outside the range the nearest end takes it all.
void BlendWeights1D(const std::vector<float>& thresholds, float value, std::vector<float>& out);

// A state machine as content: parameters, layers of states with poses or clips, transitions with conditions
// and exit times, any-state transitions and 1D blend states. Loaded from content/animators/<name>.json;
// content/animators/README.md describes the format.
class AnimatorController {
 public:
  using ClipResolver = std::function<std::shared_ptr<AnimationClip>(const std::string& name, std::string& error)>;

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  ChannelSet channels;  // every channel any state drives

  int FindParameter(std::string_view parameterName) const;
  int FindLayer(std::string_view layerName) const;

  // Parses a controller; clips named in it come from `clips` (the content folder when empty). Null, with every
  // problem in `reader`, when anything is wrong.
  static std::shared_ptr<AnimatorController> Parse(const content::Json& json, std::string name, AssetReader& reader,
                                                   const ClipResolver& clips = {});
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& file, std::string name, std::string& error,
                                                      const ClipResolver& clips = {});

  // Writes state `s` of layer `layer` at `normalizedTime` over `values` (which holds the rest pose).
  // `blendValue` is the blend parameter's value for a blend state.
  void SampleState(int layer, int s, float normalizedTime, float blendValue, std::vector<Vec4>& values,
                   std::vector<float>& scratchWeights, std::vector<Vec4>& scratchValues) const;
};

}  // namespace engine
