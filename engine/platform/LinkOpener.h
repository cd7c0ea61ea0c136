#pragma once

#include <string>
#include <string_view>

namespace engine::platform {

// Whether a URL may be handed to the browser: http:// or https:// (any case) followed by a host, with no
// spaces or control characters. Everything else (file:, javascript:, a bare path, an option-like "-x") is
// refused, so a link from content can never run or open anything local.
bool IsOpenableLink(std::string_view url);

// Starts `xdg-open` with the URL as its one argument, detached, never through a shell. False when the URL is
// refused or the process cannot start; the reason is logged.
bool LaunchBrowser(const std::string& url);

}  // namespace engine::platform
