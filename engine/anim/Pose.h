#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// What an animation can drive on an object. Values travel as Vec4: xyz for a position or a scale, a
// quaternion (x, y, z, w) for a rotation, rgba for a tint, x (0 or 1) for the active flag, and for blend shapes
// the weights of four of the object's mesh's blend shapes (group `index` of the key: shapes 4 * index to
// 4 * index + 3, so a face's MouthOpen and Blink travel together).
enum class PoseChannel : uint8_t { Position, Rotation, Scale, Tint, Active, BlendShapes };

// One driven property: a channel of the object at `path` below the animated object ("" is the object itself,
// "Body/Head" a grandchild); `index` is the group of four blend shapes for BlendShapes, 0 for the rest.
struct ChannelKey {
  std::string path;
  PoseChannel channel = PoseChannel::Position;
  int index = 0;
  friend bool operator==(const ChannelKey&, const ChannelKey&) = default;
};

// How an animation reaches the blend-shape weights of the mesh drawn on an object. The renderer lends these
// (the animation library does not know how meshes are drawn); until it does, blend-shape curves drive nothing.
struct BlendShapeAccess {
  int (*count)(SceneObject& object) = nullptr;  // the object's mesh's blend shapes; 0 when it has none
  float (*get)(SceneObject& object, int shape) = nullptr;
  void (*set)(SceneObject& object, int shape, float weight) = nullptr;
};
void SetBlendShapeAccess(const BlendShapeAccess& access);

// The channels an asset drives, each once, in a fixed order so that poses are plain arrays.
class ChannelSet {
 public:
  int IndexOf(const ChannelKey& key) const;
  int Add(const ChannelKey& key);  // the index of the key, added if new
  size_t size() const { return keys_.size(); }
  const std::vector<ChannelKey>& keys() const { return keys_; }

 private:
  std::vector<ChannelKey> keys_;
};

Vec4 QuatToVec4(Quat q);
Quat Vec4ToQuat(Vec4 v);
Vec4 ColorToVec4(Color c);
Color Vec4ToColor(Vec4 v);
// The value a channel has when nothing drives it: identity rotation, unit scale, white tint, active.
Vec4 NeutralValue(PoseChannel channel);
// A relative value laid over a rest value: a position offset added, a rotation turned on from the rest, a
// scale multiplied; tints (already multipliers) and the active flag are taken as they are.
Vec4 ComposeRelative(PoseChannel channel, Vec4 rest, Vec4 value);
// `a` towards `b` by `t` in the way that suits the channel (rotations the short way; the active flag switches
// at the half-way point).
Vec4 BlendChannel(PoseChannel channel, Vec4 a, Vec4 b, float t);

// A weighted sum of several values of one channel (a cross-fade of two clips, a blend of three poses).
class ChannelAccumulator {
 public:
  explicit ChannelAccumulator(PoseChannel channel) : channel_(channel) {}
  void Add(Vec4 value, float weight);
  float weight() const { return weight_; }
  // The weighted mean; where the weights sum to less than 1 the rest is taken from `fill`.
  Vec4 Result(Vec4 fill) const;

 private:
  PoseChannel channel_;
  Vec4 sum_{0, 0, 0, 0};
  Vec4 firstRotation_{0, 0, 0, 1};
  float weight_ = 0;
};

// A skeleton description: how the names an animation uses map onto one model's objects, so that one controller
// drives the boy and the girl alike. "Body" with root "Girl" is "Girl/Body"; a bone entry overrides that.
struct Avatar {
  std::string name;
  std::string root;
  std::unordered_map<std::string, std::string> bones;

  std::string Resolve(std::string_view path) const;
};

// Binds a channel set to the live objects below an animated object and remembers their rest values, so that
// states which leave a channel alone put it back (a yelling tint does not stay on after the yell).
//
// A tint multiplies the rest colour of the target's MeshFilter; a target without one tints every MeshFilter
// below it, so tinting a character tints all of its parts.
class PoseBinding {
 public:
  void Bind(SceneObject& root, const ChannelSet& channels, const Avatar* avatar);
  // Puts every bound channel back to its rest value (when asked) and forgets the targets.
  void Unbind(bool restoreRest);
  bool bound() const { return bound_; }
  size_t size() const { return targets_.size(); }
  bool HasTarget(size_t i) const { return targets_[i].object.IsAlive(); }

  Vec4 Rest(size_t i) const { return targets_[i].rest; }
  // What the channel shows now (for a tint: the multiplier last applied).
  Vec4 Current(size_t i) const;
  void Apply(size_t i, Vec4 value);
  // The tint last applied to channel i (white when it has none).
  Color LastTint(size_t i) const { return Vec4ToColor(targets_[i].lastTint); }

 private:
  struct Tinted {
    Ref<MeshFilter> filter;
    Color rest;
  };
  struct Target {
    Ref<SceneObject> object;
    PoseChannel channel = PoseChannel::Position;
    int index = 0;  // the group of four blend shapes
    Vec4 rest{0, 0, 0, 0};
    Vec4 lastTint{1, 1, 1, 1};
    std::vector<Tinted> tinted;
  };
  std::vector<Target> targets_;
  bool bound_ = false;
};

}  // namespace engine
