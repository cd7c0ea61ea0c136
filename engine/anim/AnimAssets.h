#pragma once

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

}  // namespace anim_assets
}  // namespace engine
