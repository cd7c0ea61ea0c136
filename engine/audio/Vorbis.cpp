// Ogg Vorbis through stb_vorbis, alone in its file: its implementation defines short macro names.
// clang-format off
#include "engine/core/ForeignCodeBegin.h"
#define STB_VORBIS_NO_STDIO
#include <stb/stb_vorbis.h>
#include "engine/core/ForeignCodeEnd.h"
// clang-format on
#undef C
#undef L
#undef R

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio_decoders {

// Interleaved 16-bit samples of a whole Ogg Vorbis stream. False with the reason when it is not one.
bool DecodeVorbis(const uint8_t* data, size_t size, int& channels, int& rate, std::vector<int16_t>& samples,
                  std::string& error) {
  if (size > (size_t{64} << 20)) {
    error = "larger than 64 MiB";
    return false;
  }
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &err, nullptr);
  if (!v) {
    error = "not an Ogg Vorbis stream (error " + std::to_string(err) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  channels = info.channels;
  rate = static_cast<int>(info.sample_rate);
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) {
    stb_vorbis_close(v);
    error = "an Ogg Vorbis stream of " + std::to_string(channels) + " channels at " + std::to_string(rate) +
            " Hz cannot be played";
    return false;
  }
  samples.clear();
  std::vector<short> block(4096 * static_cast<size_t>(channels));
  // At most ten minutes: music and long clips, not a stream that never ends.
  const size_t limit = static_cast<size_t>(rate) * 600 * static_cast<size_t>(channels);
  for (;;) {
    const int frames =
        stb_vorbis_get_samples_short_interleaved(v, channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
    if (samples.size() > limit) {
      stb_vorbis_close(v);
      error = "longer than ten minutes";
      return false;
    }
  }
  stb_vorbis_close(v);
  if (samples.empty()) {
    error = "an Ogg Vorbis stream without sound";
    return false;
  }
  return true;
}

}  // namespace engine::audio_decoders
