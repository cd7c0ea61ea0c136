/*
 * Shows the ad network's current full-screen ad as UI objects. Each PostLateUpdate looks for an
 * ad; the first one makes Build create the canvas and its views, which are then kept and reused.
 * SyncOverlay copies the ad's state into them every frame and hides them when the ad is gone.
 * Control flows back only through the close button, which asks the network to close the overlay;
 * the views follow on a later sync.
 */
#include "engine/platform/AdViews.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::platform {

namespace {

// Makes a child that fills its parent and holds centred text, so the parent's rectangle decides
// where the label goes.
ui::Text& AddLabel(SceneObject& parent, const char* name, int size, Color color) {
  SceneObject& o = ui::CreateUiObject(parent, name);
  o.GetComponent<ui::RectTransform>()->SetStretch();
  auto& t = o.AddComponent<ui::Text>();
  t.fontSize = size;
  t.color = color;
  t.alignment = ui::TextAnchor::MiddleCenter;
  // The label sits on top of its parent, and as a raycast target it would take the taps meant for
  // the close button under it.
  t.raycastTarget = false;
  return t;
}

SceneObject& AddPanel(SceneObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position, Color color) {
  SceneObject& o = ui::CreateUiObject(parent, name);
  o.GetComponent<ui::RectTransform>()->SetFixed(anchor, size, position);
  o.AddComponent<ui::Image>().color = color;
  return o;
}

std::string FormatName(sdk::AdFormat format) {
  return format == sdk::AdFormat::Rewarded ? "Rewarded video" : "Advertisement";
}

// Whole seconds left, rounded up, so the count never shows 0 while the ad still runs.
int SecondsLeft(const sdk::FullscreenAd& ad) { return static_cast<int>(std::ceil(ad.secondsLeft())); }

// Picks the line under the title. A rewarded ad goes by whether the reward is earned, not by the
// time left; other formats count down and then invite the player to close.
std::string StatusOf(const sdk::FullscreenAd& ad) {
  const bool running = ad.secondsLeft() > 0;
  switch (ad.format) {
    case sdk::AdFormat::Rewarded:
      return ad.rewardEarned ? "Reward earned! You can close the ad."
                             : fmt::format("Watch to the end for your reward: {} s", SecondsLeft(ad));
    default: return running ? fmt::format("The game goes on in {} s", SecondsLeft(ad)) : "Close the ad to go on.";
  }
}

std::string CloseLabelOf(const sdk::FullscreenAd& ad) {
  // The warning stays until the reward is earned, so the player sees what closing early costs.
  if (ad.format == sdk::AdFormat::Rewarded && !ad.rewardEarned) return "Close (no reward)";
  return "Close  X";
}

}  // namespace

AdViews::AdViews(World& world) : world_(world) {}

void AdViews::Build() {
  SceneObject& root = world_.CreateObject("AdViews");
  // Keeps the whole tree across scene changes, so the references stored below outlive the scene in
  // which the first ad appeared.
  world_.DontDestroyOnLoad(root);
  root.AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
  root.AddComponent<ui::RectTransform>();
  root_ = &root;

  // The full-screen ad: a backdrop that takes every tap, a card in the middle, the close button top right.
  SceneObject& overlay = ui::CreateUiObject(root, "AdOverlay");
  overlay.GetComponent<ui::RectTransform>()->SetStretch();
  overlay.AddComponent<ui::Image>().color = {0.05f, 0.06f, 0.09f, 0.94f};
  SceneObject& card = AddPanel(overlay, "AdCard", {0.5f, 0.5f}, {720, 300}, {0, 20}, {0.16f, 0.38f, 0.62f, 1});
  SceneObject& titleBox = ui::CreateUiObject(card, "AdTitle");
  titleBox.GetComponent<ui::RectTransform>()->SetFixed({0.5f, 1}, {680, 90}, {0, -70});
  title_ = &AddLabel(titleBox, "Text", 44, Color::White());
  SceneObject& networkBox = ui::CreateUiObject(card, "AdNetworkName");
  networkBox.GetComponent<ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {680, 40}, {0, 0});
  AddLabel(networkBox, "Text", 22, {0.85f, 0.9f, 1, 1})
      .SetText("A stand-in for the ad network: nothing is bought or tracked.");
  SceneObject& statusBox = ui::CreateUiObject(card, "AdStatus");
  statusBox.GetComponent<ui::RectTransform>()->SetFixed({0.5f, 0}, {680, 60}, {0, 60});
  status_ = &AddLabel(statusBox, "Text", 28, {1, 0.9f, 0.4f, 1});
  SceneObject& close = AddPanel(overlay, "AdCloseBtn", {1, 1}, {260, 64}, {-150, -52}, {0.85f, 0.3f, 0.25f, 1});
  closeLabel_ = &AddLabel(close, "Label", 26, Color::White());
  close_ = &close.AddComponent<ui::Button>();
  // The listener captures the world and looks the network up at the time of the click, so it holds
  // no pointer to this system or to the network.
  engine::World* world = &world_;
  close_->onClick.AddPersistentListener([world] {
    if (auto* ads = world->FindSystem<sdk::AdNetwork>()) ads->CloseOverlay();
  });
  // Starts hidden; SyncOverlay, which runs right after Build, switches it on for the waiting ad.
  overlay.SetActive(false);
  overlay_ = &overlay;
}

void AdViews::PostLateUpdate() {
  sdk::AdNetwork* ads = world_.FindSystem<sdk::AdNetwork>();
  if (!ads) return;
  // Nothing is built before the first ad. Once the views exist the sync must run without an ad
  // too, since that is what hides the overlay.
  if (!ads->overlay() && !root_) return;
  if (!root_) Build();
  SyncOverlay();
}

void AdViews::SyncOverlay() {
  const sdk::FullscreenAd* ad = world_.GetSystem<sdk::AdNetwork>().overlay();
  SceneObject* overlay = overlay_.Get();
  if (!overlay) return;
  // Switches only on a real change, so SetActive is not called again on every frame of an ad.
  if (overlay->activeSelf() != (ad != nullptr)) overlay->SetActive(ad != nullptr);
  if (!ad) return;
  if (ui::Text* t = title_.Get()) t->SetText(FormatName(ad->format));
  if (ui::Text* t = status_.Get()) t->SetText(StatusOf(*ad));
  if (ui::Text* t = closeLabel_.Get()) t->SetText(CloseLabelOf(*ad));
  if (ui::Button* b = close_.Get()) {
    // The button object itself is hidden while the ad may not be closed, so there is nothing to
    // press.
    if (b->gameObject().activeSelf() != ad->closable) b->gameObject().SetActive(ad->closable);
  }
}

}  // namespace engine::platform
