/*
 * Carries animated values between plain Vec4 arrays and the scene. A ChannelSet fixes the index of
 * each driven property, and PoseBinding::Bind builds one target per channel in that same order, so
 * index i means the same property in the set, a pose and the binding. ChannelAccumulator and the
 * free functions combine values without touching the scene; Apply is what writes them to objects.
 * Bind must come before Rest, Current or Apply, which index the targets unchecked. Blend shapes go
 * through one process-wide table of functions, shared by all bindings.
 */
#include "engine/anim/Pose.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"

namespace engine {

int ChannelSet::IndexOf(const ChannelKey& key) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return static_cast<int>(i);
  }
  return -1;
}

// Keys are only ever appended, so an index handed out earlier stays valid as the set grows.
int ChannelSet::Add(const ChannelKey& key) {
  int found = IndexOf(key);
  if (found >= 0) return found;
  keys_.push_back(key);
  return static_cast<int>(keys_.size() - 1);
}

namespace {

BlendShapeAccess& Shapes() {
  static BlendShapeAccess access;
  return access;
}

// A table with just some of its functions filled in counts as absent, so callers need no further
// null checks.
bool HasShapes() { return Shapes().count && Shapes().get && Shapes().set; }

}  // namespace

void SetBlendShapeAccess(const BlendShapeAccess& access) { Shapes() = access; }

Vec4 QuatToVec4(Quat q) { return {q.x, q.y, q.z, q.w}; }
// The Quat constructor takes w first, while the Vec4 form keeps it last.
Quat Vec4ToQuat(Vec4 v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 ColorToVec4(Color c) { return {c.r, c.g, c.b, c.a}; }
Color Vec4ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }

Vec4 NeutralValue(PoseChannel channel) {
  switch (channel) {
    case PoseChannel::Position: return {0, 0, 0, 0};
    case PoseChannel::Rotation: return {0, 0, 0, 1};
    case PoseChannel::Scale: return {1, 1, 1, 0};
    case PoseChannel::Tint: return {1, 1, 1, 1};
    case PoseChannel::Active: return {1, 0, 0, 0};
    case PoseChannel::BlendShapes: return {0, 0, 0, 0};
  }
  return {0, 0, 0, 0};
}

Vec4 ComposeRelative(PoseChannel channel, Vec4 rest, Vec4 value) {
  switch (channel) {
    case PoseChannel::Position: return Vec4(Vec3(rest) + Vec3(value), 0);
    // The rest stands on the left, so the value turns about the axes of the rest pose. Normalizing
    // removes the length error of the product.
    case PoseChannel::Rotation: return QuatToVec4(glm::normalize(Vec4ToQuat(rest) * Vec4ToQuat(value)));
    case PoseChannel::Scale: return Vec4(Vec3(rest) * Vec3(value), 0);
    default: return value;
  }
}

Vec4 BlendChannel(PoseChannel channel, Vec4 a, Vec4 b, float t) {
  t = math::Clamp01(t);
  switch (channel) {
    case PoseChannel::Rotation: return QuatToVec4(glm::normalize(math::Slerp(Vec4ToQuat(a), Vec4ToQuat(b), t)));
    case PoseChannel::Active: return t < 0.5f ? a : b;
    default: return a + (b - a) * t;
  }
}

void ChannelAccumulator::Add(Vec4 value, float weight) {
  // Written as a negation so that a NaN weight is dropped too, along with zero and negative ones.
  if (!(weight > 0)) return;
  if (channel_ == PoseChannel::Rotation) {
    // Quaternions q and -q are the same rotation; sum them on one side so they do not cancel.
    if (weight_ == 0) firstRotation_ = value;
    if (glm::dot(firstRotation_, value) < 0) value = -value;
  }
  sum_ += value * weight;
  weight_ += weight;
}

// Weights of 1 or more in total are divided out: values 2 and 4 at weight 1 each give 6 / 2 = 3.
// Below 1 the sum is kept and `fill` supplies the remainder: value 4 at weight 0.25 over a fill of
// 8 gives 1 + 8 * 0.75 = 7.
Vec4 ChannelAccumulator::Result(Vec4 fill) const {
  if (weight_ <= 0) return fill;
  Vec4 result;
  if (weight_ >= 1) {
    result = sum_ / weight_;
  } else {
    Vec4 rest = fill;
    // The fill is one more term of the sum, so it needs the same sign treatment as the values in
    // Add.
    if (channel_ == PoseChannel::Rotation && glm::dot(firstRotation_, rest) < 0) rest = -rest;
    result = sum_ + rest * (1 - weight_);
  }
  if (channel_ == PoseChannel::Rotation) {
    float len = glm::length(result);
    // Rotations can still nearly cancel in the sum; identity then avoids a division by almost
    // zero.
    result = len > 1e-6f ? result / len : Vec4(0, 0, 0, 1);
  } else if (channel_ == PoseChannel::Active) {
    result.x = result.x >= 0.5f ? 1.0f : 0.0f;
  }
  return result;
}

std::string Avatar::Resolve(std::string_view path) const {
  // A bone entry is taken as the full path, and `root` is not put before it.
  if (auto it = bones.find(std::string(path)); it != bones.end()) return it->second;
  if (root.empty()) return std::string(path);
  if (path.empty()) return root;
  return root + "/" + std::string(path);
}

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The weights of blend shapes 4 * group .. 4 * group + 3 of the object's mesh (0 where there is none).
Vec4 CurrentShapes(SceneObject& object, int group) {
  Vec4 w{0, 0, 0, 0};
  if (!HasShapes()) return w;
  // Shapes past the mesh's count stay 0: with 6 shapes, group 1 reads shapes 4 and 5 and leaves
  // the last two components at 0.
  const int count = Shapes().count(object);
  for (int k = 0; k < 4; ++k) {
    const int shape = group * 4 + k;
    if (shape >= 0 && shape < count) w[k] = Shapes().get(object, shape);
  }
  return w;
}

}  // namespace

// Rest values are read from the objects as they stand now. Earlier targets are dropped without
// being restored, so call Unbind(true) first if a pose is still applied, or that pose becomes the
// new rest.
void PoseBinding::Bind(SceneObject& root, const ChannelSet& channels, const Avatar* avatar) {
  targets_.clear();
  targets_.resize(channels.size());
  for (size_t i = 0; i < channels.size(); ++i) {
    const ChannelKey& key = channels.keys()[i];
    std::string path = avatar ? avatar->Resolve(key.path) : key.path;
    SceneObject* object = path.empty() ? &root : root.FindChild(path);
    Target& t = targets_[i];
    t.channel = key.channel;
    t.index = key.index;
    if (!object) {
      static std::set<std::string> reported;
      // One warning per root name and path for the whole run, however many channels or later
      // bindings miss the same object.
      if (reported.insert(root.name() + "|" + path).second) {
        Log::Warn("Animation: \"{}\" has no object \"{}\" to animate", root.name(), path);
      }
      continue;
    }
    t.object = object;
    Transform& tr = object->transform();
    switch (key.channel) {
      case PoseChannel::Position: t.rest = Vec4(tr.localPosition(), 0); break;
      case PoseChannel::Rotation: t.rest = QuatToVec4(tr.localRotation()); break;
      case PoseChannel::Scale: t.rest = Vec4(tr.localScale(), 0); break;
      case PoseChannel::Active: t.rest = {object->activeSelf() ? 1.0f : 0.0f, 0, 0, 0}; break;
      case PoseChannel::BlendShapes: t.rest = CurrentShapes(*object, t.index); break;
      case PoseChannel::Tint: {
        // The rest of a tint is white because it is a multiplier; the real colours are kept per
        // filter in `tinted`. Applying the rest therefore multiplies by 1 and brings them back.
        t.rest = NeutralValue(PoseChannel::Tint);
        std::vector<MeshFilter*> filters;
        if (MeshFilter* own = object->GetComponent<MeshFilter>()) {
          filters.push_back(own);
        } else {
          object->GetComponentsInChildren<MeshFilter>(filters, true);
        }
        for (MeshFilter* f : filters) t.tinted.push_back({f, f->color});
        break;
      }
    }
  }
  bound_ = true;
}

void PoseBinding::Unbind(bool restoreRest) {
  if (restoreRest) {
    for (size_t i = 0; i < targets_.size(); ++i) {
      // Must run before the targets are cleared, as Apply reads the object and the filters'
      // colours from them.
      if (HasTarget(i)) Apply(i, targets_[i].rest);
    }
  }
  targets_.clear();
  bound_ = false;
}

Vec4 PoseBinding::Current(size_t i) const {
  const Target& t = targets_[i];
  SceneObject* object = t.object.Get();
  if (!object) return t.rest;
  const Transform& tr = object->transform();
  switch (t.channel) {
    case PoseChannel::Position: return Vec4(tr.localPosition(), 0);
    case PoseChannel::Rotation: return QuatToVec4(tr.localRotation());
    case PoseChannel::Scale: return Vec4(tr.localScale(), 0);
    case PoseChannel::Active: return {object->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
    // The multiplier cannot be read back from the product in the filters, so the last one applied
    // is remembered.
    case PoseChannel::Tint: return t.lastTint;
    case PoseChannel::BlendShapes: return CurrentShapes(*object, t.index);
  }
  return t.rest;
}

void PoseBinding::Apply(size_t i, Vec4 value) {
  Target& t = targets_[i];
  SceneObject* object = t.object.Get();
  if (!object) return;
  Transform& tr = object->transform();
  switch (t.channel) {
    case PoseChannel::Position: tr.SetLocalPosition(Vec3(value)); break;
    case PoseChannel::Rotation: tr.SetLocalRotation(Vec4ToQuat(value)); break;
    case PoseChannel::Scale: tr.SetLocalScale(Vec3(value)); break;
    case PoseChannel::Active: {
      bool active = value.x >= 0.5f;
      if (object->activeSelf() != active) object->SetActive(active);
      break;
    }
    case PoseChannel::BlendShapes:
      if (HasShapes()) {
        const int count = Shapes().count(*object);
        for (int k = 0; k < 4; ++k) {
          const int shape = t.index * 4 + k;
          if (shape < count) Shapes().set(*object, shape, value[k]);
        }
      }
      break;
    case PoseChannel::Tint:
      t.lastTint = value;
      for (Tinted& tinted : t.tinted) {
        // Multiplies the colour saved by Bind, not the present one, so repeated calls do not build
        // up: 0.8 tinted by 0.5 is 0.4 every frame.
        if (MeshFilter* f = tinted.filter.Get()) f->color = Multiply(tinted.rest, Vec4ToColor(value));
      }
      break;
  }
}

}  // namespace engine
