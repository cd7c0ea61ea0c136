/*
 * Edits one line of UTF-8 text and keeps focus, selection and the on-screen keyboard in step. Text
 * set from code is cut to the limit in one go, while typed input is taken one code point at a
 * time. Either way the string is stored first, then the visuals are redrawn, then the event fires,
 * so handlers see the finished state. Focus changes go through the world's EventSystem, which may
 * call back into this field.
 */
#include "engine/ui/InputField.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {
// UTF-8 continuation bytes have the bit form 10xxxxxx: in "é" (C3 A9) only A9 matches.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte length of the UTF-8 sequence that starts at text[i] (1 for a stray byte).
size_t SequenceLength(std::string_view text, size_t i) {
  // Starting at 1 makes callers advance even on a stray byte, so their loops end.
  size_t n = 1;
  while (i + n < text.size() && IsContinuation(static_cast<unsigned char>(text[i + n]))) ++n;
  return n;
}
}  // namespace

size_t CountCharacters(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += IsContinuation(c) ? 0 : 1;
  return n;
}

// Cuts only between sequences: with a limit of 2, "aéb" keeps 1 + 2 bytes, "aé".
std::string InputField::Limited(std::string_view text) const {
  if (characterLimit_ <= 0) return std::string(text);
  size_t kept = 0, bytes = 0;
  while (bytes < text.size() && kept < static_cast<size_t>(characterLimit_)) {
    bytes += SequenceLength(text, bytes);
    ++kept;
  }
  return std::string(text.substr(0, bytes));
}

void InputField::SetText(const std::string& text) {
  std::string limited = Limited(text);
  // Compared after the cut, so text that differs only beyond the limit counts as no change and
  // fires nothing.
  if (limited == text_) return;
  text_ = std::move(limited);
  UpdateVisuals();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = Limited(text);
  UpdateVisuals();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  // Passing the member itself works because Limited builds a new string before text_ is assigned.
  SetText(text_);
}

void InputField::ActivateInputField() {
  if (!IsInteractable() || focused_) return;
  // Set before SetSelected, because OnSelect leads back here and must then stop at the guard
  // above.
  focused_ = true;
  Screen::Of(world()).SetKeyboardVisible(true);
  // Focus and selection go together, so a press elsewhere ends the edit.
  EventSystem::Of(world()).SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a nested call through OnDeselect returns at once and onEndEdit fires once.
  focused_ = false;
  Screen::Of(world()).SetKeyboardVisible(false);
  EventSystem& events = EventSystem::Of(world());
  // If another object has already taken the selection, it is left alone.
  if (events.selected() == &gameObject()) events.SetSelected(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Submit() {
  if (!focused_) return;
  onSubmit.Invoke(text_);
  DeactivateInputField();
}

void InputField::ProcessText(std::string_view utf8) {
  // Focus is checked on each round: in "ab\ncd" the newline ends the edit and "cd" is dropped,
  // unless a handler focuses the field again.
  for (size_t i = 0; i < utf8.size() && focused_;) {
    const size_t n = SequenceLength(utf8, i);
    const std::string_view ch = utf8.substr(i, n);
    i += n;
    if (ch == "\n" || ch == "\r") {
      Submit();
    } else if (ch == "\b") {
      if (text_.empty()) continue;
      // Steps back to the lead byte so a whole code point goes: "aé" is 61 C3 A9, start moves from
      // 2 to 1, and "a" remains.
      size_t start = text_.size() - 1;
      while (start > 0 && IsContinuation(static_cast<unsigned char>(text_[start]))) --start;
      text_.erase(start);
      UpdateVisuals();
      onValueChanged.Invoke(text_);
    } else if (static_cast<unsigned char>(ch[0]) >= 0x20) {  // control characters are not text
      if (characterLimit_ > 0 && CountCharacters(text_) >= static_cast<size_t>(characterLimit_)) continue;
      text_ += ch;
      UpdateVisuals();
      onValueChanged.Invoke(text_);
    }
  }
}

void InputField::UpdateVisuals() {
  // One star per code point, not per byte, so "é" shows a single star.
  if (Text* t = textComponent.Get()) t->SetText(password ? std::string(CountCharacters(text_), '*') : text_);
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

struct InputFieldReflection {
  static auto String() { return &InputField::text_; }
  static auto CharacterLimit() { return &InputField::characterLimit_; }
};

SNEAK_REFLECT(InputField, [](auto& r) {
  r.template Base<Selectable>();
  // Bound straight to the member, so a write here skips the limit and the event; OnEnable applies
  // the limit later.
  r.Field("text", InputFieldReflection::String());
  r.Field("characterLimit", InputFieldReflection::CharacterLimit());
  r.Field("textComponent", &InputField::textComponent);
  r.Field("placeholder", &InputField::placeholder);
  r.Field("password", &InputField::password);
  r.Field("onValueChanged", &InputField::onValueChanged);
  r.Field("onSubmit", &InputField::onSubmit);
  r.Field("onEndEdit", &InputField::onEndEdit);
  r.Method("ActivateInputField", &InputField::ActivateInputField);
  r.Method("DeactivateInputField", &InputField::DeactivateInputField);
  r.Method("SetText", &InputField::SetText);
});

}  // namespace engine::ui
