#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// The application around the game: opening web links, quitting, and whether it is in the foreground. The
// platform installs how links open (the browser in a window, a log line headless); game code just asks.
class Application final : public WorldSystem {
 public:
  explicit Application(World& world) : world_(world) {}
  static Application& Of(World& world) { return world.GetSystem<Application>(); }

  // Opens a web page (http and https only; anything else is refused with a log line). False when refused.
  bool OpenURL(std::string_view url);
  // Ends the game after this frame.
  void Quit() { world_.RequestQuit(); }

  using LinkHandler = std::function<bool(const std::string&)>;
  // Without a handler links are only logged (headless runs).
  void SetLinkHandler(LinkHandler handler) { linkHandler_ = std::move(handler); }
  // Every link asked for and accepted, in order (tests and playthroughs read it).
  const std::vector<std::string>& openedLinks() const { return opened_; }

  // Going to the background and back, and focus, reach the components and systems through these.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool isPaused() const { return paused_; }
  bool isFocused() const { return focused_; }

  // Whether the developer overlay (F1) is open; developer shortcuts in the game work only then.
  void SetDeveloperOverlayOpen(bool open) { developerOverlay_ = open; }
  bool developerOverlayOpen() const { return developerOverlay_; }

 private:
  World& world_;
  LinkHandler linkHandler_;
  std::vector<std::string> opened_;
  bool paused_ = false;
  bool focused_ = true;
  bool developerOverlay_ = false;
};

}  // namespace engine
