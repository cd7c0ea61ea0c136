/*
 * Runs the laptop as four screens of which one is shown at a time. Each change of screen goes
 * through ShowOnly, so the old screen goes and the new one comes in a single call. Enabling the
 * component returns to the password screen and wires the submit button; a matching password leads
 * on to the home page. Closing deactivates the whole object, so the next opening asks for the
 * password again.
 */
#include "game/puzzles/LaptopHandler.h"

#include "engine/core/Log.h"
#include "game/core/UIHandler.h"
#include "game/puzzles/HintHandler.h"
#include "game/puzzles/ShortTermInfo.h"

void LaptopHandler::OnEnable() {
  ShowOnly(laptopPasswordScreen);
  // Opening the laptop again must not stack another check on the button: a single press would then
  // complete the laptop's hint once per opening.
  if (submitButton && !submitWired_) {
    // The callback tests its reference before the call, so a press does nothing once that
    // reference reads as empty.
    submitButton->onClick.AddListener([self = engine::Ref<LaptopHandler>(this)] {
      if (self) self->CheckPassword();
    });
    submitWired_ = true;
  }
}

void LaptopHandler::ShowOnly(const engine::Ref<engine::SceneObject>& screen) {
  for (const engine::Ref<engine::SceneObject>* s :
       {&laptopPasswordScreen, &laptopHomePage, &laptopBrowser, &laptopRecorder}) {
    // Screens are compared by identity and unassigned ones are skipped. If the requested screen is
    // itself unassigned, nothing matches and the assigned screens are all hidden.
    if (*s) (*s)->SetActive(s->Get() == screen.Get());
  }
}

void LaptopHandler::CheckPassword() {
  // A missing input field reads as empty text, so the check still runs and ends in the
  // wrong-password message unless correctPassword is empty too.
  const std::string typed = passwordInputField ? passwordInputField->text() : std::string();
  if (typed == correctPassword) {
    HintHandler::Instance().CompleteHint(5);
    engine::Log::Info("Password is correct!");
    ShowOnly(laptopHomePage);
    return;
  }
  ShortTermInfo::Instance().ShowInformation("Password is incorrect!");
  engine::Log::Info("Password is incorrect!");
}

void LaptopHandler::OpenHomePage() { ShowOnly(laptopHomePage); }
void LaptopHandler::OpenBrowser() { ShowOnly(laptopBrowser); }
void LaptopHandler::OpenRecorder() { ShowOnly(laptopRecorder); }

void LaptopHandler::CloseLaptop() {
  gameObject().SetActive(false);
  UIHandler::EnableCFCGInteractable();
}

#include "engine/content/Reflect.h"

SNEAK_REFLECT(LaptopHandler, [](auto& r) {
  r.Field("passwordInputField", &LaptopHandler::passwordInputField);
  r.Field("hintObject", &LaptopHandler::hintObject);
  r.Field("submitButton", &LaptopHandler::submitButton);
  r.Field("correctPassword", &LaptopHandler::correctPassword);
  r.Field("laptopPasswordScreen", &LaptopHandler::laptopPasswordScreen);
  r.Field("laptopHomePage", &LaptopHandler::laptopHomePage);
  r.Field("laptopBrowser", &LaptopHandler::laptopBrowser);
  r.Field("laptopRecorder", &LaptopHandler::laptopRecorder);
  r.Method("CheckPassword", &LaptopHandler::CheckPassword);
  r.Method("OpenHomePage", &LaptopHandler::OpenHomePage);
  r.Method("OpenBrowser", &LaptopHandler::OpenBrowser);
  r.Method("OpenRecorder", &LaptopHandler::OpenRecorder);
  r.Method("CloseLaptop", &LaptopHandler::CloseLaptop);
});
