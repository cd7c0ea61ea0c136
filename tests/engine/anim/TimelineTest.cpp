/*
 * Drives a PlayableDirector through JSON timelines and checks what reaches the scene: cross-fade
 * weights, caption text, object activation, play state and the stopped event. LineTrack plugs a
 * custom clip, behaviour and mixer into the timeline; the mixer writes the winning line to a
 * Caption and records its inputs through gMixerLog. The fixture binds tracks to objects by name,
 * and tests then either play and step the world or set a time and evaluate once.
 */
#include <gtest/gtest.h>

#include "AnimTestUtil.h"
#include "engine/anim/AnimAssets.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineTracks.h"
#include "engine/content/Reflect.h"
#include "support/TestWorld.h"

namespace {

using engine::MixerFrame;
using engine::PlayableBehaviour;
using engine::PlayableDirector;
using engine::PlayState;
using engine::SceneObject;
using engine::TimelineFrame;
using sneak::test::TestWorld;
using sneak::test::TimelineFromJson;

constexpr float kDt = 0.05f;

// A caption label, as a text component would be.
class Caption : public engine::Component {
  SNEAK_COMPONENT(Caption)

 public:
  // Starting values that differ from what the mixer writes, so a caption that was not reached can
  // be told apart.
  std::string text = "untouched";
  float alpha = -1;
};

// A subtitle-like custom track: clips carry a line, the mixer writes the heaviest... the later active line.
class LineBehaviour : public PlayableBehaviour {
 public:
  std::string line;
  int plays = 0, pauses = 0, frames = 0;
  void OnBehaviourPlay(const TimelineFrame&) override { ++plays; }
  void OnBehaviourPause(const TimelineFrame&) override { ++pauses; }
  void ProcessFrame(const TimelineFrame&, SceneObject*) override { ++frames; }
};

class LineClip : public engine::TimelineClipAsset {
 public:
  std::string line;
  std::unique_ptr<PlayableBehaviour> CreatePlayable() const override {
    auto b = std::make_unique<LineBehaviour>();
    b->line = line;
    return b;
  }
};

// bound and weights grow by one entry per mixer run and share an index; behaviours holds the
// inputs of the latest run alone.
struct MixerLog {
  std::vector<SceneObject*> bound;
  std::vector<std::vector<float>> weights;
  std::vector<LineBehaviour*> behaviours;
};
MixerLog* gMixerLog = nullptr;

class LineMixer : public engine::TrackMixer {
 public:
  // Logs before looking for a caption, so runs of an unbound track are recorded too. A later input
  // with weight overwrites an earlier one: at weights 0.1 and 0.9 the caption gets the second line
  // at alpha 0.9. With no active input it still writes, leaving empty text and alpha 0.
  void ProcessFrame(const MixerFrame& frame, SceneObject* bound) override {
    if (gMixerLog) {
      gMixerLog->bound.push_back(bound);
      std::vector<float> w;
      for (int i = 0; i < frame.inputCount(); ++i) w.push_back(frame.GetInputWeight(i));
      gMixerLog->weights.push_back(w);
      gMixerLog->behaviours.clear();
      for (int i = 0; i < frame.inputCount(); ++i)
        gMixerLog->behaviours.push_back(frame.GetInputBehaviour<LineBehaviour>(i));
    }
    Caption* caption = bound ? bound->GetComponent<Caption>() : nullptr;
    if (!caption) return;
    std::string text;
    float alpha = 0;
    for (int i = 0; i < frame.inputCount(); ++i) {
      if (frame.GetInputWeight(i) > 0) {
        text = frame.GetInputBehaviour<LineBehaviour>(i)->line;
        alpha = frame.GetInputWeight(i);
      }
    }
    caption->text = text;
    caption->alpha = alpha;
  }
};

class LineTrack : public engine::TrackAsset {
 public:
  std::unique_ptr<engine::TimelineClipAsset> CreateClipAsset() const override { return std::make_unique<LineClip>(); }
  std::unique_ptr<engine::TrackMixer> CreateTrackMixer(int) const override { return std::make_unique<LineMixer>(); }
};

SNEAK_TIMELINE_TRACK(LineTrack);
SNEAK_REFLECT(LineClip, [](auto& r) { r.Field("line", &LineClip::line); });

// The second line is listed first to show that clips get sorted. The lines span 0 to 3 and 2 to 5,
// so they overlap for one second, and the duration of 6 leaves a last second with no active clip.
const char* kCutscene = R"({
  "duration": 6,
  "tracks": [
    {"name": "Lines", "type": "LineTrack", "clips": [
      {"start": 2, "duration": 3, "fields": {"line": "second"}},
      {"start": 0, "duration": 3, "fields": {"line": "first"}}]},
    {"name": "Pizza boy", "type": "ActivationTrack", "clips": [{"start": 1, "duration": 2}]},
    {"name": "Unbound", "type": "LineTrack", "clips": [{"start": 0, "duration": 1}]}
  ]
})";

class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMixerLog = &log;
    label = &world->CreateObject("Subtitle");
    caption = &label->AddComponent<Caption>();
    pizzaBoy = &world->CreateObject("PizzaBoy");
    pizzaBoy->SetActive(false);
    SceneObject& cutscene = world->CreateObject("Cutscene");
    director = &cutscene.AddComponent<PlayableDirector>();
    director->SetGenericBinding("Lines", label);
    director->SetGenericBinding("Pizza boy", pizzaBoy);
    director->stopped.AddListener([this] { ++stops; });
    director->playableAsset = TimelineFromJson(kCutscene);
  }
  // Runs before the members are destroyed, so no mixer can reach log through the global while the
  // world goes away.
  void TearDown() override { gMixerLog = nullptr; }

  // Searches back from the newest entry, because the unbound line track logs to the same lists;
  // gives an empty list if the label has no entry. The reference points into log.weights, which
  // can reallocate when the world steps, so fetch it again after each step.
  const std::vector<float>& LabelWeights() const {
    for (size_t i = log.bound.size(); i-- > 0;) {
      if (log.bound[i] == label) return log.weights[i];
    }
    static const std::vector<float> kNone;
    return kNone;
  }

  // Plays from `t`: the first frame after Play shows exactly that time.
  void PlayFrom(double t) {
    director->SetTime(t);
    director->Play();
    world.Step(kDt);
  }

  MixerLog log;
  TestWorld world;
  SceneObject* label = nullptr;
  Caption* caption = nullptr;
  SceneObject* pizzaBoy = nullptr;
  PlayableDirector* director = nullptr;
  int stops = 0;
};

TEST_F(TimelineTest, OverlapBecomesACrossFadeWhoseWeightsSumToOne) {
  const auto& track = *director->playableAsset->FindTrack("Lines");
  ASSERT_EQ(track.clips.size(), 2u);
  EXPECT_DOUBLE_EQ(track.clips[0].start, 0);  // inputs go by start time
  EXPECT_DOUBLE_EQ(track.clips[0].blendOut, 1);
  EXPECT_DOUBLE_EQ(track.clips[1].blendIn, 1);

  PlayFrom(2.0);
  // Twenty frames of 0.05 s cover 2.0 to 2.95, short of 3.0, where the first clip ends. At 2.25
  // the weights should be 0.75 and 0.25.
  for (int frame = 0; frame <= 19; ++frame) {
    double t = director->time();
    double u = t - 2.0;  // how far into the one-second overlap
    SCOPED_TRACE(t);
    const std::vector<float>& w = LabelWeights();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[0], 1 - u, 1e-4);
    EXPECT_NEAR(w[1], u, 1e-4);
    EXPECT_NEAR(w[0] + w[1], 1, 1e-4);
    // The later clip with any weight wins the label, at its own weight.
    if (u > 0) {
      EXPECT_EQ(caption->text, "second");
      EXPECT_NEAR(caption->alpha, u, 1e-4);
    } else {
      EXPECT_EQ(caption->text, "first");
    }
    world.Step(kDt);
  }
}

TEST_F(TimelineTest, ClipsAreActiveOnlyInsideTheirSpan) {
  struct Case {
    double t;
    bool pizzaBoyShown;
    std::string text;
  };
  // Starts are inclusive and ends exclusive: the pizza boy shows at 1.0 and is gone at 3.0. At 2.9
  // both lines have weight and the later one wins; at 5.5 neither has.
  const Case cases[] = {
      {0.5, false, "first"}, {1.0, true, "first"}, {2.9, true, "second"}, {3.0, false, "second"}, {5.5, false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    director->SetTime(c.t);
    director->Evaluate();
    EXPECT_EQ(pizzaBoy->activeSelf(), c.pizzaBoyShown);
    EXPECT_EQ(caption->text, c.text);
  }
  EXPECT_FLOAT_EQ(caption->alpha, 0);  // between lines the label is empty and clear
}

TEST_F(TimelineTest, CustomMixerGetsTheObjectBoundToItsTrack) {
  PlayFrom(0);
  // Two line tracks: the bound one gets the label, the unbound one nothing.
  ASSERT_EQ(log.bound.size(), 2u);
  EXPECT_EQ(log.bound[0], label);
  EXPECT_EQ(log.bound[1], nullptr);
  // The unbound track runs last, so behaviours holds its single clip.
  ASSERT_EQ(log.behaviours.size(), 1u);
  ASSERT_NE(log.behaviours[0], nullptr);
}

TEST_F(TimelineTest, BehavioursHearPlayPauseAndFramesOfTheirClip) {
  PlayFrom(0);
  // Belongs to the unbound track, whose clip spans 0 to 1. The checks fall at about 0.9, 1.1 and
  // 1.6 s, on either side of its end.
  LineBehaviour* unbound = log.behaviours[0];
  world.RunFor(0.9, kDt);
  EXPECT_EQ(unbound->plays, 1);
  EXPECT_EQ(unbound->pauses, 0);
  world.RunFor(0.2, kDt);
  EXPECT_EQ(unbound->pauses, 1);
  int frames = unbound->frames;
  world.RunFor(0.5, kDt);
  EXPECT_EQ(unbound->frames, frames);  // no frames once its clip is over
}

TEST_F(TimelineTest, EndingStopsRevertsActivationsAndFiresStoppedOnce) {
  EXPECT_EQ(director->state(), PlayState::Stopped);
  PlayFrom(0);
  EXPECT_EQ(director->state(), PlayState::Playing);
  world.RunFor(1.5, kDt);
  EXPECT_TRUE(pizzaBoy->activeSelf());
  world.RunFor(5, kDt);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(pizzaBoy->activeSelf());  // back as it was before the cutscene
  EXPECT_DOUBLE_EQ(director->time(), 0);
  // The caption keeps the mixer's last write; unlike the activation, it does not go back to its
  // starting text.
  EXPECT_EQ(caption->text, "");
}

TEST_F(TimelineTest, PauseHoldsTimeAndHoldModeKeepsTheLastFrame) {
  PlayFrom(0);
  world.RunFor(1.5, kDt);
  director->Pause();
  double held = director->time();
  world.RunFor(1, kDt);
  EXPECT_DOUBLE_EQ(director->time(), held);
  EXPECT_EQ(director->state(), PlayState::Paused);
  director->Resume();
  world.RunFor(0.5, kDt);
  EXPECT_GT(director->time(), held);

  // Switched while playing. Ten more seconds would run far past the end, yet time is held at the
  // duration of 6 and stopped does not fire.
  director->extrapolationMode = engine::DirectorWrapMode::Hold;
  world.RunFor(10, kDt);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(director->time(), 6);
  EXPECT_EQ(stops, 0);
}

TEST_F(TimelineTest, DestroyedDirectorLeavesItsObjectsAlone) {
  PlayFrom(1.5);
  ASSERT_TRUE(pizzaBoy->activeSelf());
  world->Destroy(&director->gameObject());
  world.Step(kDt);
  EXPECT_TRUE(pizzaBoy->activeSelf());  // nothing is put back by a director that is going away
  EXPECT_EQ(stops, 0);
}

TEST_F(TimelineTest, ReplacingTheAssetRestartsFromTheNewOne) {
  PlayFrom(1.5);
  EXPECT_TRUE(pizzaBoy->activeSelf());
  director->playableAsset = TimelineFromJson(R"({"tracks": [{"name": "Lines", "type": "LineTrack",
      "clips": [{"start": 0, "duration": 2, "fields": {"line": "other"}}]}]})");
  // The new timeline has no activation track, so it takes the removal of the old graph to hide the
  // pizza boy. The label's binding goes by track name and still serves the new Lines track.
  director->RebuildGraph();
  director->SetTime(0);
  director->Play();
  world.Step(kDt);
  EXPECT_FALSE(pizzaBoy->activeSelf());  // the old graph put its activation back
  EXPECT_EQ(caption->text, "other");
  // The JSON gives no duration, so it comes from the end of the last clip, 0 + 2.
  EXPECT_DOUBLE_EQ(director->duration(), 2);
}

TEST(TimelineAnimation, AnimationTrackCrossFadesItsClipsOnTheBoundObject) {
  TestWorld world;
  // Both clips hold a constant position, so the blend depends on the weights alone. They are added
  // before the timeline is parsed, because a timeline clip without a duration takes the length of
  // the animation clip it names.
  engine::anim_assets::AddClip("Test/Up", sneak::test::ClipFromJson(R"({"curves": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [0, 2, 0]}, {"time": 4, "value": [0, 2, 0]}]}]})"));
  engine::anim_assets::AddClip("Test/Side", sneak::test::ClipFromJson(R"({"curves": [{"property": "localPosition",
      "keys": [{"time": 0, "value": [2, 0, 0]}, {"time": 4, "value": [2, 0, 0]}]}]})"));
  auto timeline = TimelineFromJson(R"({"tracks": [{"name": "Mover", "type": "AnimationTrack", "clips": [
      {"start": 0, "fields": {"clip": "Test/Up"}}, {"start": 3, "duration": 2, "fields": {"clip": "Test/Side"}}]}]})");
  ASSERT_TRUE(timeline);
  EXPECT_DOUBLE_EQ(timeline->tracks[0]->clips[0].duration, 4);  // the clip's own length
  SceneObject& mover = world->CreateObject("Mover");
  auto& director = world->CreateObject("Director").AddComponent<PlayableDirector>();
  director.SetGenericBinding("Mover", &mover);
  // The clips span 0 to 4 and 3 to 5, so 3.5 is halfway through the overlap: half of (0, 2, 0)
  // plus half of (2, 0, 0) gives (1, 1, 0). Play keeps the time set here.
  director.SetTime(3.5);
  director.Play(timeline);
  world.Step(kDt);
  EXPECT_NEAR(mover.transform().localPosition().x, 1, 1e-4f);
  EXPECT_NEAR(mover.transform().localPosition().y, 1, 1e-4f);
}

}  // namespace
