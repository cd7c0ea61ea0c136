#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved float stereo at the engine's one output rate, whatever the rate and
// channel count of the file it came from. Converting once when loading keeps mixing a plain sum.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;

  AudioClip(std::string name, std::vector<float> stereoFrames);

  // Decodes a RIFF WAVE file (through SDL: PCM of 8 to 32 bits, float, ADPCM; any channel count and rate) or an
  // Ogg Vorbis stream (through stb_vorbis: music and long clips). Returns null and fills `error` with what was
  // wrong when the bytes are not such a sound.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error);
  static std::shared_ptr<AudioClip> FromOgg(std::string name, std::span<const uint8_t> bytes, std::string& error);
  // Either, by the bytes ("OggS" or "RIFF").
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const uint8_t> bytes, std::string& error);
  // A file of either kind; errors name the path.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string& error);
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);
  // A clip of silence (tests, and the placeholder for a missing sound).
  static std::shared_ptr<AudioClip> Silence(std::string name, double seconds);
  // A sine tone at `hz` with the given amplitude.
  static std::shared_ptr<AudioClip> Tone(std::string name, double seconds, float hz, float amplitude = 0.5f);

  const std::string& name() const { return name_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / kSampleRate); }
  double lengthExact() const { return static_cast<double>(frames_) / kSampleRate; }
  size_t frames() const { return frames_; }
  int samples() const { return static_cast<int>(frames_); }
  // Frame `i` as (left, right).
  float left(size_t i) const { return data_[2 * i]; }
  float right(size_t i) const { return data_[2 * i + 1]; }
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  std::vector<float> data_;
  size_t frames_;
};

}  // namespace engine
