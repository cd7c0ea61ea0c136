/*
 * Checks a link and hands it to the desktop's browser through xdg-open. The check runs before any
 * process is created, so a refused link costs only a log line.
 */
#include "engine/platform/LinkOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only s is lowered, so prefix must be given in lower case. The cast is needed because tolower
    // is undefined for negative char values.
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsOpenableLink(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest) return false;
  const char first = url[rest];
  if (first == '/' || first == '?' || first == '#' || first == '@' || first == ':') return false;  // no host
  for (unsigned char c : url) {
    // Bytes from 0x80 up pass, so unescaped UTF-8 in a link is accepted.
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool LaunchBrowser(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Warn("OpenURL: refused \"{}\" (only http and https links open)", url);
    return false;
  }
  // Fork twice so the browser is not our child: nothing is left to reap and the game never waits on it.
  const pid_t child = fork();
  if (child < 0) {
    Log::Error("OpenURL: cannot start xdg-open");
    return false;
  }
  if (child == 0) {
    if (fork() == 0) {
      char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
      execvp("xdg-open", argv);
      // Reached only if execvp fails. _exit skips the exit handlers and stdio buffers copied from
      // the game.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Reaps the middle process, which exits right after its own fork, so this wait is short however
  // long the browser runs.
  waitpid(child, &status, 0);
  Log::Info("OpenURL: {}", url);
  return true;
}

}  // namespace engine::platform
