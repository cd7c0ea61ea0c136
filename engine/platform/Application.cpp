/*
 * Screens links before passing them to the installed handler, and forwards pause and focus changes
 * to the world.
 */
#include "engine/platform/Application.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"

namespace engine {

bool Application::OpenURL(std::string_view url) {
  const std::string link(url);
  if (!platform::IsOpenableLink(link)) {
    Log::Warn("OpenURL: refused \"{}\" (only http and https links open)", link);
    return false;
  }
  // Recorded before the handler runs, so an accepted link stays listed even if the handler returns
  // false.
  opened_.push_back(link);
  if (!linkHandler_) {
    Log::Info("OpenURL (not opened, no browser here): {}", link);
    return true;
  }
  return linkHandler_(link);
}

void Application::SetPaused(bool paused) {
  // Repeated reports of the same state stop here, so the world hears only of changes.
  if (paused == paused_) return;
  paused_ = paused;
  world_.SetApplicationPaused(paused);
}

void Application::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  world_.SetApplicationFocus(focused);
}

}  // namespace engine
