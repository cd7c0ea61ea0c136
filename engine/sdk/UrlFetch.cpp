/*
 * Performs one blocking libcurl transfer per call and returns either the body or a redacted error.
 * FetchUrl keeps the transfer's state on its own stack and lends it to two callbacks: OnData
 * collects the body and enforces the size limit, OnProgress watches the caller's cancel flag. That
 * flag must outlive the call.
 */
#include "engine/sdk/UrlFetch.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/sdk/Secrets.h"

namespace engine::sdk {
namespace {

constexpr size_t kMaxBody = 1 << 20;

struct Transfer {
  std::string body;
  bool tooLarge = false;
  const std::atomic<bool>* cancel;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never exceeds the limit; exactly 1 MiB still passes.
  if (t.body.size() + bytes > kMaxBody) {
    // libcurl reports only a failed write, so this flag lets FetchUrl name the real cause.
    t.tooLarge = true;
    return 0;  // aborts the transfer
  }
  t.body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return makes libcurl abort the transfer.
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

}  // namespace

void InitUrlFetch() {
  // Concurrent first callers wait here until the single initialisation is done.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

UrlFetchResult FetchUrl(const std::string& url, double timeoutSeconds, const std::atomic<bool>& cancel) {
  InitUrlFetch();
  UrlFetchResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "cannot start a transfer";
    return result;
  }
  Transfer transfer{{}, false, &cancel};
  char errorText[CURL_ERROR_SIZE] = {};
  // Whatever asked for it, a transfer ends: a timeout that is not a number of seconds from 1 ms to an hour
  // (which the settings refuse already) would otherwise be cast to an integer it does not fit.
  const double seconds = timeoutSeconds >= 0.001 && timeoutSeconds <= 3600 ? timeoutSeconds : 10;
  // 2.5 seconds gives 2500 ms. Zero and NaN fail the range test above and give 10000, which
  // matters because libcurl reads a timeout of 0 as no limit.
  const long timeoutMs = static_cast<long>(seconds * 1000);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // Leaves out file, so a web server cannot redirect the transfer to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for timeouts, which is unsuitable on a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress callbacks are off by default; without this OnProgress would not run and cancel would
  // go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    result.ok = true;
    result.body = std::move(transfer.body);
  } else if (transfer.tooLarge) {
    result.error = "the answer is larger than 1 MiB";
  } else {
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  // libcurl's message can quote parts of the URL, so it is masked as well.
  if (!result.ok) result.error = Secrets::RedactUrl(url) + ": " + Secrets::Redact(result.error);
  return result;
}

}  // namespace engine::sdk
