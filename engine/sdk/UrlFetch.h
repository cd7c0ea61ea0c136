#pragma once

#include <atomic>
#include <string>

namespace engine::sdk {

struct UrlFetchResult {
  bool ok = false;
  std::string body;
  std::string error;  // why it failed; the URL in it has its query and credentials removed
};

// Reads a file://, http:// or https:// URL through libcurl, blocking: call it on a worker thread. Other
// schemes are refused. Fails on HTTP status 400 and up, after `timeoutSeconds`, when the body passes 1 MiB,
// or as soon as `cancel` turns true.
UrlFetchResult FetchUrl(const std::string& url, double timeoutSeconds, const std::atomic<bool>& cancel);

// Sets libcurl up once per process; call it on the main thread before any worker fetches.
void InitUrlFetch();

}  // namespace engine::sdk
