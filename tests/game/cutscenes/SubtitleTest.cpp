#include <gtest/gtest.h>

#include "engine/anim/AnimTestUtil.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;
using sneak::test::TimelineFromJson;

constexpr float kDt = 0.05f;

// Two lines that cross-fade for a second (2 to 3), then a gap (4 to 5), then a third line.
const char* kLines = R"({
  "duration": 7,
  "tracks": [{"name": "Subtitles", "type": "SubtitleTrack", "clips": [
    {"start": 0, "duration": 3, "fields": {"subtitleText": "Stay in your room!"}},
    {"start": 2, "duration": 2, "fields": {"subtitleText": "And no noise."}},
    {"start": 5, "duration": 2, "blendIn": 1, "fields": {"subtitleText": "Back to the match."}}]}]
})";

struct SubtitleFixture : ::testing::Test {
  TestWorld w;
  ui::Text* label = nullptr;
  PlayableDirector* director = nullptr;

  void Make(bool richText) {
    SceneObject& line = w->CreateObject("SubtitleText");
    label = &line.AddComponent<ui::Text>();
    label->richText = richText;
    label->SetText("authored");
    SceneObject& cutscene = w->CreateObject("Cutscene");
    director = &cutscene.AddComponent<PlayableDirector>();
    director->playOnAwake = false;
    director->SetGenericBinding("Subtitles", &line);
    director->playableAsset = TimelineFromJson(kLines);
    w.Step(kDt);
  }
  // The label as the frame at timeline time `t` leaves it.
  void At(double t) {
    director->SetTime(t);
    director->Play();
    director->Pause();
    director->Evaluate();
  }
};

struct Expect {
  double time;
  const char* text;
  float alpha;
};

void CheckAll(SubtitleFixture& f, std::initializer_list<Expect> cases) {
  for (const Expect& c : cases) {
    f.At(c.time);
    EXPECT_EQ(f.label->text(), c.text) << "at " << c.time;
    EXPECT_NEAR(f.label->color.a, c.alpha, 1e-4) << "at " << c.time;
    EXPECT_EQ(f.label->color.r, 1.0f);
    EXPECT_EQ(f.label->color.g, 1.0f);
    EXPECT_EQ(f.label->color.b, 1.0f);
  }
}

TEST_F(SubtitleFixture, RichTextLabelShowsTheLaterOverlappingLineAtItsWeightAndIsEmptyBetweenLines) {
  Make(true);
  CheckAll(*this, {
                      {0.5, "Stay in your room!", 1},
                      {2.25, "And no noise.", 0.25f},  // cross-fade: the incoming line wins at its weight
                      {2.75, "And no noise.", 0.75f},
                      {3.5, "And no noise.", 1},
                      {4.5, "", 0},  // between clips: empty and transparent
                      {5.5, "Back to the match.", 0.5f},
                  });
}

TEST_F(SubtitleFixture, PlainLabelIsWrittenByEachClipTheLaterLast) {
  Make(false);
  CheckAll(*this, {
                      {0.5, "Stay in your room!", 1},
                      {2.25, "And no noise.", 0.25f},
                      {5.5, "Back to the match.", 0.5f},
                  });
  // Nothing plays between clips, so a plain label keeps the last line it was given.
  At(4.5);
  EXPECT_EQ(label->text(), "Back to the match.");
}

TEST_F(SubtitleFixture, PlayingWritesTheLinesFrameByFrameAndOtherBoundObjectsAreLeftAlone) {
  Make(true);
  director->Play();
  w.Step(kDt);
  EXPECT_EQ(label->text(), "Stay in your room!");
  w.RunFor(4.4, kDt);  // t = 4.45
  EXPECT_EQ(label->text(), "");

  SceneObject& noLabel = w->CreateObject("NoLabel");
  director->SetGenericBinding("Subtitles", &noLabel);
  At(0.5);  // nothing to write into: no crash, the old label keeps what it had
  EXPECT_EQ(label->text(), "");
  director->SetGenericBinding("Subtitles", nullptr);
  At(0.5);
}

}  // namespace
