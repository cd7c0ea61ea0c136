#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct WavFormat {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

bool ParseFormat(const uint8_t* p, uint32_t size, WavFormat& fmt, std::string& error) {
  if (size < 16) {
    error = "the fmt chunk is shorter than 16 bytes";
    return false;
  }
  uint16_t tag = ReadU16(p);
  fmt.channels = ReadU16(p + 2);
  fmt.sampleRate = static_cast<int>(ReadU32(p + 4));
  fmt.blockAlign = ReadU16(p + 12);
  fmt.bits = ReadU16(p + 14);
  // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID, whose first two bytes are the tag.
  if (tag == 0xFFFE && size >= 26) tag = ReadU16(p + 24);
  if (tag != 1) {
    error = "only PCM sound is supported (format tag " + std::to_string(tag) + ")";
    return false;
  }
  if (fmt.channels != 1 && fmt.channels != 2) {
    error = "only mono and stereo are supported (" + std::to_string(fmt.channels) + " channels)";
    return false;
  }
  if (fmt.bits != 8 && fmt.bits != 16) {
    error = "only 8-bit and 16-bit samples are supported (" + std::to_string(fmt.bits) + " bits)";
    return false;
  }
  if (fmt.sampleRate < 1000 || fmt.sampleRate > 192000) {
    error = "unsupported sample rate " + std::to_string(fmt.sampleRate);
    return false;
  }
  if (fmt.blockAlign != fmt.channels * fmt.bits / 8) {
    error = "the block alignment does not match the channels and sample size";
    return false;
  }
  return true;
}

float Sample(const uint8_t* p, int bits) {
  if (bits == 8) return (static_cast<int>(p[0]) - 128) / 128.0f;
  return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
}

// Decodes PCM frames to stereo at the source rate.
std::vector<float> DecodeStereo(const uint8_t* data, size_t frames, const WavFormat& fmt) {
  std::vector<float> out(frames * 2);
  const int bytes = fmt.bits / 8;
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* frame = data + i * fmt.blockAlign;
    float l = Sample(frame, fmt.bits);
    float r = fmt.channels == 2 ? Sample(frame + bytes, fmt.bits) : l;
    out[2 * i] = l;
    out[2 * i + 1] = r;
  }
  return out;
}

// Linear interpolation to the output rate: plenty for effects and voice, and free of dependencies.
std::vector<float> Resample(const std::vector<float>& in, int fromRate) {
  if (fromRate == AudioClip::kSampleRate) return in;
  const size_t inFrames = in.size() / 2;
  const size_t outFrames =
      static_cast<size_t>(std::llround(static_cast<double>(inFrames) * AudioClip::kSampleRate / fromRate));
  std::vector<float> out(outFrames * 2);
  const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  for (size_t i = 0; i < outFrames; ++i) {
    double src = i * step;
    size_t a = static_cast<size_t>(src);
    if (a >= inFrames) a = inFrames - 1;
    size_t b = a + 1 < inFrames ? a + 1 : a;
    float t = static_cast<float>(src - static_cast<double>(a));
    for (int c = 0; c < 2; ++c) out[2 * i + c] = in[2 * a + c] + (in[2 * b + c] - in[2 * a + c]) * t;
  }
  return out;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoFrames)
    : name_(std::move(name)), data_(std::move(stereoFrames)), frames_(data_.size() / 2) {}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error) {
  const uint8_t* p = bytes.data();
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  WavFormat fmt;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = p + pos;
    const size_t chunkSize = ReadU32(chunk + 4);
    const size_t available = size - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize > available) {
        error = "the fmt chunk is cut short";
        return nullptr;
      }
      if (!ParseFormat(chunk + 8, static_cast<uint32_t>(chunkSize), fmt, error)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the data chunk comes before the fmt chunk";
        return nullptr;
      }
      // Streaming writers leave the size open (0xFFFFFFFF); a cut file keeps whatever whole frames it has.
      const size_t dataBytes = chunkSize < available ? chunkSize : available;
      const size_t frames = dataBytes / fmt.blockAlign;
      auto stereo = Resample(DecodeStereo(chunk + 8, frames, fmt), fmt.sampleRate);
      return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
    }
    pos += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to an even size
  }
  error = haveFormat ? "no data chunk" : "no fmt chunk";
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  auto clip = FromWav(name, bytes, error);
  if (!clip) error = path + ": " + error;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
  const size_t frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(frames * 2, 0.0f));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, double seconds, float hz, float amplitude) {
  const size_t frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
  std::vector<float> data(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    float v =
        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate));
    data[2 * i] = v;
    data[2 * i + 1] = v;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

}  // namespace engine
