#pragma once

// The scene supplies the two chores (`car`, the washable car's dirt; `trashHandler`, the garden trash), the HUD
// panel that shows the progress (`panel`, hidden at the start), its text (`label`) and its bar (`fill`, an
// Image with a horizontal fill).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CleanableObject;
class TrashHandler;

// Tells the child doing a punishment chore what to do and how far along it is: "Wash the mud off the car" with
// a bar that fills as the dirt goes (down to the car's threshold), or "Put the trash in the bin: 2 of 5" with a
// bar that fills piece by piece. The panel shows while either chore is out and hides once it is done.
class ChoreProgress : public engine::Component {
  SNEAK_COMPONENT(ChoreProgress)
 public:
  engine::Ref<CleanableObject> car;
  engine::Ref<TrashHandler> trashHandler;
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::ui::Image> fill;

  void Update() override;

  // How far the car wash is, 0 to 1: from all the dirt (1) down to the car's threshold.
  static float WashProgress(float remainingDirt, float minimumDirt);
};
