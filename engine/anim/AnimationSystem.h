#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animation;
class Animator;
class PlayableDirector;

// Advances every enabled clip player, animator and timeline player once per frame, after Update and the
// routines (so what game code set this frame shows this frame) and before LateUpdate (so cameras and
// followers see the new pose). Timelines go last: a cutscene overrides what the animators did.
class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}

  int order() const override { return 100; }
  void PreLateUpdate() override;

  void Register(Animation& a) { Add(animations_, &a); }
  void Unregister(Animation& a) { Remove(animations_, &a); }
  void Register(Animator& a) { Add(animators_, &a); }
  void Unregister(Animator& a) { Remove(animators_, &a); }
  void Register(PlayableDirector& d) { Add(directors_, &d); }
  void Unregister(PlayableDirector& d) { Remove(directors_, &d); }

 private:
  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    for (T* t : list) {
      if (t == item) return;
    }
    list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }

  World& world_;
  std::vector<Animation*> animations_;
  std::vector<Animator*> animators_;
  std::vector<PlayableDirector*> directors_;
  std::vector<Animation*> animationSnapshot_;
  std::vector<Animator*> animatorSnapshot_;
  std::vector<PlayableDirector*> directorSnapshot_;
};

}  // namespace engine
