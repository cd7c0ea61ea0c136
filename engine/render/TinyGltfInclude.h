#pragma once

// tinygltf as the engine reads glTF: images come as bytes the engine decodes itself (never files it opens), and
// the library's own warnings stay out of the engine's build. Define TINYGLTF_IMPLEMENTATION before including this
// in the one file that compiles the library.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
// clang-format off
#include "engine/core/ForeignCodeBegin.h"
#include <tiny_gltf.h>
#include "engine/core/ForeignCodeEnd.h"
// clang-format on
