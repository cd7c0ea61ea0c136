/*
 * Feeds WAV and Ogg Vorbis data to AudioClip, built in memory or read from a fixture, and checks
 * the decoded stereo samples and their length at the output rate. Parameterised cases cover bit
 * depths, channel counts and rates; further tests cover resampling, extra or truncated chunks,
 * down-mixing and refusal with a reason in error. The last test switches the global content
 * directory to look a sound up by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "tests/engine/audio/WavBytes.h"

using engine::AudioClip;
using sneak::test::MakeWav;

namespace {

struct WavCase {
  const char* label;
  int channels;
  int rate;
  int bits;
  std::vector<int> samples;  // interleaved, in the file's range
  float firstLeft;
  float firstRight;
  size_t sourceFrames;
};

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodesToStereoAtTheOutputRateWithTheRightLength) {
  const WavCase& c = GetParam();
  std::string error;
  auto clip = AudioClip::FromWav("x", MakeWav(c.channels, c.rate, c.bits, c.samples), error);
  ASSERT_TRUE(clip) << error;
  // Multiplies before dividing to stay exact in integers: 1103 frames at 11025 Hz become 1103 *
  // 44100 / 11025 = 4412.
  const size_t expectedFrames = c.sourceFrames * AudioClip::kSampleRate / c.rate;
  EXPECT_EQ(clip->frames(), expectedFrames);
  EXPECT_NEAR(clip->length(), static_cast<double>(c.sourceFrames) / c.rate, 1e-6);
  EXPECT_NEAR(clip->left(0), c.firstLeft, 1e-3);
  EXPECT_NEAR(clip->right(0), c.firstRight, 1e-3);
}

// Repeats one interleaved frame, so the result holds times * channels samples.
std::vector<int> Repeat(std::vector<int> frame, size_t times) {
  std::vector<int> out;
  for (size_t i = 0; i < times; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

// 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5 and 255 gives
// 127/128. 16-bit samples are divided by 32768, so -16384 gives -0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavFormats,
    ::testing::Values(WavCase{"mono8", 1, 22050, 8, Repeat({192}, 2205), 0.5f, 0.5f, 2205},
                      WavCase{"stereo8", 2, 44100, 8, Repeat({0, 255}, 441), -1.0f, 127.0f / 128, 441},
                      WavCase{"mono16", 1, 44100, 16, Repeat({-16384}, 4410), -0.5f, -0.5f, 4410},
                      WavCase{"stereo16", 2, 22050, 16, Repeat({32767, -32768}, 22050), 32767.0f / 32768, -1.0f, 22050},
                      WavCase{"odd rate", 1, 11025, 16, Repeat({8192}, 1103), 0.25f, 0.25f, 1103}),
    [](const auto& info) {
      std::string n = info.param.label;
      for (char& ch : n) {
        // GoogleTest does not allow spaces in test names, so "odd rate" becomes odd_rate.
        if (ch == ' ') ch = '_';
      }
      return n;
    });

TEST(WavParse, ResamplingKeepsTheWaveformBetweenSourceSamples) {
  // A 22050 Hz ramp doubled to 44100 Hz: each new in-between frame is the mean of its neighbours.
  std::string error;
  auto clip = AudioClip::FromWav("ramp", MakeWav(1, 22050, 16, {0, 16384, 32767}), error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->frames(), 6u);
  // Frame 1 lies between the source samples 0 and 0.5, hence 0.25; frame 2 falls on the second
  // source sample.
  EXPECT_NEAR(clip->left(1), 0.25f, 1e-3);
  EXPECT_NEAR(clip->left(2), 0.5f, 1e-3);
}

TEST(WavParse, SkipsUnknownChunksAndKeepsTheFramesOfACutFile) {
  auto bytes = MakeWav(1, 44100, 16, std::vector<int>(100, 1000));
  // A LIST chunk of odd size (padded) between fmt and data.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 follows the 12-byte RIFF header and the 24-byte fmt chunk. The size field says 3 but
  // the body takes 4 bytes, so a reader that ignores the padding would miss the data chunk.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  // The data holds 200 bytes; losing 51 leaves 149, which is 74 two-byte frames and one stray
  // byte.
  bytes.resize(bytes.size() - 51);  // cut in the middle of a frame: 74 whole frames remain
  std::string error;
  auto clip = AudioClip::FromWav("cut", bytes, error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frames(), 74u);
}

TEST(WavParse, RejectsWhatItCannotPlayWithAReason) {
  auto good = MakeWav(1, 44100, 16, {0, 0});
  std::vector<uint8_t> float32 = good;
  float32[20] = 3;  // IEEE float format tag
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  // The fmt body starts at byte 20, so this keeps just its first four bytes.
  std::vector<uint8_t> shortFmt(good.begin(), good.begin() + 24);
  struct Bad {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Bad> cases = {
      {"empty", {}, "not a RIFF WAVE"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE"},
      {"16-bit floats", float32, "floating-point format not supported"},
      {"no data", noData, "data chunk"},
      {"cut fmt", shortFmt, "chunk"},
  };
  for (const Bad& b : cases) {
    // Fresh for each case, so a reason left by an earlier one cannot match.
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav("bad", b.bytes, error)) << b.label;
    EXPECT_NE(error.find(b.reason), std::string::npos) << b.label << ": " << error;
  }
}

TEST(WavParse, AMissingFileNamesThePath) {
  std::string error;
  EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/Doorbell.wav", error));
  EXPECT_NE(error.find("/nonexistent/Doorbell.wav"), std::string::npos);
}

// SDL's reader plays more than plain mono and stereo PCM: four channels mix down to stereo.
TEST(WavParse, MoreChannelsMixDownToStereo) {
  std::string error;
  auto clip = AudioClip::FromWav("quad", MakeWav(4, 44100, 16, Repeat({16384, 16384, 16384, 16384}, 441)), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frames(), 441u);
  // The input is 0.5 on each channel; the loose bound checks that signal reaches both sides
  // without fixing the mixing weights.
  EXPECT_GT(clip->left(10), 0.1f);
  EXPECT_GT(clip->right(10), 0.1f);
}

// tests/engine/audio/fixtures/Tone.ogg: half a second of a 440 Hz sine at half volume, mono, 22050 Hz
// (made with `sox -n -r 22050 -c 1 Tone.ogg synth 0.5 sine 440 vol 0.5`).
const std::filesystem::path kTone = std::filesystem::path(SNEAK_AUDIO_FIXTURES) / "Tone.ogg";

// A file that cannot be opened gives an empty vector, which the size check in the caller catches.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggVorbis, DecodesToStereoAtTheOutputRate) {
  std::string error;
  auto clip = AudioClip::LoadFile(kTone.string(), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "Tone");
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  float peak = 0;
  for (size_t i = 0; i < clip->frames(); ++i) {
    peak = std::max(peak, std::abs(clip->left(i)));
    EXPECT_EQ(clip->left(i), clip->right(i));  // mono on both sides
  }
  EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(OggVorbis, BrokenStreamsAreRefusedWithAReason) {
  std::vector<uint8_t> bytes = ReadBytes(kTone);
  ASSERT_GT(bytes.size(), 200u);
  std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + 40);
  std::string error;
  EXPECT_FALSE(AudioClip::FromBytes("cut", headerOnly, error));
  EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
  // Has the Ogg page marker but no valid page behind it.
  std::vector<uint8_t> garbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(AudioClip::FromBytes("garbage", garbage, error));
  EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
}

// A sound named in a scene is its .wav, or its .ogg when there is no .wav.
TEST(OggVorbis, ASoundAssetIsItsOggWhenThereIsNoWav) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("sneak-ogg-" + std::to_string(::getpid()));
  fs::create_directories(root / "sounds");
  fs::copy_file(kTone, root / "sounds" / "Music.ogg", fs::copy_options::overwrite_existing);
  engine::content::SetContentDir(root);
  std::string error;
  auto clip = engine::content::LoadAsset<AudioClip>("Music", &error);
  // Restored, and the folder removed, before the assertions: a failed ASSERT returns at once and
  // would leave the global directory changed for later tests.
  engine::content::SetContentDir(SNEAK_CONTENT_DIR);
  fs::remove_all(root);
  ASSERT_TRUE(clip) << error;
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
}

}  // namespace
