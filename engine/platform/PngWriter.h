#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform {

// Writes 8-bit RGBA pixels as a PNG; `bottomUp` flips rows read from OpenGL. False (and a log line) on failure.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels, bool bottomUp);

}  // namespace engine::platform
