// Images through stb_image: PNG and JPEG, read by their bytes whatever the file is called.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Must be defined before the include: stb_image takes its own limit from it, and FromBytes uses
// the same number. At 8192 x 8192 the four-channel pixels take 256 MiB, which still fits an int.
#define STBI_MAX_DIMENSIONS 8192
// clang-format off
#include "engine/core/ForeignCodeBegin.h"
#include <stb/stb_image.h>
#include "engine/core/ForeignCodeEnd.h"
// clang-format on

#include <filesystem>
#include <fstream>

#include "engine/render/Model.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The size test comes before the cast, so the byte count always fits the int that stb_image
  // takes. Only the header is read here; damaged pixel data shows up later, in Decode.
  if (bytes.empty() || bytes.size() > size_t{64} << 20 ||
      !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    error = "not a PNG or JPEG image";
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > STBI_MAX_DIMENSIONS || h > STBI_MAX_DIMENSIONS) {
    error = "an image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is too large (8192 at most)";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->name = std::move(name);
  texture->encoded = std::move(bytes);
  texture->width = w;
  texture->height = h;
  return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "not a regular file";
    return nullptr;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  const auto size = fs::file_size(file, ec);
  if (ec || size > (uint64_t{64} << 20)) {
    error = ec ? "cannot be read" : "larger than 64 MiB";
    return nullptr;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // An empty file skips the read and is turned down by FromBytes; a file that ends early fails
  // here.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot be read";
    return nullptr;
  }
  // The name is the bare stem: "Walls/Wood.png" gives "Wood", without its folder.
  return FromBytes(std::move(bytes), fs::path(file).stem().string(), error);
}

bool Texture::Decode(std::vector<uint8_t>& rgba, int& outWidth, int& outHeight) const {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  // Copied so that stb_image's buffer can be freed at once. The outputs are written only after a
  // successful decode.
  rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  outWidth = w;
  outHeight = h;
  return true;
}

}  // namespace engine
