/*
 * Counts a level's seconds down and shows them. `Awake` picks the start time from the stored level
 * number, and `Update` subtracts frame time, raises the fail event, switches on the warnings and
 * redraws the clock. The remaining time is static, so all instances share it, and each `Awake`
 * sets it anew.
 */
#include "game/scripting/timeManagerScript.h"

#include <cmath>

#include "engine/content/Prefs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "fmt/format.h"

void timeManagerScript::Awake() {
  int level = engine::Prefs::GetInt("Temp_Level_Selected", 0);
  // A level the list has no seconds for plays the first level (as the level manager does) with its time.
  if (level < 0 || level >= static_cast<int>(levelsTimer.size())) level = 0;
  // For an empty list the range check above also gives 0, so this test is what prevents indexing
  // into nothing; the countdown then starts at zero.
  timeValue = levelsTimer.empty() ? 0.0f : static_cast<float>(levelsTimer[level]);
}

void timeManagerScript::Update() {
  if (timeValue > 0) {
    // This step can end below zero: 0.01 s left minus a 0.02 s frame gives -0.01, shown as zero,
    // and the next frame resets it and raises the fail event.
    timeValue -= engine::Time::Get().deltaTime();
  } else {
    timeValue = 0;
    showLevelFailedevent.Invoke();
  }
  if (timeValue < 10) {
    if (timetext) timetext->color = Redcolor;
    if (TimeisLOw) TimeisLOw->SetActive(true);
  }
  DisplayTime(timeValue);
  if (timeValue < 15) {
    if (engine::tween::TweenAnimation* pulse = TimerAnimation.Get()) pulse->DOPlay();
  }
}

// Negative times count as zero. For 125.5 the parts are floor(2.09) = 2 minutes, 5 seconds and 500
// thousandths, giving "02:05:500".
std::string timeManagerScript::FormatTime(float timetodisplay) {
  const double t = timetodisplay < 0 ? 0.0 : static_cast<double>(timetodisplay);
  const double minutes = std::floor(t / 60);
  const double seconds = std::floor(std::fmod(t, 60));
  const double thousandths = std::round(std::fmod(t, 1) * 1000);  // halves away from zero
  return fmt::format("{:02}:{:02}:{}", static_cast<long long>(minutes), static_cast<long long>(seconds),
                     static_cast<long long>(thousandths));
}

void timeManagerScript::DisplayTime(float timetodisplay) {
  if (timetext) timetext->SetText(FormatTime(timetodisplay));
}

SNEAK_REFLECT(timeManagerScript, [](auto& r) {
  r.Field("levelsTimer", &timeManagerScript::levelsTimer);
  r.Field("timetext", &timeManagerScript::timetext);
  r.Field("showLevelFailedevent", &timeManagerScript::showLevelFailedevent);
  r.Field("TimerAnimation", &timeManagerScript::TimerAnimation);
  r.Field("Redcolor", &timeManagerScript::Redcolor);
  r.Field("TimeisLOw", &timeManagerScript::TimeisLOw);
  r.Method("DisplayTime", &timeManagerScript::DisplayTime);
});
