#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;
class TimelineAsset;
struct Avatar;

// Animation assets by name, loaded once from the content folder and shared (they never change once loaded):
//   clips        <content>/clips/<name>.json
//   controllers  <content>/animators/<name>.json
//   avatars      <content>/animators/avatars/<name>.json
//   timelines    <content>/timelines/<name>.json
// A name is a relative path without extension ("Father/Walk"); one that would leave the content folder is
// refused. A missing or broken file logs its errors once and gives null.
namespace anim_assets {

// The folder assets are read from: the engine's content root unless the platform or a test says otherwise.
void SetContentDirectory(std::string directory);
std::string ContentDirectory();

std::shared_ptr<AnimationClip> LoadClip(std::string_view name, std::string& error);
std::shared_ptr<AnimatorController> LoadController(std::string_view name, std::string& error);
std::shared_ptr<Avatar> LoadAvatar(std::string_view name, std::string& error);
std::shared_ptr<TimelineAsset> LoadTimeline(std::string_view name, std::string& error);

// The same, logging the error.
std::shared_ptr<AnimationClip> Clip(std::string_view name);
std::shared_ptr<AnimatorController> Controller(std::string_view name);
std::shared_ptr<Avatar> AvatarNamed(std::string_view name);
std::shared_ptr<TimelineAsset> Timeline(std::string_view name);

// Puts an asset made in code under a name (tests, generated clips).
void AddClip(std::string name, std::shared_ptr<AnimationClip> clip);
// Forgets everything loaded (after the content directory changes).
void ClearCache();

// Loads every clip, controller, avatar and timeline under the content folder and collects the errors of those
// that fail (for `sneakout validate`). Returns the number of files checked.
size_t ValidateAll(std::vector<std::string>& errors);

// True when `name` is a safe relative asset name.
bool IsSafeName(std::string_view name);

// Models' clips and skeletons, from the module that reads models (the animation library does not read them
// itself). A clip named "<model>@<animation>" ("Characters/Father@walk") is the model's animation; an avatar file
// {"model": "Characters/Boy", "root": "Boy"} maps every node name of the model to its path below the root.
struct ModelSource {
  std::function<std::shared_ptr<AnimationClip>(std::string_view model, std::string_view animation, std::string& error)>
      clip;
  // Each node's name and its path from the model's root ("Hips", "Armature/Hips").
  std::function<bool(std::string_view model, std::vector<std::pair<std::string, std::string>>& nodes,
                     std::string& error)>
      nodes;
};
void SetModelSource(ModelSource source);

}  // namespace anim_assets
}  // namespace engine
