#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// The child's laptop. Each time its UI opens it shows the password screen; the right password (exact,
// case-sensitive) opens the home page, from which the browser and the recorder screens are reached.
class LaptopHandler : public engine::Component {
  SNEAK_COMPONENT(LaptopHandler)
 public:
  engine::Ref<engine::ui::InputField> passwordInputField;
  engine::Ref<engine::SceneObject> hintObject;
  engine::Ref<engine::ui::Button> submitButton;
  std::string correctPassword = "meadowly472";
  engine::Ref<engine::SceneObject> laptopPasswordScreen;
  engine::Ref<engine::SceneObject> laptopHomePage;
  engine::Ref<engine::SceneObject> laptopBrowser;
  engine::Ref<engine::SceneObject> laptopRecorder;

  void OnEnable() override;

  void CheckPassword();
  // The laptop's own buttons move between its screens.
  void OpenHomePage();
  void OpenBrowser();
  void OpenRecorder();
  // The laptop's close button: hides its UI and gives the touch controls and the look ray back (opening
  // it from its hand button took them away).
  void CloseLaptop();

 private:
  // Shows one screen and hides the other three.
  void ShowOnly(const engine::Ref<engine::SceneObject>& screen);

  bool submitWired_ = false;
};
