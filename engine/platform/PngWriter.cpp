/*
 * Turns a block of RGBA pixels into a PNG file in three stages, each of which can end the call
 * with false: put the rows top first, compress into memory, write the bytes out.
 */
#include "engine/platform/PngWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

// clang-format off
#include "engine/core/ForeignCodeBegin.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include "engine/core/ForeignCodeEnd.h"
// clang-format on

namespace engine::platform {

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, bool bottomUp) {
  // Widened to size_t before multiplying, so a large image cannot overflow int; a 2x2 image needs
  // 16 bytes, and extra bytes are ignored.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4) return false;
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped;
  const uint8_t* data = pixels.data();
  if (bottomUp) {
    flipped.resize(stride * height);
    // With height 3, output row 0 comes from source row 2, and row 2 from row 0.
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.data() + stride * (height - 1 - y), stride, flipped.data() + stride * y);
    data = flipped.data();
  }
  // Encoded in memory, then written with every error checked: the library's own file writer ignores a failed
  // write or close (a full disk, /dev/full) and would report success.
  std::vector<uint8_t> png;
  // Captures nothing, so it converts to the plain function pointer stb takes; `png` arrives
  // through `context` instead.
  const auto append = [](void* context, void* bytes, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    out.insert(out.end(), static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, data, static_cast<int>(stride))) {
    Log::Error("Screenshot: cannot encode {}", path);
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("Screenshot: cannot write {} ({})", path, std::strerror(errno));
    return false;
  }
  // The flush pushes out stdio's buffer, so a full disk shows here.
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  // Saved now because fclose may overwrite errno.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    Log::Error("Screenshot: cannot write {} ({})", path, std::strerror(written ? errno : writeError));
    return false;
  }
  return true;
}

}  // namespace engine::platform
