// What scene files may set on the animation components, the operations scene events may call, and how asset
// names in content files become clips, controllers, avatars and timelines.

#include <filesystem>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/content/Reflect.h"

namespace engine {

namespace {

// The scene loader hands over a file; the library caches by name, so a clip named by two scenes loads once.
// Empty when the file is not inside the animation content folder.
std::string NameFromFile(const std::string& file, std::string_view folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both paths are made canonical so that links and ".." parts do not make the same place look
  // different. The weak form also accepts a path whose last parts do not exist.
  fs::path root = fs::weakly_canonical(fs::path(anim_assets::ContentDirectory()) / folder, ec);
  fs::path path = fs::weakly_canonical(fs::path(file), ec);
  if (ec) return {};
  // With the root "/game/clips", the file "/game/clips/Father/Walk.json" gives "Father/Walk". A
  // file elsewhere gives a name starting with "..", which IsSafeName refuses, so the result is
  // empty.
  std::string name = path.lexically_relative(root).replace_extension().generic_string();
  return anim_assets::IsSafeName(name) ? name : std::string();
}

// Connects the scene loader's file paths to a load function that works by name. The lambda copies
// the folder and the function because it outlives this call.
template <class T, class LoadFn>
void RegisterLoader(std::string folder, LoadFn load) {
  content::TypeRegistry::Global().RegisterAssetLoader<T>(
      folder, ".json", [folder, load](const std::string& file, std::string& error) -> std::shared_ptr<T> {
        std::string name = NameFromFile(file, folder);
        if (!name.empty()) return load(name, error);
        error = "\"" + file + "\" is not inside " + anim_assets::ContentDirectory() + "/" + folder +
                " (the platform sets the folder with anim_assets::SetContentDirectory)";
        return nullptr;
      });
}

// Each folder has to match the one its load function uses in AnimAssets.cpp: the name is cut
// relative to the folder here and joined to it again there. Were they to differ, the name would
// lead to another file.
const content::AutoRegister kLoaders{[] {
  RegisterLoader<AnimationClip>("clips", anim_assets::LoadClip);
  RegisterLoader<AnimatorController>("animators", anim_assets::LoadController);
  RegisterLoader<Avatar>("animators/avatars", anim_assets::LoadAvatar);
  RegisterLoader<TimelineAsset>("timelines", anim_assets::LoadTimeline);
}};

}  // namespace

// In these enum tables the text on the left is what content files contain, so changing it breaks
// existing files, while the C++ value can be renamed freely.
SNEAK_REFLECT_ENUM(WrapMode, {{"Default", WrapMode::Default},
                              {"Once", WrapMode::Once},
                              {"Loop", WrapMode::Loop},
                              {"PingPong", WrapMode::PingPong},
                              {"ClampForever", WrapMode::ClampForever}});
SNEAK_REFLECT_ENUM(AnimatorUpdateMode,
                   {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
SNEAK_REFLECT_ENUM(DirectorWrapMode, {{"None", DirectorWrapMode::None},
                                      {"Hold", DirectorWrapMode::Hold},
                                      {"Loop", DirectorWrapMode::Loop}});
SNEAK_REFLECT_ENUM(DirectorUpdateMode, {{"GameTime", DirectorUpdateMode::GameTime},
                                        {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime},
                                        {"Manual", DirectorUpdateMode::Manual}});

// The quoted names are the ones used from content. Some differ from the member behind them: "Play"
// calls PlayState, and "SetTrigger" calls SetTriggerByName. Renaming the member is harmless as
// long as the quoted name stays.
SNEAK_REFLECT(Animator, [](auto& r) {
  r.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController);
  r.Field("avatar", &Animator::avatar);
  r.Field("speed", &Animator::speed);
  r.Field("updateMode", &Animator::updateMode);
  r.Method("Play", &Animator::PlayState);
  r.Method("SetTrigger", &Animator::SetTriggerByName);
  r.Method("ResetTrigger", &Animator::ResetTriggerByName);
  r.Method("Rebind", &Animator::Rebind);
});

// As with the animator, "Play", "CrossFade" and "Stop" lead to PlayClip, CrossFadeClip and
// StopAll, so look at those when an event misbehaves.
SNEAK_REFLECT(Animation, [](auto& r) {
  r.Field("clip", &Animation::clip);
  r.Field("clips", &Animation::clips);
  r.Field("playAutomatically", &Animation::playAutomatically);
  r.Field("wrapMode", &Animation::wrapMode);
  r.Method("Play", &Animation::PlayClip);
  r.Method("CrossFade", &Animation::CrossFadeClip);
  r.Method("Stop", &Animation::StopAll);
});

// Describes one element of the director's `bindings` below, which pairs a track with an object. It
// is a plain record, not a component, hence the different macro.
SNEAK_REFLECT_RECORD(TimelineBinding, [](auto& r) {
  r.Field("track", &TimelineBinding::track);
  r.Field("object", &TimelineBinding::object);
});

SNEAK_REFLECT(PlayableDirector, [](auto& r) {
  r.Field("playableAsset", &PlayableDirector::playableAsset);
  r.Field("playOnAwake", &PlayableDirector::playOnAwake);
  r.Field("extrapolationMode", &PlayableDirector::extrapolationMode);
  r.Field("timeUpdateMode", &PlayableDirector::timeUpdateMode);
  r.Field("bindings", &PlayableDirector::bindings);
  r.Field("played", &PlayableDirector::played);
  r.Field("paused", &PlayableDirector::paused);
  r.Field("stopped", &PlayableDirector::stopped);
  // The cast picks the overload of Play that takes no arguments; a bare &PlayableDirector::Play
  // would not say which one is meant.
  r.Method("Play", static_cast<void (PlayableDirector::*)()>(&PlayableDirector::Play));
  r.Method("Pause", &PlayableDirector::Pause);
  r.Method("Resume", &PlayableDirector::Resume);
  r.Method("Stop", &PlayableDirector::Stop);
  r.Method("RebuildGraph", &PlayableDirector::RebuildGraph);
  r.Method("Evaluate", &PlayableDirector::Evaluate);
});

}  // namespace engine
