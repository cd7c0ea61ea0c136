// tinygltf's implementation, alone in its file so its internals stay out of the engine's code.
#define TINYGLTF_IMPLEMENTATION
#include "engine/render/TinyGltfInclude.h"
