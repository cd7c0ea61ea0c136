/*
 * Drives cutscene playback and the two falling triggers on simulated time. The manager picks a
 * timeline by number and hands it to the director, whose tracks act on bound objects: one shows
 * the shot, another calls a function by name on the manager's object to raise the level complete
 * panel. The falling tests check that a figure changes from its walk clip to its falling clip
 * after a delay, and a last test loads the shipped content. Most checks sit just before and just
 * after the moment something is due.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimAssets.h"
#include "engine/anim/AnimTestUtil.h"
#include "engine/anim/Animation.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cutscenes/CutSceneCollision.h"
#include "game/cutscenes/CutSceneManager.h"
#include "game/cutscenes/WomanFalling.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::ClipFromJson;
using sneak::test::TestWorld;
using sneak::test::TimelineFromJson;

constexpr float kDt = 1.0f / 60.0f;

// The opening: the door shot for 2 s; the ending: 1 s of the street, then the panel.
const char* kOpening =
    R"({"tracks": [{"name": "Shot", "type": "ActivationTrack", "clips": [{"start": 0, "duration": 2}]}]})";
const char* kEnding = R"({"tracks": [
  {"name": "Shot", "type": "ActivationTrack", "clips": [{"start": 0, "duration": 1.5}]},
  {"name": "Manager", "type": "SignalTrack", "clips": [{"start": 1, "duration": 0.5,
                                                       "fields": {"function": "ShowLevelComplete"}}]}]})";

// Leaves a stopped director with two timelines, 0 for the opening and 1 for the ending, and with
// the shot and panel both hidden.
struct CutSceneFixture : ::testing::Test {
  TestWorld w;
  SceneObject* shot = nullptr;
  SceneObject* panel = nullptr;
  PlayableDirector* director = nullptr;
  CutSceneManager* manager = nullptr;

  void SetUp() override {
    shot = &w->CreateObject("Shot");
    // Hidden at first, so a visible shot proves that the activation track is playing, and a hidden
    // one afterwards that its state was restored.
    shot->SetActive(false);
    panel = &w->CreateObject("LevelCompletePanel");
    panel->SetActive(false);
    SceneObject& cutscenes = w->CreateObject("Cutscenes");
    director = &cutscenes.AddComponent<PlayableDirector>();
    director->playOnAwake = false;
    director->SetGenericBinding("Shot", shot);
    // The binding key must equal the track name in the timeline. The signal track gets the object
    // that carries the manager, since that is where ShowLevelComplete has to be found.
    director->SetGenericBinding("Manager", &cutscenes);
    manager = &cutscenes.AddComponent<CutSceneManager>();
    manager->playabledirector = director;
    manager->timelines = {TimelineFromJson(kOpening), TimelineFromJson(kEnding)};
    manager->LevelCompletePanel = panel;
    w.Step(kDt);
  }
};

TEST_F(CutSceneFixture, PlaysByNumberFromTheStartReplacingWhatPlayed) {
  manager->PlayCutsceneNum(0);
  w.RunFor(1.0, kDt);
  EXPECT_TRUE(shot->activeSelf());
  EXPECT_GT(director->time(), 0.9);

  manager->PlayCutsceneNum(0);  // again: from 0
  EXPECT_EQ(director->time(), 0.0);
  w.Step(kDt);
  EXPECT_LE(director->time(), kDt + 1e-6);
  // 1.5 seconds into the restarted run. The first run already had 1 second behind it, so without
  // the restart it would be at 2.5 and over.
  w.RunFor(1.5, kDt);
  EXPECT_EQ(director->state(), PlayState::Playing);  // a restart, not the old run ending at 2 s
  // Brings the run to about 2.1 seconds, past the 2 second clip.
  w.RunFor(0.6, kDt);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_FALSE(shot->activeSelf());  // the shot is put back as it was
  EXPECT_FALSE(panel->activeSelf());

  manager->PlayCutsceneNum(0);
  w.RunFor(0.5, kDt);
  manager->PlayCutsceneNum(1);  // replaces the opening half-way
  EXPECT_EQ(director->playableAsset, manager->timelines[1]);
  EXPECT_EQ(director->time(), 0.0);
  w.Step(kDt);
  EXPECT_LE(director->time(), kDt + 1e-6);
}

TEST_F(CutSceneFixture, EndingTimelinesLastClipShowsTheLevelCompletePanel) {
  manager->PlayCutsceneNum(1);
  w.RunFor(0.9, kDt);
  EXPECT_FALSE(panel->activeSelf());
  // The signal clip starts at 1 second: the panel is still down at 0.9 and up at 1.1.
  w.RunFor(0.2, kDt);
  EXPECT_TRUE(panel->activeSelf());
  w.RunFor(1.0, kDt);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_TRUE(panel->activeSelf());  // it stays up once the timeline is over
}

TEST_F(CutSceneFixture, ANumberWithoutACutscenePlaysNothing) {
  // One number below the list and one equal to its size of 2, the first index past the end.
  for (int bad : {-1, 2}) {
    manager->PlayCutsceneNum(bad);
    w.Step(kDt);
    EXPECT_EQ(director->state(), PlayState::Stopped) << bad;
  }
  // One message for each of the two bad numbers.
  EXPECT_EQ(w.log().Count("There is no cutscene number"), 2u);
}

// A figure with a clip player that knows "falling" (and a walk it plays until then).
SceneObject& Figure(TestWorld& w, const char* name, const char* tag) {
  SceneObject& o = w->CreateObject(name);
  o.SetTag(tag);
  auto& player = o.AddComponent<Animation>();
  player.AddClip(ClipFromJson(R"({"length": 1, "wrapMode": "Loop", "curves": []})"), "walk");
  player.AddClip(ClipFromJson(R"({"length": 0.9, "wrapMode": "ClampForever", "curves": []})"), "falling");
  // Playback is left to the tests, which start the walk themselves.
  player.playAutomatically = false;
  return o;
}

TEST(CutSceneCollision, TheLadyWhoEntersFallsASecondLaterOthersPass) {
  TestWorld w;
  SceneObject& trigger = w->CreateObject("BananaSkin");
  trigger.AddComponent<BoxCollider>().isTrigger = true;
  trigger.AddComponent<CutSceneCollision>();
  SceneObject& lady = Figure(w, "Lady", "lady");
  SceneObject& shopper = Figure(w, "Shopper", "Player");
  for (SceneObject* o : {&lady, &shopper}) {
    // Both begin well away from the trigger, so that moving them in later produces an enter event.
    o->transform().SetPosition({0, 0, 10});
    o->AddComponent<SphereCollider>().radius = 0.3f;
    // Kinematic bodies stay where the test puts them instead of falling under gravity.
    o->AddComponent<Rigidbody>().isKinematic = true;
    o->GetComponent<Animation>()->Play("walk");
  }
  w.Step(kDt);
  lady.transform().SetPosition({0, 0, 0});
  // Both figures are moved to the trigger, so the lady tag is what has to tell them apart.
  shopper.transform().SetPosition({0, 0, 0.2f});
  w.StepFrames(3, kDt);
  // With the three frames before it this makes 0.95 seconds, just under the one second delay; the
  // next 0.2 takes it to 1.15.
  w.RunFor(0.9, kDt);
  EXPECT_FALSE(lady.GetComponent<Animation>()->IsPlaying("falling"));
  w.RunFor(0.2, kDt);
  EXPECT_TRUE(lady.GetComponent<Animation>()->IsPlaying("falling"));
  w.RunFor(2, kDt);
  EXPECT_FALSE(shopper.GetComponent<Animation>()->IsPlaying("falling"));
  EXPECT_TRUE(shopper.GetComponent<Animation>()->IsPlaying("walk"));
}

TEST(WomanFalling, FallsTenSecondsAfterTheSceneStarts) {
  TestWorld w;
  SceneObject& woman = Figure(w, "Woman", "lady");
  woman.AddComponent<WomanFalling>();
  woman.GetComponent<Animation>()->Play("walk");
  w.Step(kDt);
  // The first step counts too, so this is about 9.92 seconds after the start, and 0.2 more passes
  // the ten second mark.
  w.RunFor(9.9, kDt);
  EXPECT_FALSE(woman.GetComponent<Animation>()->IsPlaying("falling"));
  w.RunFor(0.2, kDt);
  EXPECT_TRUE(woman.GetComponent<Animation>()->IsPlaying("falling"));
}

// The shipped cutscenes with the game's track kinds: every timeline, clip and controller loads.
TEST(CutSceneContent, EveryShippedTimelineLoads) {
  // The content directory is a global setting, so the end of the test puts the usual one back.
  anim_assets::SetContentDirectory(SNEAK_CONTENT_DIR);
  std::vector<std::string> errors;
  // Requiring more than ten assets keeps an empty or wrong directory from passing with no errors.
  EXPECT_GT(anim_assets::ValidateAll(errors), 10u);
  // Reports each load error as its own failure, so one run lists all of them.
  for (const std::string& e : errors) ADD_FAILURE() << e;
  auto intro = anim_assets::Timeline("House/Intro");
  ASSERT_NE(intro, nullptr);
  ASSERT_NE(intro->FindTrack("Subtitles"), nullptr);
  EXPECT_GE(intro->FindTrack("Subtitles")->clips.size(), 3u);
  anim_assets::SetContentDirectory("content");
}

}  // namespace
