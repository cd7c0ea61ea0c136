/*
 * Keeps a process-wide list of sensitive strings and masks them in text. One mutex guards the list
 * for registering, masking and clearing, so these may run on different threads.
 */
#include "engine/sdk/Secrets.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine::sdk {
namespace {

std::mutex g_mutex;
// Built on first use, so registering works even during static initialisation. Callers hold g_mutex
// for as long as they use the reference.
std::vector<std::string>& Registered() {
  static std::vector<std::string> values;
  return values;
}

}  // namespace

void Secrets::Register(std::string_view value) {
  if (value.size() < 4) return;
  std::lock_guard lock(g_mutex);
  auto& values = Registered();
  if (std::find(values.begin(), values.end(), value) != values.end()) return;
  values.emplace_back(value);
  // Longest first, so a key that contains a shorter one is masked whole.
  std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

std::string Secrets::Redact(std::string_view line) {
  std::string out(line);
  std::lock_guard lock(g_mutex);
  for (const std::string& secret : Registered()) {
    // The search resumes after the three asterisks, so a mask is not scanned again and the loop
    // ends.
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 3)) {
      out.replace(at, secret.size(), "***");
    }
  }
  return out;
}

std::string Secrets::RedactUrl(std::string_view url) {
  std::string out(url.substr(0, url.find_first_of("?#")));
  const size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    const size_t hostStart = scheme + 3;
    const size_t pathStart = out.find('/', hostStart);
    const size_t at = out.rfind('@', pathStart == std::string::npos ? out.size() : pathStart);
    if (at != std::string::npos && at >= hostStart) out.replace(hostStart, at + 1 - hostStart, "***@");
  }
  return Redact(out);
}

void Secrets::ClearForTesting() {
  std::lock_guard lock(g_mutex);
  Registered().clear();
}

}  // namespace engine::sdk
