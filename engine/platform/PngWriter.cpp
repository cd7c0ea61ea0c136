#include "engine/platform/PngWriter.h"

#include <algorithm>

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::platform {

bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, bool bottomUp) {
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4) return false;
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped;
  const uint8_t* data = pixels.data();
  if (bottomUp) {
    flipped.resize(stride * height);
    for (int y = 0; y < height; ++y)
      std::copy_n(pixels.data() + stride * (height - 1 - y), stride, flipped.data() + stride * y);
    data = flipped.data();
  }
  const int ok = stbi_write_png(path.c_str(), width, height, 4, data, static_cast<int>(stride));
  if (!ok) Log::Error("Screenshot: cannot write {}", path);
  return ok != 0;
}

}  // namespace engine::platform
