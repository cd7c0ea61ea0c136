#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

enum class AnimationType { None, Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade };

// A tween configured in the scene and played by the object itself: a pulsing warning, a sliding banner.
// The tween is built when the object starts, from the pose it has then; with `autoPlay` it runs at once,
// otherwise it waits for DOPlay(). `onComplete` fires when all its loops have played.
//
// Color and Fade act on the object's UI graphic (its colour, or the alpha of its colour) or, for Fade,
// on its canvas group if it has one.
class TweenAnimation final : public Component {
  SNEAK_COMPONENT(TweenAnimation)
 public:
  AnimationType animationType = AnimationType::Move;
  Vec3 endValueV3{0, 0, 0};
  float endValueFloat = 0;
  Color endValueColor = Color::White();
  float duration = 1;
  float delay = 0;
  Ease easeType = kDefaultEase;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool isRelative = false;  // the end value is an offset from the start
  bool isFrom = false;      // play from the end value back to the start
  bool autoPlay = true;
  bool autoKill = true;              // false: the finished tween can be restarted with DORestart
  bool isIndependentUpdate = false;  // real time
  std::string id;
  Event onComplete;

  void Start() override;
  void OnDestroy() override;

  // Plays (or resumes) the tween; does nothing while it already plays or after it finished.
  void DOPlay();
  void DOPause();
  // Plays it again from the start.
  void DORestart();
  void DOKill();
  bool IsPlaying() const { return tween_.IsPlaying(); }

 private:
  void Create(bool play);
  bool created_ = false;
  bool finished_ = false;
  Vec3 startV3_{0, 0, 0};
  Quat startRotation_{1, 0, 0, 0};
  Color startColor_ = Color::White();
  float startAlpha_ = 1;
  Tween tween_;
};

}  // namespace engine::tween
