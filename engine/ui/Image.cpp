/*
 * Publishes an image's sprite and fill settings under string names, on top of the fields it takes
 * from Graphic, and makes SetFillAmount callable by name.
 */
#include "engine/ui/Image.h"

#include "engine/content/Reflect.h"

namespace engine::ui {

// Image names this struct a friend, so it can hand out a pointer to the private member.
struct ImageReflection {
  static auto FillAmount() { return &Image::fillAmount_; }
};

SNEAK_REFLECT_ENUM(ImageFillMethod, {{"Horizontal", ImageFillMethod::Horizontal},
                                     {"Vertical", ImageFillMethod::Vertical},
                                     {"Radial360", ImageFillMethod::Radial360}});

SNEAK_REFLECT(Image, [](auto& r) {
  r.template Base<Graphic>();
  r.Field("sprite", &Image::sprite);
  r.Field("fillAmount", ImageReflection::FillAmount());
  r.Field("fillMethod", &Image::fillMethod);
  r.Field("preserveAspect", &Image::preserveAspect);
  r.Method("SetFillAmount", &Image::SetFillAmount);
});

}  // namespace engine::ui
