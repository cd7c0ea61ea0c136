/*
 * Stores each baked navmesh in its own file, as a fixed header followed by the raw data. Write
 * fills a temporary file beside the target and renames it into place, while Read accepts a file
 * only after its magic, key, size, length and checksum all agree. Any failed check gives the same
 * empty result as an absent file, so a caller needs just one fallback.
 */
#include "engine/nav/NavMeshCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'S', 'N', 'K', 'N', 'A', 'V', '0', '1'};

// Written and read as raw memory, so its layout is the file format: four 8-byte fields, 32 bytes
// in all, integers in the machine's own byte order.
struct FileHeader {
  char magic[8];
  uint64_t key;
  uint64_t size;
  uint64_t checksum;
};

uint64_t Checksum(const uint8_t* data, size_t size) {
  uint64_t h = kHashSeed;
  HashBytes(h, data, size);
  return h;
}

}  // namespace

std::filesystem::path NavMeshCache::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "sneakout" / "navmesh";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".cache" / "sneakout" / "navmesh";
  }
  return {};
}

std::filesystem::path NavMeshCache::FileFor(uint64_t key) const {
  char name[32];
  // Sixteen zero-padded hex digits keep name lengths equal: key 0x2a gives
  // 000000000000002a.navmesh, 24 characters plus the terminator, which fits the buffer.
  std::snprintf(name, sizeof(name), "%016llx.navmesh", static_cast<unsigned long long>(key));
  return directory_ / name;
}

std::optional<std::vector<uint8_t>> NavMeshCache::Read(uint64_t key) const {
  if (!enabled()) return std::nullopt;
  std::ifstream in(FileFor(key), std::ios::binary);
  if (!in) return std::nullopt;
  FileHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) return std::nullopt;
  // A navmesh of a house is well under 64 MB; a bigger size means a damaged file, not a huge level.
  constexpr uint64_t kMaxSize = 64ull << 20;
  // The size must pass before the vector below is allocated from it, or a damaged header could ask
  // for a huge block.
  if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0 || header.key != key || header.size == 0 ||
      header.size > kMaxSize) {
    return std::nullopt;
  }
  std::vector<uint8_t> data(header.size);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) return std::nullopt;
  // Bytes left after the announced size mean that header and contents disagree, so the file is a
  // miss.
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
  if (Checksum(data.data(), data.size()) != header.checksum) return std::nullopt;
  return data;
}

bool NavMeshCache::Write(uint64_t key, const std::vector<uint8_t>& data) const {
  if (!enabled() || data.empty()) return false;
  std::error_code ec;
  // The error is not checked here: without the directory, opening the temporary file fails and the
  // stream test below catches it.
  std::filesystem::create_directories(directory_, ec);
  const std::filesystem::path target = FileFor(key);
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    // The enclosing block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.key = key;
    header.size = data.size();
    header.checksum = Checksum(data.data(), data.size());
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) {
      Log::Warn("NavMesh cache: cannot write {}", temp.string());
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    Log::Warn("NavMesh cache: cannot store {}: {}", target.string(), ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
