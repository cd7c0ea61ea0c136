/*
 * Draws a PIN at the start, writes it on a label and compares it with the input field whenever an
 * edit ends. A match completes the hint at position 3, shows a message and clears the lock of each
 * listed door.
 */
#include "game/puzzles/ControlPanel.h"

#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

// Starting at 1000 keeps every PIN at four digits without padding.
std::string ControlPanel::DrawPin(engine::Random& random) { return std::to_string(random.Range(1000, 9999)); }

void ControlPanel::Start() {
  pin = DrawPin(engine::Random::Get());
  if (pinTxt) pinTxt->SetText("Your contol panel pin is: " + pin);
  if (inputField) {
    // The field's own text is read: the edited text passed along is the same.
    inputField->onEndEdit.AddListener([self = engine::Ref<ControlPanel>(this)](const std::string&) {
      if (self) self->CheckPin();
    });
  }
}

void ControlPanel::CheckPin() {
  // The comparison is by text, not by number, so "01234" does not match "1234".
  if (!inputField || inputField->text() != pin) return;
  HintHandler::Instance().CompleteHint(3);
  ShortTermInfo::Instance().ShowInformation("Now go and escape from this hell.");
  for (const auto& d : door) {
    if (d) d->isLocked = false;
  }
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(ControlPanel, [](auto& r) {
  r.Field("inputField", &ControlPanel::inputField);
  r.Field("pin", &ControlPanel::pin);
  r.Field("door", &ControlPanel::door);
  r.Field("pinTxt", &ControlPanel::pinTxt);
  r.Method("CheckPin", &ControlPanel::CheckPin);
});
