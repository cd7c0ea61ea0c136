/*
 * Captures the object's pose and colours once in Start, then builds a tween from the configured
 * fields, running from the start to the end value or, with isFrom, the other way. Create does the
 * building for both Start and DORestart, and works from the captured values, so a restart replays
 * the same path wherever the object has got to. The other calls act on the stored tween_, guided
 * by two flags: created_ says Create has run, finished_ that the tween completed or was killed.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/content/Reflect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {

void TweenAnimation::Start() {
  Transform& t = transform();
  switch (animationType) {
    case AnimationType::Move: startV3_ = t.position(); break;
    case AnimationType::LocalMove: startV3_ = t.localPosition(); break;
    case AnimationType::Scale: startV3_ = t.localScale(); break;
    case AnimationType::Rotate: startRotation_ = t.rotation(); break;
    case AnimationType::LocalRotate: startRotation_ = t.localRotation(); break;
    default: break;
  }
  // Both are captured whatever the type, since Fade may drive either one.
  if (auto* g = GetComponent<ui::Graphic>()) startColor_ = g->color;
  if (auto* g = GetComponent<ui::CanvasGroup>()) startAlpha_ = g->alpha;
  Create(autoPlay);
}

void TweenAnimation::Create(bool play) {
  SceneObject& o = gameObject();
  Transform& t = o.transform();
  // Set ahead of the early returns below, so created_ means Start has run, not that there is a
  // tween to play.
  created_ = true;
  finished_ = false;
  Tween tw;
  switch (animationType) {
    case AnimationType::None: return;
    case AnimationType::Move:
    case AnimationType::LocalMove:
    case AnimationType::Scale: {
      // With a start of (1, 2, 0) and an end value of (0, 3, 0), isRelative gives an end of (1, 5,
      // 0); isFrom then places the object at (1, 5, 0) and tweens it back to (1, 2, 0).
      const Vec3 end = isRelative ? startV3_ + endValueV3 : endValueV3;
      const Vec3 from = isFrom ? end : startV3_, to = isFrom ? startV3_ : end;
      if (animationType == AnimationType::Move) t.SetPosition(from), tw = MoveTo(o, to, duration);
      if (animationType == AnimationType::LocalMove) t.SetLocalPosition(from), tw = LocalMoveTo(o, to, duration);
      if (animationType == AnimationType::Scale) t.SetLocalScale(from), tw = ScaleTo(o, to, duration);
      break;
    }
    case AnimationType::Rotate:
    case AnimationType::LocalRotate: {
      // The relative turn is multiplied on the right, so it happens about the object's own
      // starting axes.
      const Quat end = isRelative ? startRotation_ * math::FromEuler(endValueV3) : math::FromEuler(endValueV3);
      const Quat from = isFrom ? end : startRotation_, to = isFrom ? startRotation_ : end;
      const bool world = animationType == AnimationType::Rotate;
      if (world) {
        t.SetRotation(from);
        tw = RotateTo(o, to, duration);
      } else {
        t.SetLocalRotation(from);
        tw = LocalRotateTo(o, to, duration);
      }
      break;
    }
    case AnimationType::Color:
    case AnimationType::Fade: {
      auto* group = GetComponent<ui::CanvasGroup>();
      auto* graphic = GetComponent<ui::Graphic>();
      // Fade prefers the canvas group; the graphic is the fallback, tweened with its captured red,
      // green and blue so that alpha alone differs between the two ends.
      if (animationType == AnimationType::Fade && group) {
        const float end = isRelative ? startAlpha_ + endValueFloat : endValueFloat;
        group->alpha = isFrom ? end : startAlpha_;
        tw = FadeTo(*group, isFrom ? startAlpha_ : end, duration);
      } else if (graphic) {
        Color end = endValueColor;
        if (animationType == AnimationType::Fade) end = {startColor_.r, startColor_.g, startColor_.b, endValueFloat};
        graphic->color = isFrom ? end : startColor_;
        tw = ColorTo(*graphic, isFrom ? startColor_ : end, duration);
      } else {
        return;
      }
      break;
    }
  }
  Ref<TweenAnimation> self(this);
  tw.SetEase(easeType).SetDelay(delay).SetLoops(loops, loopType).SetRealTime(isIndependentUpdate).SetLink(o);
  if (!id.empty()) tw.SetId(id);
  tw.OnComplete([self] {
    if (TweenAnimation* a = self.Get()) {
      // Set before the listeners run: one that calls DORestart has the flag cleared again by
      // Create, and setting it afterwards would mark the new tween as done.
      a->finished_ = true;
      a->onComplete.Invoke();
    }
  });
  // The starting value is already applied here, so a paused isFrom tween shows its end value while
  // it waits for DOPlay.
  if (!play) tw.Pause();
  tween_ = tw;
}

void TweenAnimation::DOPlay() {
  if (!created_) {
    autoPlay = true;  // asked before Start: play as soon as it is built
    return;
  }
  if (finished_) return;
  tween_.Play();
}

void TweenAnimation::DOPause() { tween_.Pause(); }

// A call before Start is dropped, unlike DOPlay's. The old tween is killed first so that two never
// drive the same value. From a start of 1 with an offset of 3, each restart runs 1 to 4, not 4 to
// 7.
void TweenAnimation::DORestart() {
  if (!created_) return;
  tween_.Kill();
  Create(true);
}

// Marking it finished makes a later DOPlay do nothing, while DORestart can still build a new
// tween.
void TweenAnimation::DOKill() {
  tween_.Kill();
  finished_ = true;
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

SNEAK_REFLECT_ENUM(AnimationType, {{"None", AnimationType::None},
                                   {"Move", AnimationType::Move},
                                   {"LocalMove", AnimationType::LocalMove},
                                   {"Rotate", AnimationType::Rotate},
                                   {"LocalRotate", AnimationType::LocalRotate},
                                   {"Scale", AnimationType::Scale},
                                   {"Color", AnimationType::Color},
                                   {"Fade", AnimationType::Fade}});
SNEAK_REFLECT_ENUM(LoopType, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}});

// The captured start values and the two flags are left out, being worked out at run time.
SNEAK_REFLECT(TweenAnimation, [](auto& r) {
  r.Field("animationType", &TweenAnimation::animationType);
  r.Field("endValueV3", &TweenAnimation::endValueV3);
  r.Field("endValueFloat", &TweenAnimation::endValueFloat);
  r.Field("endValueColor", &TweenAnimation::endValueColor);
  r.Field("duration", &TweenAnimation::duration);
  r.Field("delay", &TweenAnimation::delay);
  r.Field("easeType", &TweenAnimation::easeType);
  r.Field("loops", &TweenAnimation::loops);
  r.Field("loopType", &TweenAnimation::loopType);
  r.Field("isRelative", &TweenAnimation::isRelative);
  r.Field("isFrom", &TweenAnimation::isFrom);
  r.Field("autoPlay", &TweenAnimation::autoPlay);
  r.Field("autoKill", &TweenAnimation::autoKill);
  r.Field("isIndependentUpdate", &TweenAnimation::isIndependentUpdate);
  r.Field("id", &TweenAnimation::id);
  r.Field("onComplete", &TweenAnimation::onComplete);
  r.Method("DOPlay", &TweenAnimation::DOPlay);
  r.Method("DOPause", &TweenAnimation::DOPause);
  r.Method("DORestart", &TweenAnimation::DORestart);
  r.Method("DOKill", &TweenAnimation::DOKill);
});

}  // namespace engine::tween
