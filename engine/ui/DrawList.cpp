/*
 * Flattens the laid-out canvases into one back-to-front list of images and labels, multiplying
 * each graphic's alpha by that of its canvas groups. CanvasesInDrawOrder does the layout, so it
 * has to run before elements() is read.
 */
#include "engine/ui/DrawList.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

std::vector<DrawItem> CollectDrawItems(World& world) {
  std::vector<DrawItem> items;
  for (Canvas* canvas : CanvasesInDrawOrder(world)) {
    const float scale = canvas->scaleFactor();
    for (const UiElement& e : canvas->elements()) {
      DrawItem item;
      item.object = e.object;
      item.rect = e.rect;
      item.rotationDegrees = e.rotationDegrees;
      item.color = e.graphic->color;
      item.color.a *= e.alpha;
      item.canvasOrder = canvas->sortingOrder;
      item.scale = scale;
      // Skipped for drawing only: a transparent element stays in the canvas's elements and can
      // still catch the pointer.
      if (item.color.a <= 0) continue;
      if (auto* image = dynamic_cast<Image*>(e.graphic)) {
        item.kind = DrawItem::Kind::Image;
        item.sprite = image->sprite;
        item.fillAmount = image->fillAmount();
        item.fillMethod = image->fillMethod;
      } else if (auto* text = dynamic_cast<Text*>(e.graphic)) {
        item.kind = DrawItem::Kind::Text;
        item.text = text;
        item.string = text->text();
        item.fontSize = text->fontSize;
        item.alignment = text->alignment;
        item.richText = text->richText;
      } else {
        continue;
      }
      items.push_back(item);
    }
  }
  return items;
}

}  // namespace engine::ui
