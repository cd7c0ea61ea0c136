/*
 * Checks that the puzzle components can be loaded from scene text, with fields, references and
 * event targets given by name. The text is first checked for issues, then registered as a scene,
 * loaded and stepped once so that the components start. After that the test finds each puzzle in
 * the world and looks at what its references turned into. One event is fired for real, to follow a
 * link from a door object through to the padlock view.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzles/ChainHandler.h"
#include "game/puzzles/ControlPanel.h"
#include "game/puzzles/LaptopHandler.h"
#include "game/puzzles/NotepadHandler.h"
#include "game/puzzles/OpenLock.h"
#include "game/puzzles/PadlockController.h"
#include "game/puzzles/PadlockItemController.h"
#include "game/puzzles/Recorder.h"
#include "game/puzzles/SpinnerScript.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;

// The puzzles as the house scene file writes them: every field and operation by its scene name.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "Notepad", "active": false, "components": [
      {"type": "RectTransform"}, {"type": "Text"}, {"type": "NotepadHandler", "fields": {"noteTxt": {"ref": 2, "component": "Text"}}}]},
    {"id": 3, "name": "PinField", "active": false, "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
    {"id": 4, "name": "Laptop", "active": false, "components": [{"type": "RectTransform"},
      {"type": "LaptopHandler", "fields": {"passwordInputField": {"ref": 5, "component": "InputField"},
        "submitButton": {"ref": 6, "component": "Button"}, "laptopPasswordScreen": {"ref": 7},
        "laptopHomePage": {"ref": 8}, "laptopBrowser": {"ref": 9}, "laptopRecorder": {"ref": 10}, "hintObject": null}}],
     "children": [
      {"id": 7, "name": "PasswordScreen", "components": [{"type": "RectTransform"}], "children": [
        {"id": 5, "name": "Password", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
        {"id": 6, "name": "Submit", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]},
      {"id": 8, "name": "HomePage", "components": [{"type": "RectTransform"}]},
      {"id": 9, "name": "Browser", "components": [{"type": "RectTransform"}]},
      {"id": 10, "name": "RecorderScreen", "components": [{"type": "RectTransform"}], "children": [
        {"id": 11, "name": "Play", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {
          "onClick": [{"target": 30, "component": "Recorder", "method": "StartRecorder"}]}}]}]}]},
    {"id": 12, "name": "PanelPin", "components": [{"type": "RectTransform"}, {"type": "InputField"}]},
    {"id": 13, "name": "PinLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"id": 20, "name": "PadlockPuzzle", "components": [{"type": "PadlockController", "fields": {
     "notepad": {"ref": 2, "component": "NotepadHandler"}, "cameraPadlock": {"ref": 21},
     "unlock": [{"target": 40, "component": "SimpleDoubleAnimationObj", "method": "Lock", "arg": false}]}}],
   "children": [{"id": 21, "name": "PadlockCloseUp", "active": false, "children": [
     {"id": 22, "name": "PadlockModel", "components": [{"type": "Animator"}], "children": [
       {"id": 23, "name": "Wheel3", "components": [{"type": "BoxCollider"},
         {"type": "SpinnerScript", "fields": {"_padlockController": {"ref": 20, "component": "PadlockController"}, "_row": "row3"}}]}]},
     {"id": 24, "name": "PinArea", "components": [{"type": "OpenLock", "fields": {
       "_padlockController": {"ref": 20, "component": "PadlockController"}, "inputF": {"ref": 3, "component": "InputField"}}}]}]}]},
  {"id": 25, "name": "PadlockOnDoor", "components": [{"type": "PadlockItemController", "fields": {
     "_padlockController": {"ref": 20, "component": "PadlockController"}}},
     {"type": "SimpleInteractableObj", "fields": {"canChange": false, "interactEvent": [
       {"target": 25, "component": "PadlockItemController", "method": "ShowPadlock"}]}}]},
  {"id": 30, "name": "Recorder", "components": [{"type": "Recorder"}]},
  {"id": 31, "name": "ControlPanel", "components": [{"type": "ControlPanel", "fields": {
     "inputField": {"ref": 12, "component": "InputField"}, "pinTxt": {"ref": 13, "component": "Text"},
     "door": [{"ref": 40, "component": "SimpleDoubleAnimationObj"}]}}]},
  {"id": 40, "name": "KidsRoomDoor", "components": [{"type": "SimpleDoubleAnimationObj", "fields": {"isLocked": true}}]},
  {"id": 41, "name": "Chains", "components": [{"type": "BoxCollider"}, {"type": "ChainHandler", "fields": {
     "simpleChain": [{"ref": 42, "component": "SimpleChain"}], "door": {"ref": 40, "component": "SimpleDoubleAnimationObj"},
     "interactEvent": [{"target": 41, "component": "ChainHandler", "method": "StartUnlockChains"}]}}]},
  {"id": 42, "name": "Link", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
     {"type": "SimpleChain"}]}
]})";

// The text points ahead of itself: the laptop, 4, refers to objects 5 to 10 among its own
// children, and the Play button, 11, targets the recorder, 30, which comes later. Loading
// therefore has to match ids against the whole scene, not only against what has been read so far.
// When a puzzle gains or renames a field, the text above must follow.
TEST(PuzzleSceneFile, EveryPuzzleFieldAndOperationLoadsByName) {
  const content::Json json = content::Json::parse(kScene);
  const auto issues = content::CheckSceneJson(json, "Puzzles");
  // Lists each issue with its path before the assert below ends the test, so one run shows all
  // misnamed fields together.
  for (const auto& issue : issues) ADD_FAILURE() << issue.path << ": " << issue.message;
  ASSERT_TRUE(issues.empty());

  sneak::test::TestWorld w;
  // The builder holds the JSON by reference and may run later, at LoadNow. The JSON is declared
  // before the world, so it is also destroyed after it.
  w.AddScene("Puzzles", [&](Scene& scene) { content::BuildSceneFromJson(scene, json, "Puzzles"); });
  w.LoadNow("Puzzles");
  w.Step();  // the scene start
  // The true argument includes inactive objects in the search. The wheel, the typed entry and the
  // laptop need it, as they sit in parts of the scene that start switched off.
  auto* lock = w->FindObjectOfType<PadlockSystem::PadlockController>(true);
  ASSERT_TRUE(lock);
  // Covers two references in a row, from the lock to the notepad and from there to its text, as
  // well as the start that writes the combination while the notepad is hidden.
  EXPECT_EQ(lock->notepad->noteTxt->text(), "Your Pin is " + lock->yourCombination);
  // The scene text sets no such field; the lock finds the animator by itself inside the inactive
  // close-up.
  EXPECT_TRUE(lock->lockAnim);
  auto* wheel = w->FindObjectOfType<PadlockSystem::SpinnerScript>(true);
  ASSERT_TRUE(wheel);
  // Written in the scene as the word row3, which the loader has to turn into the enum value.
  EXPECT_EQ(wheel->_row, PadlockSystem::SpinnerScript::PadlockRow::row3);
  // Compares with the lock found above, so a reference to some other object would not pass.
  EXPECT_EQ(wheel->_padlockController.Get(), lock);
  auto* entry = w->FindObjectOfType<OpenLock>(true);
  ASSERT_TRUE(entry && entry->inputF);

  // The hand button's event opens the close-up through the padlock item.
  w->Find("PadlockOnDoor")->GetComponent<SimpleInteractableObj>()->interactEvent.Invoke();
  // The close-up is inactive in the scene text, so it can be active here only if the whole path
  // worked: event, padlock item, controller, view.
  EXPECT_TRUE(lock->cameraPadlock->activeSelf());

  auto* laptop = w->FindObjectOfType<LaptopHandler>(true);
  ASSERT_TRUE(laptop);
  // The scene text gives no password, so this value comes from the component and not from the
  // loader.
  EXPECT_EQ(laptop->correctPassword, "meadowly472");
  // Searches active objects only, which is enough here, as the panel, the chains and the recorder
  // are switched on in the scene.
  auto* panel = w->FindObjectOfType<ControlPanel>();
  // The size is tested before the first entry is read, and the entry itself must not be null: a
  // list of the right length could still hold a reference that found nothing.
  ASSERT_TRUE(panel && panel->door.size() == 1 && panel->door[0]);
  auto* chains = w->FindObjectOfType<ChainHandler>();
  ASSERT_TRUE(chains && chains->simpleChain.size() == 1 && chains->simpleChain[0] && chains->door);
  // The chains' event targets the handler on its own object. Only the binding is counted; firing
  // it would start the unlocking, which has its own tests.
  EXPECT_EQ(chains->interactEvent.ListenerCount(), 1u);
  EXPECT_TRUE(w->FindObjectOfType<Recorder>());
}

}  // namespace
