#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sneak::test {

// Builds a RIFF WAVE file in memory: `samples` are interleaved, already in the file's sample format range
// (0..255 for 8-bit, -32768..32767 for 16-bit).
inline std::vector<uint8_t> MakeWav(int channels, int rate, int bits, const std::vector<int>& samples) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * (bits / 8));
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(channels * bits / 8);
  u16(bits);
  tag("data");
  u32(dataBytes);
  for (int s : samples) {
    if (bits == 8) {
      out.push_back(static_cast<uint8_t>(s));
    } else {
      u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
  }
  return out;
}

}  // namespace sneak::test
