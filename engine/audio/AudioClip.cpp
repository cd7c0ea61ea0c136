/*
 * Turns sound files, or generated samples, into clips of interleaved float stereo at 44100 Hz.
 * LoadFile checks and reads the file, FromBytes picks a decoder by the leading bytes, and both
 * decoders pass their samples through ToOutputFormat, which converts the format and channels
 * before Resample changes the rate. Failures come back as null with a message in error, to which
 * LoadFile adds the path.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

namespace engine {

namespace audio_decoders {
bool DecodeVorbis(const uint8_t* data, size_t size, int& channels, int& rate, std::vector<int16_t>& samples,
                  std::string& error);
}

namespace {

// Linear interpolation to the output rate: plenty for effects and voice.
std::vector<float> Resample(const std::vector<float>& in, int fromRate) {
  // The empty case must leave here, because inFrames - 1 below would wrap around for zero frames.
  if (fromRate == AudioClip::kSampleRate || in.empty()) return in;
  const size_t inFrames = in.size() / 2;
  // For example, 1000 frames at 22050 Hz become 2000 with a step of 0.5; output frame 3 reads
  // position 1.5, halfway between input frames 1 and 2. The count is rounded, so a single frame at
  // 96000 Hz gives none.
  const size_t outFrames =
      static_cast<size_t>(std::llround(static_cast<double>(inFrames) * AudioClip::kSampleRate / fromRate));
  std::vector<float> out(outFrames * 2);
  const double step = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  for (size_t i = 0; i < outFrames; ++i) {
    double src = static_cast<double>(i) * step;
    size_t a = static_cast<size_t>(src);
    if (a >= inFrames) a = inFrames - 1;
    // The last input frame has no successor, so it is blended with itself and its value is held to
    // the end.
    size_t b = a + 1 < inFrames ? a + 1 : a;
    float t = static_cast<float>(src - static_cast<double>(a));
    for (size_t c = 0; c < 2; ++c) out[2 * i + c] = in[2 * a + c] + (in[2 * b + c] - in[2 * a + c]) * t;
  }
  return out;
}

// Any sample format and channel count SDL knows to float stereo (SDL's converter, at the source rate), then to
// the output rate.
bool ToOutputFormat(SDL_AudioFormat format, int channels, int rate, const uint8_t* data, size_t bytes,
                    std::vector<float>& out, std::string& error) {
  // A sound without samples is a valid clip of zero frames, not an error.
  if (bytes == 0) {
    out.clear();
    return true;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, AudioClip::kChannels, rate) <
      0) {
    error = std::string("the sound cannot be converted: ") + SDL_GetError();
    return false;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, not just the
  // input. Mono 16-bit, for example, grows from 2 bytes a frame to 8.
  std::vector<uint8_t> buffer(bytes * static_cast<size_t>(cvt.len_mult) + 16);
  std::memcpy(buffer.data(), data, bytes);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = std::string("the sound cannot be converted: ") + SDL_GetError();
    return false;
  }
  // When the input is already float stereo no conversion runs, and the byte count is that of the
  // input rather than len_cvt.
  const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  // Dividing and multiplying by 2 drops an unpaired last float: 28 bytes are 7 floats, of which 6
  // are kept as 3 frames.
  std::vector<float> stereo(converted / sizeof(float) / 2 * 2);
  std::memcpy(stereo.data(), buffer.data(), stereo.size() * sizeof(float));
  out = Resample(stereo, rate);
  return true;
}

// The folder goes first, so a dot in a folder name does no harm; then only the last extension is
// cut: "sounds/Door.bell.wav" gives "Door.bell".
std::string NameOf(const std::string& path) {
  std::string name = path;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
  return name;
}

}  // namespace

// frames_ is computed from data_, not from the moved-from parameter, so data_ must stay declared
// before frames_ in the class.
AudioClip::AudioClip(std::string name, std::vector<float> stereoFrames)
    : name_(std::move(name)), data_(std::move(stereoFrames)), frames_(data_.size() / 2) {}

// SDL's WAVE reader: PCM of 8 to 32 bits, float, the ADPCM kinds, any channel count; a cut file keeps its whole
// frames.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  // The hints are read while the file is loaded, so they must be set first. Default priority lets
  // a value set at a higher priority stand.
  SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "dropframe", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "maximum", SDL_HINT_DEFAULT);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw on success and failure alike. rw only points into bytes, which must
  // stay alive until this call returns.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = std::string("the WAVE file cannot be read: ") + SDL_GetError();
    return nullptr;
  }
  std::vector<float> stereo;
  const bool ok = ToOutputFormat(spec.format, spec.channels, spec.freq, buffer, length, stereo, error);
  // SDL owns this allocation; freeing it before ok is tested covers both outcomes.
  SDL_FreeWAV(buffer);
  if (!ok) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::string name, std::span<const uint8_t> bytes, std::string& error) {
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;
  if (!audio_decoders::DecodeVorbis(bytes.data(), bytes.size(), channels, rate, samples, error)) return nullptr;
  std::vector<float> stereo;
  if (!ToOutputFormat(AUDIO_S16SYS, channels, rate, reinterpret_cast<const uint8_t*>(samples.data()),
                      samples.size() * sizeof(int16_t), stereo, error)) {
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(stereo));
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const uint8_t> bytes, std::string& error) {
  // Everything without the Ogg mark goes to FromWav, whose header check rejects unknown data.
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return FromOgg(std::move(name), bytes, error);
  return FromWav(std::move(name), bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "cannot open " + path + (std::filesystem::exists(path, ec) ? " (not a regular file)" : "");
    return nullptr;
  }
  // A file of exactly 64 MiB passes. If the size cannot be read, file_size returns the largest
  // uintmax_t, so that file is refused here too.
  if (std::filesystem::file_size(path, ec) > (uintmax_t{64} << 20)) {
    error = path + ": larger than 64 MiB";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = FromBytes(NameOf(path), bytes, error);
  if (!clip) error = path + ": " + error;
  return clip;
}

// Despite the name, this accepts Ogg Vorbis as well, since the bytes decide.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
  return LoadFile(path, error);
}

// seconds must not be negative, as the count is unsigned. Half a second is 22050 frames, or 44100
// floats.
std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, double seconds) {
  const size_t frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
  return std::make_shared<AudioClip>(std::move(name), std::vector<float>(frames * 2, 0.0f));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, double seconds, float hz, float amplitude) {
  const size_t frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
  std::vector<float> data(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    // The phase comes from the frame index instead of a running sum, so rounding errors do not
    // build up. At 441 Hz one period is 100 frames.
    float v =
        amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate));
    data[2 * i] = v;
    data[2 * i + 1] = v;
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

}  // namespace engine
