#pragma once

#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/interaction/InventoryItem.h"

// One HUD slot: filled (icon shown, a tap runs the item's action and shows its name for 3 seconds) or empty.
class InventorySlot : public engine::Component {
  SNEAK_COMPONENT(InventorySlot)
 public:
  static constexpr float kNameSeconds = 3.0f;

  engine::Ref<engine::ui::Image> icon;
  std::shared_ptr<InventoryItem> item;
  engine::Ref<engine::ui::Button> myBtn;
  engine::Ref<engine::ui::Text> itemName;

  // `_event` fires the item's scene-wired tap action; empty when the item has none, and the tap then only
  // shows the name.
  void AddItem(std::shared_ptr<InventoryItem> newItem, std::function<void()> _event);
  void ClearSlot();
  void HideName();
};
