#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class MeshFilter;

// Makes an object stand out while the player can use it. The effect is on exactly while the component is
// enabled (SetEnabled(true) / SetEnabled(false), or On() / Off()): it tints the colour of every MeshFilter
// on the object and under it towards `color`, and the renderer may draw an outline for IsOn objects. Turning
// it off gives every filter back the colour it had. It starts off unless `startOn`, since an object is
// highlighted only when the player looks at it.
class Highlight : public Component {
  SNEAK_COMPONENT(Highlight)

 public:
  Color color = {1.0f, 0.85f, 0.2f, 1};
  float intensity = 0.5f;  // 0 leaves the colour, 1 paints it `color`
  bool startOn = false;

  void On() { SetEnabled(true); }
  void Off() { SetEnabled(false); }
  bool isOn() const { return isActiveAndEnabled(); }
  // Whether some enabled Highlight lights `object` (on it or on an ancestor).
  static bool IsOn(const SceneObject& object);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Tinted {
    Ref<MeshFilter> filter;
    Color original;
    Color applied;
  };
  std::vector<Tinted> tinted_;
};

}  // namespace engine
