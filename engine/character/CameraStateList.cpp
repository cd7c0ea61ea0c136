/*
 * Looks up a camera state by exact name; the first match wins.
 */
#include "engine/character/CameraStateList.h"

namespace engine {

CameraState* CameraStateList::Find(std::string_view name) {
  for (CameraState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine
