#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;
class Graphic;

// A one-line text entry. Pressing it (or ActivateInputField) gives it focus, which raises the on-screen
// keyboard (Screen::keyboardVisible). While focused it takes typed characters (EventSystem::TypeText or
// ProcessText).
//
// Event order:
//   each accepted character or erase  -> onValueChanged(text)   (characters past characterLimit are dropped
//                                                                 without an event)
//   Enter ('\n' or '\r') or Submit()  -> onSubmit(text), then focus ends -> onEndEdit(text)
//   focus lost otherwise (a press elsewhere, DeactivateInputField, the field disabled) -> onEndEdit(text)
// Setting the text from code fires onValueChanged when it changes (SetTextWithoutNotify does not).
class InputField final : public Selectable, public IPointerClickHandler {
  SNEAK_COMPONENT(InputField)
 public:
  EventOf<std::string> onValueChanged;
  EventOf<std::string> onSubmit;
  EventOf<std::string> onEndEdit;
  Ref<Text> textComponent;   // shows the text (stars for a password)
  Ref<Graphic> placeholder;  // shown while the text is empty
  bool password = false;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // In characters (code points); 0 means no limit. Lowering it cuts the current text.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Typed input while focused: characters are appended, '\b' erases, '\n' or '\r' submits.
  void ProcessText(std::string_view utf8);
  void Submit();

  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void OnPointerClick(const PointerEventData&) override {}
  void OnEnable() override {
    text_ = Limited(text_);
    UpdateVisuals();
  }
  void OnDisable() override;

 private:
  friend struct InputFieldReflection;
  std::string Limited(std::string_view text) const;
  void UpdateVisuals();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
};

// Number of UTF-8 code points in a string.
size_t CountCharacters(std::string_view utf8);

}  // namespace engine::ui
