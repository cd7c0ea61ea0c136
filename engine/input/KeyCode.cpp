/*
 * Converts between key codes and their text names through one table: a code indexes it directly,
 * while a name is lower-cased, has its aliases replaced, and is then searched for linearly.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Entries must stay in KeyCode's order, since position is the only link between them: "0" sits at
// index 27, the value of Alpha0. Too few entries still compile and leave empty names at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "none",      "a",          "b",        "c",         "d",   "e",         "f",      "g",          "h",
    "i",         "j",          "k",        "l",         "m",   "n",         "o",      "p",          "q",
    "r",         "s",          "t",        "u",         "v",   "w",         "x",      "y",          "z",
    "0",         "1",          "2",        "3",         "4",   "5",         "6",      "7",          "8",
    "9",         "space",      "return",   "escape",    "tab", "backspace", "delete", "left shift", "right shift",
    "left ctrl", "right ctrl", "left alt", "right alt", "up",  "down",      "left",   "right",      "f1",
    "f2",        "f3",         "f4",       "f5",        "f6",  "f7",        "f8",     "f9",         "f10",
    "f11",       "f12"};

}  // namespace

std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // Count and anything beyond it read as "none" instead of running past the table.
  return i < kNames.size() ? kNames[i] : std::string_view("none");
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  std::string lower(name);
  // The unsigned char cast matters because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "enter") lower = "return";
  if (lower == "esc") lower = "escape";
  // Starts past index 0, so "none" gives nullopt, just as an unknown name does, and never
  // KeyCode::None.
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == lower) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine
