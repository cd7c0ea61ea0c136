#include "engine/platform/Playthrough.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/AdViews.h"
#include "engine/platform/HudShortcuts.h"
#include "engine/render/Camera.h"
#include "engine/render/Label.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine::platform {

using nlohmann::json;

namespace {

constexpr int kTouchId = 5;  // the runner's finger, apart from the mouse's touch 0
constexpr double kDefaultTimeout = 10;

enum class ArgType { Number, String, Point, Key };
struct ArgSpec {
  const char* name;
  ArgType type;
  bool required;
};
struct ActionSpec {
  const char* action;
  std::vector<ArgSpec> args;
};

const std::vector<ActionSpec>& Actions() {
  static const std::vector<ActionSpec> actions = {
      {"wait", {{"seconds", ArgType::Number, true}}},
      {"waitForText", {{"text", ArgType::String, true}, {"timeout", ArgType::Number, false}}},
      {"waitForObject", {{"object", ArgType::String, true}, {"timeout", ArgType::Number, false}}},
      {"assertText", {{"text", ArgType::String, true}}},
      {"assertNoText", {{"text", ArgType::String, true}}},
      {"assertShown", {{"object", ArgType::String, true}}},
      {"assertHidden", {{"object", ArgType::String, true}}},
      {"tap", {{"control", ArgType::String, true}}},
      {"press", {{"key", ArgType::Key, true}}},
      {"hold", {{"key", ArgType::Key, true}, {"seconds", ArgType::Number, true}}},
      {"type", {{"text", ArgType::String, true}}},
      {"tapObject", {{"object", ArgType::String, true}}},
      {"read", {{"text", ArgType::String, true}, {"as", ArgType::String, true}}},
      {"walkTo",
       {{"point", ArgType::Point, true},
        {"tolerance", ArgType::Number, false},
        {"timeout", ArgType::Number, false},
        {"player", ArgType::String, false}}},
      {"lookAt", {{"object", ArgType::String, true}, {"timeout", ArgType::Number, false}}},
      {"screenshot", {{"file", ArgType::String, true}}},
  };
  return actions;
}

const ActionSpec* FindAction(const std::string& name) {
  for (const ActionSpec& a : Actions()) {
    if (name == a.action) return &a;
  }
  return nullptr;
}

bool CheckArg(const json& value, ArgType type) {
  switch (type) {
    case ArgType::Number: return value.is_number() && value.get<double>() >= 0;
    case ArgType::String: return value.is_string();
    case ArgType::Key: return value.is_string() && KeyFromName(value.get<std::string>()).has_value();
    case ArgType::Point:
      return value.is_array() && value.size() == 3 &&
             std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
  }
  return false;
}

const char* Expected(ArgType type) {
  switch (type) {
    case ArgType::Number: return "a number of at least 0";
    case ArgType::String: return "a string";
    case ArgType::Key: return "a key name such as \"e\", \"w\", \"space\" or \"escape\"";
    case ArgType::Point: return "a point [x, y, z]";
  }
  return "";
}

std::string Joined(const std::vector<std::string>& texts) {
  if (texts.empty()) return "(no text)";
  std::string out;
  for (const std::string& t : texts) {
    if (!out.empty()) out += " | ";
    out += "\"" + t + "\"";
  }
  return out;
}

bool Contains(const std::vector<std::string>& texts, const std::string& wanted) {
  for (const std::string& t : texts) {
    if (t.find(wanted) != std::string::npos) return true;
  }
  return false;
}

Vec2 ScreenSize(World& world) { return ui::Screen::Of(world).size(); }

// Where the named object is drawn through the camera being drawn; false when it is not in view.
bool FindShownObject(World& world, const std::string& name, Vec2* point) {
  SceneObject* object = world.Find(name);
  Camera* cam = Camera::Rendering(world);
  const Vec2 screen = ScreenSize(world);
  if (!object || !object->activeInHierarchy() || !cam || !cam->IsVisible(object->transform().position(), screen)) {
    return false;
  }
  const Vec3 p = cam->WorldToScreenPoint(object->transform().position(), screen);
  *point = {p.x, p.y};
  return true;
}

bool OnScreen(const ui::Rect& r, Vec2 screen) {
  return r.x < screen.x && r.y < screen.y && r.x + r.width > 0 && r.y + r.height > 0;
}

}  // namespace

std::string PlaythroughStep::Describe() const {
  std::string detail;
  for (const char* key : {"control", "object", "text", "key", "file"}) {
    if (args.contains(key) && args[key].is_string()) detail = args[key].get<std::string>();
  }
  if (action == "walkTo" && args.contains("point")) detail = args["point"].dump();
  if (action == "wait" || (action == "hold" && detail.empty())) detail = args.value("seconds", json(0)).dump() + " s";
  return "step " + std::to_string(index) + " (" + action + (detail.empty() ? "" : " " + detail) + ")";
}

std::optional<Playthrough> Playthrough::Parse(const json& j, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<Playthrough> {
    if (error) *error = message;
    return std::nullopt;
  };
  if (!j.is_object()) return fail("expected an object with \"steps\"");
  Playthrough p;
  p.name = j.value("name", std::string("playthrough"));
  if (j.contains("scene")) {
    if (!j["scene"].is_string()) return fail("\"scene\": expected a scene name");
    p.scene = j["scene"].get<std::string>();
  }
  if (!j.contains("steps") || !j["steps"].is_array()) return fail("\"steps\": expected a list of steps");
  size_t index = 0;
  for (const json& s : j["steps"]) {
    ++index;
    const std::string where = "steps[" + std::to_string(index - 1) + "]";
    if (!s.is_object() || !s.contains("do") || !s["do"].is_string()) {
      return fail(where + ": expected an object with \"do\": the action");
    }
    const std::string action = s["do"].get<std::string>();
    const ActionSpec* spec = FindAction(action);
    if (!spec) return fail(where + ".do: unknown action \"" + action + "\"");
    for (const ArgSpec& a : spec->args) {
      if (!s.contains(a.name)) {
        if (a.required) return fail(where + ": " + action + " needs \"" + a.name + "\", " + Expected(a.type));
        continue;
      }
      if (!CheckArg(s[a.name], a.type)) return fail(where + "." + a.name + ": expected " + Expected(a.type));
    }
    p.steps.push_back({action, s, index});
  }
  return p;
}

// Read as every file the game reads: a directory, a device or a pipe is refused, as are a NUL byte and nesting
// deeper than a file may be (the steps are written out again in messages, which recurses).
std::optional<Playthrough> Playthrough::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Playthrough> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::string text, why;
  if (!content::ReadTextFile(path, text, why)) return fail(why);
  if (std::string problem = content::JsonTextProblem(text); !problem.empty()) return fail(problem);
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  auto p = Parse(j, &why);
  if (!p) return fail(why);
  return p;
}

std::vector<std::string> VisibleTexts(World& world) {
  std::vector<std::string> out;
  const Vec2 screen = ScreenSize(world);
  if (Camera* cam = Camera::Rendering(world)) {
    for (Label* label : world.FindObjectsOfType<Label>()) {
      if (label->IsShown() && cam->IsVisible(label->transform().position(), screen)) out.push_back(label->text());
    }
  }
  for (ui::Canvas* canvas : ui::CanvasesInDrawOrder(world)) {
    for (const ui::UiElement& e : canvas->elements()) {
      auto* text = dynamic_cast<ui::Text*>(e.graphic);
      if (!text || e.alpha * text->color.a <= 0.01f || !OnScreen(e.rect, screen)) continue;
      std::string plain = text->PlainText();
      if (!plain.empty()) out.push_back(std::move(plain));
    }
  }
  return out;
}

bool IsObjectShown(World& world, const std::string& name) {
  SceneObject* object = world.Find(name);
  if (!object || !object->activeInHierarchy()) return false;
  const Vec2 screen = ScreenSize(world);
  if (object->GetComponent<ui::RectTransform>()) {
    for (ui::Canvas* canvas : ui::CanvasesInDrawOrder(world)) {
      for (const ui::UiElement& e : canvas->elements()) {
        if (e.alpha > 0.01f && e.object->transform().IsChildOf(object->transform()) && OnScreen(e.rect, screen))
          return true;
      }
    }
    return false;
  }
  const std::vector<MeshFilter*> meshes = object->GetComponentsInChildren<MeshFilter>();
  if (meshes.empty()) return true;  // nothing to draw: being there is all a player can tell
  Camera* cam = Camera::Rendering(world);
  if (!cam) return false;
  for (MeshFilter* m : meshes) {
    if (m->visible && m->isActiveAndEnabled() && cam->IsVisible(m->transform().position(), screen)) return true;
  }
  return false;
}

// The state of the step being played.
struct PlaythroughRunner::Active {
  double start = 0;  // unscaled time when the step began
  int frames = 0;    // frames played in this step
  bool released = false;
  Vec2 point{0, 0};
  std::vector<Vec3> path;
  double lastPlan = -1;
  float lookSign = 1;
  float lastLookError = -1;
  int worseFrames = 0;
};

PlaythroughRunner::PlaythroughRunner(World& world, Playthrough script, ScreenshotFunction screenshot)
    : world_(world), script_(std::move(script)), screenshot_(std::move(screenshot)) {}

PlaythroughRunner::~PlaythroughRunner() = default;

void PlaythroughRunner::Start() {
  started_ = true;
  Log::Info("Playthrough \"{}\": {} steps", script_.name, script_.steps.size());
  step_ = 0;
  active_ = std::make_unique<Active>();
  active_->start = world_.time().unscaledTime();
  if (script_.steps.empty()) done_ = true;
}

void PlaythroughRunner::Fail(const std::string& what) {
  const PlaythroughStep& s = script_.steps[step_];
  failure_ = s.Describe() + ": " + what;
  done_ = true;
  InputSystem::Of(world_).ReleaseAll();
  Log::Error("Playthrough \"{}\" failed at {}", script_.name, failure_);
}

void PlaythroughRunner::Next() {
  Log::Info("Playthrough: {} done", script_.steps[step_].Describe());
  ++step_;
  active_ = std::make_unique<Active>();
  active_->start = world_.time().unscaledTime();
  if (step_ >= script_.steps.size()) {
    done_ = true;
    Log::Info("Playthrough \"{}\" succeeded", script_.name);
  }
}

// In the window a full-screen ad covers the game until the player closes it (headless it closes by itself
// at its end). Like a player, the script lets it run to its end, so a rewarded video pays, and closes it on its
// end card at once, whatever the step; a tap, a key, a walk or a look waits while an ad is up.
bool PlaythroughRunner::WaitOutAd() {
  if (!world_.FindSystem<AdViews>()) return false;
  const sdk::AdNetwork* ads = world_.FindSystem<sdk::AdNetwork>();
  const sdk::FullscreenAd* ad = ads ? ads->overlay() : nullptr;
  if (!ad) return false;
  if (ad->closable && ad->secondsLeft() <= 0 && PressShownControl(world_, "AdCloseBtn")) {
    Log::Info("Playthrough: closed the {} ad", sdk::AdFormatLabel(ad->format));
  }
  const std::string& act = script_.steps[step_].action;
  const bool acts =
      act == "tap" || act == "tapObject" || act == "press" || act == "hold" || act == "walkTo" || act == "lookAt";
  return acts && active_->frames == 0;
}

void PlaythroughRunner::BeforeFrame() {
  if (!started_) Start();
  waitingForAd_ = !done_ && WaitOutAd();
  if (waitingForAd_) return;
  InputSystem& input = InputSystem::Of(world_);
  // Steps that only look at the screen or take a picture take no frame; play on until one needs time.
  while (!done_) {
    const PlaythroughStep& s = script_.steps[step_];
    const json& a = s.args;
    Active& st = *active_;
    const std::string& act = s.action;
    if (act == "assertText" || act == "assertNoText") {
      const auto texts = VisibleTexts(world_);
      const bool seen = Contains(texts, a["text"].get<std::string>());
      if (seen != (act == "assertText"))
        return Fail(std::string(seen ? "shown but should not be" : "not shown") + "; on screen: " + Joined(texts));
      Next();
      continue;
    }
    if (act == "assertShown" || act == "assertHidden") {
      const bool shown = IsObjectShown(world_, a["object"].get<std::string>());
      if (shown != (act == "assertShown")) {
        return Fail(std::string(shown ? "the object is in view" : "the object is not in view") +
                    "; on screen: " + Joined(VisibleTexts(world_)));
      }
      Next();
      continue;
    }
    if (act == "screenshot") {
      const std::string file = a["file"].get<std::string>();
      if (!screenshot_ || !screenshot_(file)) Log::Warn("Playthrough: screenshot {} not taken here", file);
      Next();
      continue;
    }
    if (act == "type") {
      ui::EventSystem& events = ui::EventSystem::Of(world_);
      if (!events.focusedField())
        return Fail("no text field has the keyboard; on screen: " + Joined(VisibleTexts(world_)));
      events.TypeText(Recalled(a["text"].get<std::string>()));
      Next();
      continue;
    }
    if (act == "read") {
      if (!Read(s)) return;
      Next();
      continue;
    }
    if (act == "tap" || act == "tapObject") {
      // A tap (down, then up a frame later) on a HUD control, or where a world object is drawn now.
      if (st.frames == 0) {
        if (act == "tap" && !FindShownControl(world_, a["control"].get<std::string>(), &st.point)) {
          return Fail("the control is not on screen; on screen: " + Joined(VisibleTexts(world_)));
        }
        if (act == "tapObject" && !FindShownObject(world_, a["object"].get<std::string>(), &st.point)) {
          return Fail("the object is not in view; on screen: " + Joined(VisibleTexts(world_)));
        }
        input.TouchBegin(kTouchId, st.point);
      } else if (!st.released) {
        input.TouchEnd(kTouchId, st.point);
        st.released = true;
      }
      return;
    }
    if (act == "press" || act == "hold") {
      const KeyCode key = *KeyFromName(a["key"].get<std::string>());
      const double held = world_.time().unscaledTime() - st.start;
      if (st.frames == 0) {
        input.PressKey(key);
      } else if (!st.released && (act == "press" || held >= a["seconds"].get<double>())) {
        input.ReleaseKey(key);
        st.released = true;
      }
      return;
    }
    if (act == "walkTo") return Walk(s);
    if (act == "lookAt") return Look(s);
    return;  // the waits are checked after the frame
  }
}

void PlaythroughRunner::AfterFrame() {
  if (done_ || !started_) return;
  const PlaythroughStep& s = script_.steps[step_];
  const json& a = s.args;
  Active& st = *active_;
  if (waitingForAd_) {
    st.start = world_.time().unscaledTime();  // the step begins once the ad is gone
    return;
  }
  ++st.frames;
  const double elapsed = world_.time().unscaledTime() - st.start;
  const double timeout = a.value("timeout", kDefaultTimeout);
  const std::string& act = s.action;
  if (act == "wait") {
    if (elapsed + 1e-9 >= a["seconds"].get<double>()) Next();
  } else if (act == "waitForText") {
    const auto texts = VisibleTexts(world_);
    if (Contains(texts, a["text"].get<std::string>())) {
      Next();
    } else if (elapsed >= timeout) {
      Fail("not shown within " + fmt::format("{:g}", timeout) + " s; on screen: " + Joined(texts));
    }
  } else if (act == "waitForObject") {
    if (IsObjectShown(world_, a["object"].get<std::string>())) {
      Next();
    } else if (elapsed >= timeout) {
      Fail("not in view within " + fmt::format("{:g}", timeout) + " s; on screen: " + Joined(VisibleTexts(world_)));
    }
  } else if (act == "tap" || act == "tapObject" || act == "press" || act == "hold") {
    if (st.released && st.frames >= 2) Next();
  } else if ((act == "walkTo" || act == "lookAt") && st.released) {
    Next();
  } else if ((act == "walkTo" || act == "lookAt") && elapsed >= timeout) {
    InputSystem& input = InputSystem::Of(world_);
    const bool walking = act == "walkTo";
    input.SetGamepadAxis(walking ? GamepadAxis::LeftX : GamepadAxis::RightX, 0);
    input.SetGamepadAxis(walking ? GamepadAxis::LeftY : GamepadAxis::RightY, 0);
    std::string where;
    if (walking) {
      if (SceneObject* player = world_.FindWithTag(a.value("player", std::string("Player")))) {
        const Vec3 p = player->transform().position();
        where = fmt::format("; the player stands at ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
      }
    }
    Fail(std::string(walking ? "did not arrive" : "could not turn to it") + " within " + fmt::format("{:g}", timeout) +
         " s" + where);
  }
}

}  // namespace engine::platform

namespace engine::platform {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// What the player looks through: the camera being drawn, else the object tagged "MainCamera".
SceneObject* ViewObject(World& world) {
  if (Camera* cam = Camera::Rendering(world)) return &cam->gameObject();
  return world.FindWithTag(Camera::kMainCameraTag);
}

Vec3 ToScreen(SceneObject& view, Vec3 world, Vec2 screen) {
  if (Camera* cam = view.GetComponent<Camera>()) return cam->WorldToScreenPoint(world, screen);
  Camera standIn;  // a plain 60-degree view from where the main camera stands
  const Vec4 v = camera_math::View(view.transform().position(), view.transform().rotation()) * Vec4(world, 1);
  const Vec4 c =
      camera_math::Perspective(standIn.fieldOfView, screen.x / screen.y, standIn.nearClipPlane, standIn.farClipPlane) *
      v;
  const float w = std::abs(c.w) > 1e-6f ? c.w : 1e-6f;
  return {(c.x / w * 0.5f + 0.5f) * screen.x, (c.y / w * 0.5f + 0.5f) * screen.y, v.z};
}
}  // namespace

// Steers the player with the left stick along a navmesh route (straight at the point when there is no
// navmesh), relative to the camera as a person holding the pad would.
void PlaythroughRunner::Walk(const PlaythroughStep& s) {
  InputSystem& input = InputSystem::Of(world_);
  Active& st = *active_;
  const json& a = s.args;
  SceneObject* player = world_.FindWithTag(a.value("player", std::string("Player")));
  if (!player) return Fail("no player character (tagged \"" + a.value("player", std::string("Player")) + "\")");
  const Vec3 target{a["point"][0].get<float>(), a["point"][1].get<float>(), a["point"][2].get<float>()};
  const float tolerance = a.value("tolerance", 0.5f);
  const Vec3 p = player->transform().position();
  const float distance = glm::length(Flat(target - p));
  if (distance <= tolerance) {
    input.SetGamepadAxis(GamepadAxis::LeftX, 0);
    input.SetGamepadAxis(GamepadAxis::LeftY, 0);
    st.released = true;
    return;
  }
  const double now = world_.time().unscaledTime();
  if (st.lastPlan < 0 || now - st.lastPlan >= 1.0) {  // plan again now and then, in case something pushed us
    st.lastPlan = now;
    st.path.clear();
    if (NavMesh* nav = world_.GetSystem<NavMeshSystem>().navMesh()) st.path = nav->CalculatePath(p, target);
    // The navmesh keeps grown-ups off the walls; the child may go closer, so the last leg goes straight on.
    if (st.path.empty() || glm::length(Flat(st.path.back() - target)) > 0.05f) st.path.push_back(target);
  }
  while (st.path.size() > 1 && glm::length(Flat(st.path.front() - p)) < 0.3f) st.path.erase(st.path.begin());
  Vec3 d = Flat(st.path.front() - p);
  if (glm::dot(d, d) < 1e-8f) d = Flat(target - p);
  d = glm::normalize(d);
  Vec3 forward = math::kForward, right = math::kRight;
  if (SceneObject* view = ViewObject(world_)) {
    const Vec3 f = Flat(view->transform().forward());
    if (glm::dot(f, f) > 1e-6f) {
      forward = glm::normalize(f);
      right = glm::normalize(Vec3{forward.z, 0, -forward.x});  // +90 degrees about Y
    }
  }
  Vec2 stick{glm::dot(d, right), glm::dot(d, forward)};
  if (glm::dot(stick, stick) > 1e-8f) stick = glm::normalize(stick);
  stick *= glm::clamp(distance, 0.4f, 1.0f);  // ease in at the end rather than overshoot
  input.SetGamepadAxis(GamepadAxis::LeftX, stick.x);
  input.SetGamepadAxis(GamepadAxis::LeftY, stick.y);
}

// Turns the view with the right stick until the object sits in the middle of the screen. Which way a stick
// turns the camera is the game's business, so the runner finds out: if the object drifts away for a while it
// pushes the other way.
void PlaythroughRunner::Look(const PlaythroughStep& s) {
  InputSystem& input = InputSystem::Of(world_);
  Active& st = *active_;
  SceneObject* object = world_.Find(s.args["object"].get<std::string>());
  if (!object) return Fail("no such object is active; on screen: " + Joined(VisibleTexts(world_)));
  SceneObject* view = ViewObject(world_);
  if (!view) return Fail("nothing is on screen (no camera)");
  const Vec2 screen = ScreenSize(world_);
  const Vec3 target = object->transform().position();
  const Vec3 sp = ToScreen(*view, target, screen);
  Vec2 offset = (Vec2{sp.x, sp.y} - screen * 0.5f) / (screen * 0.5f);
  const float onScreen = glm::length(offset);
  // Progress is the angle between the view and the object: it shrinks steadily however far round the object
  // is, where the drawn position jumps about near the edge of the view and means nothing behind it.
  const Transform& eye = view->transform();
  const Vec3 toTarget = target - eye.position();
  const float ahead = glm::dot(toTarget, eye.forward()), aside = glm::dot(toTarget, eye.right());
  const float error = std::atan2(glm::length(toTarget - eye.forward() * ahead), ahead);
  // Steer by where it is drawn while it is in front; behind, turn sideways towards it until it comes round.
  if (sp.z <= 0) offset = {aside >= 0 ? 1.0f : -1.0f, 0};
  if (sp.z > 0 && onScreen < 0.05f) {
    input.SetGamepadAxis(GamepadAxis::RightX, 0);
    input.SetGamepadAxis(GamepadAxis::RightY, 0);
    st.released = true;
    return;
  }
  if (st.lastLookError >= 0 && error > st.lastLookError + 1e-4f) {
    if (++st.worseFrames >= 8) {
      st.lookSign = -st.lookSign;
      st.worseFrames = 0;
    }
  } else {
    st.worseFrames = 0;
  }
  st.lastLookError = error;
  Vec2 stick = glm::clamp(offset * 1.5f, Vec2{-1, -1}, Vec2{1, 1}) * st.lookSign;
  // Never softer than the pads' dead zone, or the last few degrees would never be turned.
  const float push = glm::length(stick);
  if (push > 1e-6f && push < 0.3f) stick *= 0.3f / push;
  input.SetGamepadAxis(GamepadAxis::RightX, stick.x);
  input.SetGamepadAxis(GamepadAxis::RightY, stick.y);
}

namespace {
// What stands at "{}" in `pattern` within `text`: the words between the text before it and the text after
// it (up to the next space when nothing follows the "{}"). Empty when the text does not read like that.
std::string ReadAt(const std::string& text, const std::string& pattern) {
  const size_t gap = pattern.find("{}");
  const std::string before = gap == std::string::npos ? pattern : pattern.substr(0, gap);
  const std::string after = gap == std::string::npos ? std::string() : pattern.substr(gap + 2);
  for (size_t at = text.find(before); at != std::string::npos; at = text.find(before, at + 1)) {
    if (gap == std::string::npos) return before;
    const size_t from = at + before.size();
    const size_t to = after.empty() ? text.find(' ', from) : text.find(after, from);
    if (to == std::string::npos && !after.empty()) continue;
    std::string value = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (!value.empty()) return value;
  }
  return {};
}
}  // namespace

// Notes down what the first matching text on screen says; false (and the step failed) when none matches.
bool PlaythroughRunner::Read(const PlaythroughStep& s) {
  const std::string pattern = s.args["text"].get<std::string>();
  const auto texts = VisibleTexts(world_);
  for (const std::string& t : texts) {
    const std::string value = ReadAt(t, pattern);
    if (value.empty()) continue;
    remembered_[s.args["as"].get<std::string>()] = value;
    Log::Info("Playthrough: read \"{}\" as {}", value, s.args["as"].get<std::string>());
    return true;
  }
  Fail("nothing on screen reads like that; on screen: " + Joined(texts));
  return false;
}

// The text with every "{name}" of something read replaced by what was read.
std::string PlaythroughRunner::Recalled(const std::string& text) const {
  std::string out = text;
  for (const auto& [name, value] : remembered_) {
    const std::string key = "{" + name + "}";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size())) {
      out.replace(at, key.size(), value);
    }
  }
  return out;
}

}  // namespace engine::platform
