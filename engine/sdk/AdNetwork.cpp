/*
 * Simulates an ad-mediation SDK inside the game process. Requests do not answer in place: they put
 * a closure with a due time into scheduled_, and BeginFrame runs the due ones, then advances the
 * full-screen overlay, then the banners. Full-screen ads go from a load slot, keyed by format and
 * unit id, into the single overlay_; banners and medium rectangles live in views_, with their
 * private state at the same index of viewStates_. SetSdkKey has to come before InitializeSdk, and
 * its success before loads, shows and banner calls have any effect.
 */
#include "engine/sdk/AdNetwork.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/sdk/Secrets.h"

namespace engine::sdk {

std::string_view AdFormatLabel(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MRec: return "MREC";
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
  }
  return "UNKNOWN";
}

bool IsFullscreen(AdFormat format) {
  return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

// With a 320 x 50 banner on a 1280 x 720 screen, centreX is 480, right is 960 and bottom is 670. A
// banner wider than the screen gets a negative x when centred or right-aligned.
Vec2 PlaceBanner(AdPosition position, Vec2 size, Vec2 screen) {
  const float left = 0, centreX = (screen.x - size.x) * 0.5f, right = screen.x - size.x;
  const float top = 0, centreY = (screen.y - size.y) * 0.5f, bottom = screen.y - size.y;
  switch (position) {
    case AdPosition::TopLeft: return {left, top};
    case AdPosition::TopCenter: return {centreX, top};
    case AdPosition::TopRight: return {right, top};
    case AdPosition::Centered: return {centreX, centreY};
    case AdPosition::CenterLeft: return {left, centreY};
    case AdPosition::CenterRight: return {right, centreY};
    case AdPosition::BottomLeft: return {left, bottom};
    case AdPosition::BottomCenter: return {centreX, bottom};
    case AdPosition::BottomRight: return {right, bottom};
  }
  return {centreX, top};
}

namespace {
template <class... A>
void SdkLog(LogLevel level, fmt::format_string<A...> f, A&&... a) {
  // The whole formatted line is redacted, not the format string, because registered secrets such
  // as unit ids arrive as arguments.
  Log::Write(level, Secrets::Redact(fmt::format(f, std::forward<A>(a)...)));
}
}  // namespace

// Reading settings_ here relies on it being declared before rng_ in the class, since members are
// initialised in declaration order.
AdNetwork::AdNetwork(World& world) : world_(world), rng_(settings_.seed) {}

void AdNetwork::Configure(AdNetworkSettings settings) {
  settings_ = std::move(settings);
  // Reseeding restarts the sequence of fill draws. Answers already scheduled keep their due time
  // but read fill and revenue from the new settings when they run.
  rng_.seed(settings_.seed);
}

// Stores the units and registers them as secrets, but does not touch sdkKey_: InitializeSdk looks
// only at the key given to SetSdkKey.
void AdNetwork::SetUnitSettings(AdUnitSettings units) {
  units_ = std::move(units);
  for (const std::string* s : {&units_.sdkKey, &units_.interstitialId, &units_.rewardedId, &units_.bannerId,
                               &units_.mrecId, &units_.appOpenId}) {
    Secrets::Register(*s);
  }
  for (const std::string& id : units_.testDevices) Secrets::Register(id);
}

void AdNetwork::SetSdkKey(std::string key) {
  // Registered before the move, which leaves key without a dependable value.
  Secrets::Register(key);
  sdkKey_ = std::move(key);
}

void AdNetwork::SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) {
  for (const std::string& id : ids) Secrets::Register(id);
  testDevices_ = std::move(ids);
}

double AdNetwork::Now() const { return world_.clock().Now(); }

void AdNetwork::Schedule(double delay, std::function<void()> call) {
  // A negative delay counts as zero, and even a zero delay waits for a later RunDue. The sequence
  // number keeps calls due at the same moment in the order they were requested.
  scheduled_.push_back({Now() + std::max(0.0, delay), sequence_++, std::move(call)});
}

void AdNetwork::RunDue() {
  const double now = Now();
  // Calls scheduled by the calls we run wait for the next frame, so nothing answers in the frame it was asked.
  std::vector<Scheduled> due;
  // Calls not yet due are kept at the front and the due tail is moved out before anything runs, so
  // a call may add to scheduled_ without disturbing the loop below. At time 2.0, entries due at
  // 1.5 and 2.0 run and one due at 2.5 stays.
  auto split =
      std::stable_partition(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) { return s.due > now; });
  std::move(split, scheduled_.end(), std::back_inserter(due));
  scheduled_.erase(split, scheduled_.end());
  // std::sort is not stable, so equal due times need the sequence number to keep their order.
  std::sort(due.begin(), due.end(), [](const Scheduled& a, const Scheduled& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Scheduled& s : due) s.call();
}

void AdNetwork::BeginFrame() {
  // Due answers come first so that an overlay begun or a view loaded this frame is already seen by
  // the two steps after it.
  RunDue();
  AdvanceOverlay();
  AdvanceViews();
}

bool AdNetwork::Filled(const AdFormatSettings& format) {
  // Certain outcomes return without drawing from rng_, so a format with fill 1 or 0 does not shift
  // the random sequence the others get. With fill 0.25, a draw below 0.25 is a fill.
  if (format.fill >= 1) return true;
  if (format.fill <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(rng_) < format.fill;
}

const AdFormatSettings& AdNetwork::FormatSettings(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return settings_.banner;
    case AdFormat::MRec: return settings_.mrec;
    case AdFormat::Interstitial: return settings_.interstitial;
    case AdFormat::Rewarded: return settings_.rewarded;
    case AdFormat::AppOpen: return settings_.appOpen;
  }
  return settings_.interstitial;
}

AdInfo AdNetwork::Info(AdFormat format, const std::string& id, double revenue, std::string error) const {
  return AdInfo{id, std::string(AdFormatLabel(format)), settings_.networkName, revenue, std::move(error)};
}

bool AdNetwork::Ready(const char* call) const {
  if (!initialized_) SdkLog(LogLevel::Debug, "ads: {} ignored, the SDK is not initialised", call);
  return initialized_;
}

// ---- initialisation ----

void AdNetwork::InitializeSdk() {
  if (initialized_ || initializing_) return;
  initializing_ = true;
  SdkLog(LogLevel::Info, "ads: initialising {} (consent {}, {} test devices)", settings_.networkName, userConsent_,
         testDevices_.size());
  // Decided at the time of the call: a key set while the answer is pending does not turn this
  // failure into a success.
  const bool fails = settings_.failInitialisation || sdkKey_.empty();
  // The queue is a member, so the captured this still exists whenever the call runs.
  Schedule(settings_.initLatency, [this, fails] {
    initializing_ = false;
    if (fails) {
      // A real SDK would retry on the next launch; for this run every ad call stays a no-op.
      SdkLog(LogLevel::Error, "ads: initialisation failed ({})", sdkKey_.empty() ? "no SDK key" : "rejected");
      return;
    }
    initialized_ = true;
    SdkLog(LogLevel::Info, "ads: {} initialised", settings_.networkName);
    OnSdkInitialized.Invoke();
  });
}

// ---- full-screen ads ----

void AdNetwork::LoadAd(AdFormat format, const std::string& id) {
  if (!IsFullscreen(format) || !Ready("load")) return;
  FullscreenSlot& slot = slots_[{format, id}];
  // A repeated load is dropped without any event, so a caller that needs to know about an ad
  // already in the slot has to ask IsAdReady.
  if (slot.loading || slot.ready) return;
  slot.loading = true;
  Schedule(FormatSettings(format).loadLatency, [this, format, id] { CompleteLoad(format, id); });
}

// Answers a load. The slot is updated before the event fires, so a handler of loaded can show the
// ad and a handler of loadFailed can ask for another load straight away.
void AdNetwork::CompleteLoad(AdFormat format, const std::string& id) {
  FullscreenSlot& slot = slots_[{format, id}];
  slot.loading = false;
  if (Filled(FormatSettings(format))) {
    slot.ready = true;
    Events(format).loaded.Invoke(Info(format, id));
  } else {
    SdkLog(LogLevel::Debug, "ads: no fill for {} {}", AdFormatLabel(format), id);
    Events(format).loadFailed.Invoke(Info(format, id, 0, "No fill"));
  }
}

bool AdNetwork::IsAdReady(AdFormat format, const std::string& id) const {
  if (!initialized_) return false;
  // Uses find rather than indexing, so asking about an unknown unit does not create a slot for it.
  auto it = slots_.find({format, id});
  return it != slots_.end() && it->second.ready;
}

void AdNetwork::ShowAd(AdFormat format, const std::string& id) {
  if (!IsFullscreen(format) || !Ready("show")) return;
  auto it = slots_.find({format, id});
  const bool ready = it != slots_.end() && it->second.ready;
  // overlay_ is filled by ShowAd itself, so a second show in the same frame is refused although
  // the first ad has not reported displayed yet. An ad refused for this reason stays ready and can
  // be shown later.
  if (!ready || overlay_) {
    const std::string why = ready ? "Another ad is showing" : "Ad not ready";
    Schedule(0, [this, format, id, why] { Events(format).displayFailed.Invoke(Info(format, id, 0, why)); });
    return;
  }
  it->second.ready = false;  // the ad is spent; the caller loads the next one
  overlay_ = FullscreenAd{format, id, 0, 0, false, false};
  switch (format) {
    case AdFormat::Rewarded: overlay_->duration = settings_.rewardedSeconds; break;
    case AdFormat::AppOpen: overlay_->duration = settings_.appOpenSeconds; break;
    default: overlay_->duration = settings_.interstitialSeconds; break;
  }
  // A show requested from an event handler during RunDue reaches AdvanceOverlay in the same frame,
  // before BeginOverlay has run, so the start time must already be valid.
  overlayStart_ = Now();
  closeRequested_ = false;
  Schedule(0, [this, format, id] { BeginOverlay(format, id); });
}

// Restarts the ad's clock at the frame where it is reported displayed. Revenue is paid here, at
// the start, whether or not the player watches to the end.
void AdNetwork::BeginOverlay(AdFormat format, const std::string& id) {
  overlayStart_ = Now();
  Events(format).displayed.Invoke(Info(format, id));
  Events(format).revenuePaid.Invoke(Info(format, id, FormatSettings(format).revenue));
  if (settings_.pauseApplicationWhileShowing && !pausedApplication_) {
    // Remembers that the pause came from this ad, so EndOverlay undoes it even if the setting has
    // changed meanwhile, and leaves alone a pause it did not cause.
    pausedApplication_ = true;
    world_.SetApplicationPaused(true);
  }
}

bool AdNetwork::CloseOverlay() {
  if (!overlay_ || !overlay_->closable) return false;
  // Only records the wish; AdvanceOverlay ends the ad, so hidden fires from BeginFrame and not
  // inside the player's click.
  closeRequested_ = true;
  return true;
}

void AdNetwork::AdvanceOverlay() {
  if (!overlay_) return;
  FullscreenAd& ad = *overlay_;
  ad.elapsed = Now() - overlayStart_;
  const bool atEnd = ad.elapsed >= ad.duration;
  // With the default 3 second interstitial and 1.5 second close delay, closing is allowed from 1.5
  // seconds. Reaching the end also allows it, which covers a close delay longer than the ad.
  ad.closable = ad.format != AdFormat::Interstitial || atEnd || ad.elapsed >= settings_.interstitialCloseAfter;
  // A close requested before this frame beats the reward: for a 5 second ad closed at 4.9, the
  // next frame may reach 5.0 and still pays nothing. rewardEarned keeps the event from repeating
  // while the end card stays up.
  if (atEnd && ad.format == AdFormat::Rewarded && !ad.rewardEarned && !closeRequested_) {
    ad.rewardEarned = true;
    Events(AdFormat::Rewarded).receivedReward.Invoke(Info(ad.format, ad.adUnitId));
  }
  // With the defaults a rewarded ad closes itself at 5 seconds when headless, and at 5 + 10 = 15
  // seconds in a window.
  const bool timedOut = atEnd && (settings_.headless || ad.elapsed >= ad.duration + settings_.endCardSeconds);
  if (closeRequested_ || timedOut) EndOverlay();
}

void AdNetwork::EndOverlay() {
  // Format and id are copied because the reset destroys them. The overlay is cleared before hidden
  // fires, so a handler can show the next ad at once; that ad pauses the application again in its
  // own BeginOverlay, after the resume below.
  const AdFormat format = overlay_->format;
  const std::string id = overlay_->adUnitId;
  overlay_.reset();
  closeRequested_ = false;
  Events(format).hidden.Invoke(Info(format, id));
  if (pausedApplication_) {
    pausedApplication_ = false;
    world_.SetApplicationPaused(false);
  }
}

// ---- banners and medium rectangles ----

int AdNetwork::FindView(AdFormat format, const std::string& id) const {
  // The index found is valid for both views_ and viewStates_. Views are replaced but not removed,
  // so it stays valid across later calls.
  for (size_t i = 0; i < views_.size(); ++i) {
    if (views_[i].format == format && views_[i].adUnitId == id) return static_cast<int>(i);
  }
  return -1;
}

const BannerView* AdNetwork::FindBanner(AdFormat format, const std::string& id) const {
  const int i = FindView(format, id);
  // Points into views_, so creating a view for a new unit may invalidate it; look it up again
  // rather than keep it.
  return i < 0 ? nullptr : &views_[i];
}

void AdNetwork::CreateView(AdFormat format, const std::string& id, AdPosition position) {
  if (!Ready("create banner")) return;
  int i = FindView(format, id);
  if (i < 0) {
    views_.emplace_back();
    viewStates_.emplace_back();
    i = static_cast<int>(views_.size()) - 1;
  }
  BannerView& view = views_[i];
  // A replaced view starts hidden, unloaded and without extra parameters, so parameters and
  // visibility have to be set after each create.
  view = BannerView{format, id, position, false, false, format == AdFormat::MRec ? Vec2{300, 250} : Vec2{320, 50}, {}};
  // The new generation number makes a load still pending for the replaced view come to nothing.
  viewStates_[i] = ViewState{nextGeneration_++, 0, false};
  LoadView(i);
}

// Schedules a load for a view, both for its first ad and for refreshes. The closure carries
// format, id and generation, and looks the view up again when the answer is due. An unfilled
// refresh leaves loaded and impressed as they were, so the old ad stays up without a second
// impression.
void AdNetwork::LoadView(size_t index) {
  const AdFormat format = views_[index].format;
  const std::string id = views_[index].adUnitId;
  const uint64_t generation = viewStates_[index].generation;
  Schedule(FormatSettings(format).loadLatency, [this, format, id, generation] {
    const int i = FindView(format, id);
    if (i < 0 || viewStates_[i].generation != generation) return;  // replaced meanwhile
    if (Filled(FormatSettings(format))) {
      views_[i].loaded = true;
      viewStates_[i].impressed = false;
      Events(format).loaded.Invoke(Info(format, id));
    } else {
      Events(format).loadFailed.Invoke(Info(format, id, 0, "No fill"));
    }
    viewStates_[i].nextRefresh = Now() + settings_.bannerRefreshSeconds;
  });
}

void AdNetwork::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
  if (!Ready("banner parameter")) return;
  const int i = FindView(AdFormat::Banner, id);
  if (i >= 0) views_[i].extraParameters[key] = value;
}

void AdNetwork::SetViewVisible(AdFormat format, const std::string& id, bool visible) {
  if (!Ready(visible ? "show banner" : "hide banner")) return;
  const int i = FindView(format, id);
  if (i >= 0) views_[i].visible = visible;
}

void AdNetwork::Impression(size_t i) {
  // Marked before the events, so each filled load is counted once.
  viewStates_[i].impressed = true;
  const BannerView& view = views_[i];
  Events(view.format).displayed.Invoke(Info(view.format, view.adUnitId));
  Events(view.format).revenuePaid.Invoke(Info(view.format, view.adUnitId, FormatSettings(view.format).revenue));
}

void AdNetwork::AdvanceViews() {
  const double now = Now();
  // A hidden view neither counts an impression nor refreshes; both wait until it is visible again.
  for (size_t i = 0; i < views_.size(); ++i) {
    if (!views_[i].visible) continue;
    if (views_[i].loaded && !viewStates_[i].impressed) Impression(i);
    // A visible banner refreshes: a new load (kept on screen meanwhile) and, when filled, a new impression.
    if (settings_.bannerRefreshSeconds > 0 && now >= viewStates_[i].nextRefresh && views_[i].loaded) {
      // Moves the deadline past the expected answer so the following frames do not start further
      // loads. With a 30 second refresh and 0.3 second latency, a refresh at 40 sets 70.3, and the
      // answer then sets the deadline anew.
      viewStates_[i].nextRefresh = now + settings_.bannerRefreshSeconds + FormatSettings(views_[i].format).loadLatency;
      LoadView(i);
    }
  }
}

}  // namespace engine::sdk
