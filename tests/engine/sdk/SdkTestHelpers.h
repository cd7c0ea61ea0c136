#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/sdk/RemoteConfig.h"
#include "support/TestWorld.h"

namespace sneak::test {

// A fresh directory under the system's temp directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("sneak-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string FileUrl(const std::string& name) const { return "file://" + (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Steps frames until `done` holds, letting the remote-config worker finish between frames; at most `frames`.
inline bool StepUntil(TestWorld& tw, const std::function<bool()>& done, int frames = 200) {
  auto& client = tw->GetSystem<engine::sdk::RemoteConfig>();
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    client.WaitForWorkerIdle(std::chrono::milliseconds(2000));
    tw.Step();
  }
  return done();
}

}  // namespace sneak::test
