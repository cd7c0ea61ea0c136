#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// Baked navmeshes on disk, one file per key (the hash of the level geometry and the bake settings). A file
// that is truncated, damaged or written for another key reads as a miss, never as a navmesh.
class NavMeshCache {
 public:
  // An empty directory switches the cache off.
  explicit NavMeshCache(std::filesystem::path directory = DefaultDirectory()) : directory_(std::move(directory)) {}

  // $XDG_CACHE_HOME/sneakout/navmesh, else ~/.cache/sneakout/navmesh, else nothing (no cache).
  static std::filesystem::path DefaultDirectory();

  const std::filesystem::path& directory() const { return directory_; }
  bool enabled() const { return !directory_.empty(); }
  std::filesystem::path FileFor(uint64_t key) const;

  std::optional<std::vector<uint8_t>> Read(uint64_t key) const;
  // Writes through a temporary file and a rename, so a crash never leaves half a file under the real name.
  bool Write(uint64_t key, const std::vector<uint8_t>& data) const;

 private:
  std::filesystem::path directory_;
};

}  // namespace engine
