/*
 * Runs the mix for each frame: PostLateUpdate passes unscaled time to Advance, which turns it into
 * whole output frames, has the registered sources add themselves to one buffer, then clamps it and
 * submits it to the backend. SetBackend puts a silent backend in place of null, so the other
 * methods use backend_ without checking. Clips and mixers are looked up by name in caches first,
 * then through FileOf, whose folder override is shared by all AudioSystem objects.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::string& SoundsDirectoryStorage() {
  static std::string directory;  // empty: <content>/sounds
  return directory;
}

// The file of a sound or mixer by name, refusing names that would lead out of the sounds folder.
std::string FileOf(std::string_view name, std::string_view extension, std::string& error) {
  const std::string& overridden = SoundsDirectoryStorage();
  if (overridden.empty()) {
    auto file = content::ResolveContentName(name, "sounds", extension, error);
    return file ? file->string() : std::string();
  }
  // Any ".." is refused, even inside a word such as "a..b", while a subfolder name such as
  // "ui/click" passes.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    error = "sound name \"" + std::string(name) + "\" refused";
    return {};
  }
  return overridden + "/" + std::string(name) + std::string(extension);
}
}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetSoundsDirectory(std::string directory) { SoundsDirectoryStorage() = std::move(directory); }
std::string AudioSystem::soundsDirectory() {
  const std::string& overridden = SoundsDirectoryStorage();
  return overridden.empty() ? (content::ContentDir() / "sounds").string() : overridden;
}

bool AudioSystem::UseDeviceBackend() {
  auto device = OpenSdlAudioBackend();
  if (!device) return false;
  SetBackend(std::move(device));
  return true;
}

void AudioSystem::UseSilentBackend() { SetBackend(std::make_unique<SilentAudioBackend>()); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
  // The new backend has not seen earlier pause calls, so one swapped in while the application is
  // in the background must be suspended here.
  backend_->SetSuspended(applicationPaused_);
  Log::Info("Audio: {} backend", backend_->name());
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
  std::string key(name);
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  std::string error;
  std::string file = FileOf(key, ".wav", error);
  // The error_code overload keeps a failed lookup from throwing. When neither file is found,
  // `file` stays the .wav path and goes on to LoadFile.
  if (std::error_code ec; !file.empty() && !std::filesystem::exists(file, ec)) {
    // Music and long clips may be Ogg Vorbis instead.
    std::string oggError;
    const std::string ogg = FileOf(key, ".ogg", oggError);
    if (!ogg.empty() && std::filesystem::exists(ogg, ec)) file = ogg;
  }
  auto clip = file.empty() ? nullptr : AudioClip::LoadFile(file, error);
  if (!clip) Log::Error("Audio: sound \"{}\" not loaded: {}", key, error);
  clips_[key] = clip;  // a failure is remembered too, so it is reported once
  return clip;
}

void AudioSystem::AddClip(std::shared_ptr<AudioClip> clip) {
  // Replaces whatever the name held, including a remembered failure, so later LoadClip calls
  // return this clip.
  if (clip) clips_[clip->name()] = std::move(clip);
}

std::shared_ptr<AudioMixer> AudioSystem::LoadMixer(std::string_view name) {
  std::string key(name);
  if (auto it = mixers_.find(key); it != mixers_.end()) return it->second;
  std::string error;
  const std::string path = FileOf(key, ".mixer.json", error);
  std::shared_ptr<AudioMixer> mixer;
  if (!path.empty() && std::filesystem::exists(path)) {
    mixer = AudioMixer::Shared(path, error);
    if (!mixer) Log::Error("Audio: mixer not loaded: {}", error);
  }
  // A file that exists but does not load ends here too, and the cached default means it is not
  // tried again.
  if (!mixer) mixer = AudioMixer::CreateDefault(key);
  mixers_[key] = mixer;
  return mixer;
}

void AudioSystem::Register(AudioSource& source) {
  // A source listed twice would be mixed twice and advance at double speed.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::PostLateUpdate() { Advance(world_.time().unscaledDeltaTime()); }

void AudioSystem::OnApplicationPause(bool paused) {
  applicationPaused_ = paused;
  backend_->SetSuspended(paused);
}

void AudioSystem::Advance(double seconds) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (applicationPaused_ || !(seconds > 0)) return;
  owedFrames_ += seconds * AudioClip::kSampleRate;
  const size_t frames = static_cast<size_t>(owedFrames_ + 1e-7);  // 1/60 s frames add up to whole seconds
  // With 800.6 frames owed, 800 are rendered and 0.6 is carried. When the small allowance above
  // rounds up, the difference dips below zero and is held at 0.
  owedFrames_ = std::max(0.0, owedFrames_ - static_cast<double>(frames));
  if (frames == 0) return;
  const bool listen = backend_->wantsSamples();
  // Sources add to the buffer, so it has to start at zero for each block.
  if (listen) mix_.assign(frames * AudioClip::kChannels, 0.0f);
  float* out = listen ? mix_.data() : nullptr;
  // A source may stop or be removed by nothing but itself here, so the list is stable while rendering.
  for (AudioSource* s : sources_) s->Render(out, frames, s->EffectiveGain() * volume_, listenerPaused_);
  if (!listen) return;
  // Clamped only after all sources are summed: 0.7 and 0.6 make 1.3, which becomes 1.
  for (float& v : mix_) v = std::clamp(v, -1.0f, 1.0f);
  backend_->Submit(mix_.data(), frames);
}

}  // namespace engine
