/*
 * Shows one objective hint at a time and moves on as objectives are reported done. `hintCount`
 * holds the next position in list order; ShowHint walks it to the end, then hands over to
 * ShowRandomOpenHint for good. CompleteHint calls ShowHint itself, so its callers need not.
 */
#include "game/puzzles/HintHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

void HintHandler::Start() { ShowHint(); }

void HintHandler::ShowOnly(const Hint& hint) {
  // All markers go off before this hint's go on, so a marker shared by two hints ends up lit.
  for (const Hint& h : hints) {
    for (const auto& marker : h.hintHUD) {
      if (marker) marker->SetActive(false);
    }
  }
  for (const auto& marker : hint.hintHUD) {
    if (marker) marker->SetActive(true);
  }
  if (hintTxt) hintTxt->SetText(hint.hintTxt);
}

void HintHandler::ShowHint() {
  // A level without hints shows no panel at all rather than reading past an empty list.
  if (hints.empty()) {
    if (hintObj) hintObj->SetActive(false);
    return;
  }
  if (!hintsComplete_) {
    if (hintObj) hintObj->SetActive(true);
    ShowOnly(hints[static_cast<size_t>(hintCount)]);
    ++hintCount;
    // With three hints, the first two calls return here; the third shows the last hint and goes
    // straight on to the random pick.
    if (hintCount < static_cast<int>(hints.size())) return;
  }
  ShowRandomOpenHint();
}

void HintHandler::ShowRandomOpenHint() {
  hintsComplete_ = true;
  std::vector<const Hint*> open;
  for (const Hint& h : hints) {
    // These pointers refer into `hints`, so they must not outlive a change to that list.
    if (h.repeat || !h.isComplete) open.push_back(&h);
  }
  if (hintObj) hintObj->SetActive(true);
  if (open.empty()) {
    // Every objective is done and none repeats: keep the panel up with nothing marked and no text.
    ShowOnly(Hint{});
    return;
  }
  // The upper bound is exclusive, which keeps the pick a valid index.
  const int pick = engine::Random::Get().Range(0, static_cast<int>(open.size()));
  ShowOnly(*open[static_cast<size_t>(pick)]);
}

void HintHandler::CompleteHint(int num) {
  if (num < 0 || num >= static_cast<int>(hints.size())) {
    engine::Log::Warn("There is no hint at position {} to complete", num);
    return;
  }
  // Marked before ShowHint, so a random pick already leaves this hint out unless it repeats.
  hints[static_cast<size_t>(num)].isComplete = true;
  ShowHint();
}

#include "engine/content/Reflect.h"

using Hint = HintHandler::Hint;
SNEAK_REFLECT_RECORD(Hint, [](auto& r) {
  r.Field("hintTxt", &Hint::hintTxt);
  r.Field("hintHUD", &Hint::hintHUD);
  r.Field("isComplete", &Hint::isComplete);
  r.Field("repeat", &Hint::repeat);
});

SNEAK_REFLECT(HintHandler, [](auto& r) {
  r.Field("hints", &HintHandler::hints);
  r.Field("hintCount", &HintHandler::hintCount);
  r.Field("hintObj", &HintHandler::hintObj);
  r.Field("hintTxt", &HintHandler::hintTxt);
  r.Method("ShowHint", &HintHandler::ShowHint);
  r.Method("CompleteHint", &HintHandler::CompleteHint);
});
