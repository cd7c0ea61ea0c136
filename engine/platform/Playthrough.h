#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::platform {

// A scripted playthrough: a list of player actions in a JSON file (content/playthroughs/*.json):
//
//   {"name": "Demo", "scene": "Demo", "steps": [
//     {"do": "waitForText", "text": "Sneakout", "timeout": 5},
//     {"do": "tap", "control": "PlayButton"},
//     {"do": "walkTo", "point": [2, 0, 3], "tolerance": 0.5, "timeout": 20},
//     {"do": "lookAt", "object": "RedBox", "timeout": 5},
//     {"do": "press", "key": "e"},            {"do": "hold", "key": "w", "seconds": 1.5},
//     {"do": "type", "text": "1234"},         {"do": "wait", "seconds": 2},
//     {"do": "tapObject", "object": "Wheel1"},
//     {"do": "read", "text": "Your Pin is {}", "as": "pin"}, {"do": "type", "text": "{pin}\n"},
//     {"do": "waitForObject", "object": "PausePanel", "timeout": 3},
//     {"do": "assertText", "text": "Paused"}, {"do": "assertNoText", "text": "Caught"},
//     {"do": "assertShown", "object": "Father"}, {"do": "assertHidden", "object": "PausePanel"},
//     {"do": "screenshot", "file": "paused.png"}]}
//
// The runner plays like a person: it acts only through the input system (touches, keys, the gamepad's
// sticks) and the keyboard text of the focused field, and it looks only at what is on screen: the texts the
// UI and the world labels show, objects that are active and (for things with a mesh) inside the camera's
// view, and where the player character stands (what the camera follows). Times are in game seconds.
//
// `tapObject` taps the screen where a world object appears through the camera being drawn (a padlock wheel
// in a close-up view, say); it fails when the object is not in view. `read` finds a text on screen that reads
// like `text` and remembers what stands where its "{}" is (the next word when nothing follows the "{}")
// under the name `as`, as a player would note down a code; `type` then writes "{name}" as what was read.
struct PlaythroughStep {
  std::string action;
  nlohmann::json args;
  size_t index = 0;              // from 1
  std::string Describe() const;  // "step 3 (tap PlayButton)"
};

struct Playthrough {
  std::string name;
  std::string scene;  // where it starts, if the command line does not say
  std::vector<PlaythroughStep> steps;

  // Null with a message naming the file, the step and what was expected when the script is wrong.
  static std::optional<Playthrough> Parse(const nlohmann::json& json, std::string* error);
  static std::optional<Playthrough> Load(const std::string& path, std::string* error);
};

// What a player could read on screen now: the UI's texts and the world labels in view.
std::vector<std::string> VisibleTexts(World& world);
// Whether a player could see the named object now (see above).
bool IsObjectShown(World& world, const std::string& name);

class PlaythroughRunner {
 public:
  using ScreenshotFunction = std::function<bool(const std::string& path)>;
  PlaythroughRunner(World& world, Playthrough script, ScreenshotFunction screenshot);
  ~PlaythroughRunner();

  // Before each frame: acts for the current step. After each frame: checks what the step waits for.
  void BeforeFrame();
  void AfterFrame();

  bool done() const { return done_; }
  bool failed() const { return !failure_.empty(); }
  // "step 4 (waitForText Level Complete): not seen within 5 s; on screen: ..."
  const std::string& failure() const { return failure_; }
  size_t currentStep() const { return step_; }

 private:
  struct Active;
  void Start();
  void Fail(const std::string& what);
  void Next();
  void Walk(const PlaythroughStep& step);
  void Look(const PlaythroughStep& step);
  bool Read(const PlaythroughStep& step);
  std::string Recalled(const std::string& text) const;
  bool WaitOutAd();

  World& world_;
  Playthrough script_;
  ScreenshotFunction screenshot_;
  std::unique_ptr<Active> active_;
  size_t step_ = 0;
  bool started_ = false;
  bool done_ = false;
  bool waitingForAd_ = false;  // this frame the player deals with a full-screen ad instead of the step
  std::string failure_;
  std::map<std::string, std::string> remembered_;  // what `read` noted down, by name
};

}  // namespace engine::platform
