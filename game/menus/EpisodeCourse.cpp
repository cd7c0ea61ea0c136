/*
 * Looks the stored episode up in two parallel lists when it wakes and stores the mode and level
 * found there.
 */
#include "game/menus/EpisodeCourse.h"

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

void EpisodeCourse::Awake() {
  const int episode = engine::Prefs::GetInt("Selected_level", 1);
  const size_t k = static_cast<size_t>(episode - 1);
  // The test for episodes below 1 matters because episode 0 would make `k` wrap to a huge value.
  if (episode < 1 || k >= modes.size() || k >= levels.size()) {
    engine::Log::Warn("EpisodeCourse: episode {} has no course here; the stored course plays", episode);
    return;
  }
  engine::Prefs::SetInt("Mode", modes[k]);
  engine::Prefs::SetInt("selectedLevel", levels[k]);
}

SNEAK_REFLECT(EpisodeCourse, [](auto& r) {
  r.Field("modes", &EpisodeCourse::modes);
  r.Field("levels", &EpisodeCourse::levels);
});
