#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The keyboard keys the game knows. Letters and digits are the keys themselves, whatever the layout prints.
enum class KeyCode : uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  Delete,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// Lower-case names: "a", "7", "space", "return", "escape", "tab", "backspace", "delete", "left shift",
// "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "up", "down", "left", "right", "f1".
std::string_view KeyName(KeyCode key);
// Inverse of KeyName, ignoring case; "enter" and "esc" are accepted too.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
