#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The house-mode HUD: runs a level from start to complete or fail. It keeps its own static instance (set
// when it wakes, cleared when it is disabled or destroyed) through which the interaction system and the
// puzzles reach the hand button, the centre dot and the touch-control overlay.
class UIHandler : public engine::Component {
  SNEAK_COMPONENT(UIHandler)
 public:
  static inline engine::Ref<UIHandler> Instance;

  engine::Ref<engine::ui::Button> interactHandBtn;
  engine::Ref<engine::ui::Image> centerDot;
  engine::Ref<engine::ui::CanvasGroup> cFCG;
  std::vector<engine::Ref<engine::ui::Text>> cashTxt;
  engine::Ref<engine::SceneObject> levelCompletePanel;
  engine::Ref<engine::SceneObject> pausePanel;
  engine::Ref<engine::SceneObject> failPanel;
  engine::Ref<engine::SceneObject> pizzaTimerObj;
  engine::Ref<engine::ui::Text> pizzaTimerTxt;
  int pizzaTime = 20;
  // The stealth button's caption and face, which say whether the child runs (the stealth state stands the
  // child up: a higher camera, louder steps, twice the speed).
  engine::Ref<engine::ui::Text> stealthText;
  engine::Ref<engine::ui::Image> stealthImage;
  // On the fail panel: why the level failed ("Caught by the Father", "Caught by the Mother").
  engine::Ref<engine::ui::Text> failReasonText;
  bool AdtimerIsRunning = false;
  float timeToShowAd = 90;
  float tempTtime = 90;

  // Static access for the interaction system and the puzzles.
  static engine::ui::Button* InteractHandBtn();
  static engine::SceneObject* InteractHandObj();
  static engine::ui::Image* CenterDot();
  static engine::ui::CanvasGroup* CFCG();
  static void DisableInteractBtn();
  static void DisableCFCGInteractable();
  static void EnableCFCGInteractable();

  // Scene events reach the three switches above through these: a puzzle's close-up view (the padlock, the
  // laptop, the control panel) takes the controls and the hand button away while it shows.
  void HideControlsForView();
  void ShowControlsAfterView();
  void HideHandButton();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OpenPause();
  void ClosePause();
  void GoToHome();
  void Restart();
  void PLaySound();
  void LevelComplete();
  void LevelFailed();
  // The child has reached the finish in this level run: nothing may fail the level any more.
  bool isLevelComplete() const { return levelComplete_; }
  void SetMusic(engine::ui::Slider* slider);
  void SetSound(engine::ui::Slider* slider);
  // The same for scene events, which pass the slider's object.
  void SetMusicFrom(engine::SceneObject* sliderObject);
  void SetSoundFrom(engine::SceneObject* sliderObject);
  void SetStealthMode();
  void StartPizzaTimer();

  // The coin balance as the HUD shows it: the float's shortest text that reads back the same ("200", "12.5").
  static std::string CashText(float coins);

 private:
  bool levelComplete_ = false;
  engine::Routine PizzaTimer();
  void UpdateCashUI();
  void ShowStealthState();
  void AdTimerStep();
  void PlayClick();
  void ForgetInstance();
};
