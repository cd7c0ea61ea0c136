/*
 * Checks a label that types its sentence one character at a time and a dialog that slides in from
 * a randomly drawn screen edge. The typewriter tests compare the text at chosen moments and count
 * the end event. The dialog tests predict the edge from a copy of the random generator, show the
 * dialog, and then compare its position early in the slide and after it. In both, the components
 * begin their work only when the world steps.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutscenes/DialogAnimation.h"
#include "game/cutscenes/Typewriter.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

constexpr float kDt = 1.0f / 60.0f;

// Counts the end events and notes when the last one came, so tests can check both that it fired
// once and when.
struct TypewriterFixture : ::testing::Test {
  TestWorld w;
  int ends = 0;
  double endedAt = -1;

  // The authored text is set before the typewriter is added, because the component takes its
  // sentence from the label.
  Typewriter& Make(const std::string& authored, float speed) {
    SceneObject& o = w->CreateObject("HintText");
    o.AddComponent<ui::Text>().SetText(authored);
    o.AddComponent<AudioSource>().playOnAwake = false;
    auto& typer = o.AddComponent<Typewriter>();
    typer.typingSpeed = speed;
    typer.audioClips = {std::make_shared<AudioClip>("KeyClicks", std::vector<float>(200, 0.0f))};
    // The listener captures the fixture, which outlives the typewriter's use in the test.
    typer.EndEvent.AddListener([this] {
      ++ends;
      endedAt = w->time().time();
    });
    return typer;
  }
};

TEST_F(TypewriterFixture, TypesOneCharacterPerStepAndEndsAfterNTimesTheSpeed) {
  Typewriter& typer = Make("Get out!", 0.1f);  // 8 characters: 0.8 s
  EXPECT_EQ(typer.sentence, "Get out!");
  w.Step(kDt);  // the scene starts: the label is cleared and the first character goes in
  // The step has already moved the clock on by one frame, so the typing began one frame earlier.
  const double start = w->time().time() - kDt;
  EXPECT_EQ(typer.typingText->text(), "G");
  EXPECT_EQ(typer.GetComponent<AudioSource>()->clip, typer.audioClips[0]);
  // The letters go in at 0, 0.1, 0.2 and 0.3 seconds, so at about 0.35 four are showing, the last
  // being the space.
  w.RunFor(0.35, kDt);
  EXPECT_EQ(typer.typingText->text(), "Get ");
  w.RunFor(0.4, kDt);
  EXPECT_EQ(typer.typingText->text(), "Get out!");
  // The last character goes in at 0.7 seconds, but the end waits one more interval, until 8 times
  // 0.1.
  EXPECT_EQ(ends, 0);
  w.RunFor(0.1, kDt);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(endedAt - start, 0.8, 2 * kDt);
  w.RunFor(1, kDt);
  EXPECT_EQ(ends, 1);  // once per scene start
  EXPECT_EQ(typer.typingText->text(), "Get out!");
}

TEST_F(TypewriterFixture, EmptySentenceEndsAtOnce) {
  Typewriter& typer = Make("", 0.1f);
  w.Step(kDt);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(typer.typingText->text(), "");
}

TEST_F(TypewriterFixture, AClipNumberPastTheListHandsOverNoClip) {
  Typewriter& typer = Make("ab", 0.1f);
  // The list holds one clip, so 3 is past its end; typing must still finish.
  typer.i = 3;
  w.RunFor(0.5, kDt);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(typer.GetComponent<AudioSource>()->clip, nullptr);
}

// A dialog centred on a 1280 x 720 canvas.
struct DialogFixture : ::testing::Test {
  TestWorld w;
  SceneObject* dialog = nullptr;
  void SetUp() override {
    SceneObject& canvas = w->CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>().SetStretch();
    dialog = &ui::CreateUiObject(canvas, "SettingsDialog");
    // Anchored at the middle of the canvas with a size of 600 by 400, so its resting local
    // position is zero.
    dialog->GetComponent<ui::RectTransform>()->SetFixed({0.5f, 0.5f}, {600, 400});
    dialog->SetActive(false);
    dialog->AddComponent<DialogAnimation>();
    w.Step(kDt);
  }
  Vec3 Local() const { return dialog->transform().localPosition(); }
};

// Which edge each slide starts from, as the seeded generator draws it.
int ExpectedSide(Random copy) { return copy.Range(1, 10000) % 4; }

TEST_F(DialogFixture, SlidesInFromAFreshlyDrawnEdgeEachTimeAndEndsWhereItWasPlaced) {
  std::set<int> sides;
  for (int shown = 0; shown < 8; ++shown) {
    // Must come before the dialog is shown. The helper takes the generator by value, so its draw
    // does not advance the shared one and the dialog then draws the same number.
    const int side = ExpectedSide(Random::Get());
    sides.insert(side);
    dialog->SetActive(true);
    w.Step(kDt);
    const Vec3 start = dialog->transform().position();
    // The centre is at 640, 360, and one frame of the slide may already have passed, so the bounds
    // ask for a place near the edge and not exactly on it.
    switch (side) {
      case 0: EXPECT_GT(start.x, 1100); break;  // from the right edge (x = 1280)
      case 1: EXPECT_LT(start.x, 200); break;   // from the left edge (x = 0)
      case 2: EXPECT_LT(start.y, 150); break;   // from the bottom (y = 0)
      case 3: EXPECT_GT(start.y, 570); break;   // from the top (y = 720)
    }
    w.RunFor(2.1, kDt);
    EXPECT_NEAR(glm::length(Local()), 0.0f, 1e-3f) << "shown " << shown;
    EXPECT_NEAR(glm::distance(dialog->transform().position(), Vec3(640, 360, 0)), 0.0f, 1e-2f);  // centred
    dialog->SetActive(false);
    w.Step(kDt);
  }
  // Eight showings over four possible edges; a dialog stuck on one edge would leave a single entry
  // in the set.
  EXPECT_GE(sides.size(), 3u);  // the edge really changes between showings
}

TEST_F(DialogFixture, ExitSlidesOutAndHides) {
  dialog->SetActive(true);
  w.RunFor(2.1, kDt);
  const int side = ExpectedSide(Random::Get());
  dialog->GetComponent<DialogAnimation>()->exitAnimation();
  w.RunFor(1.0, kDt);
  EXPECT_TRUE(dialog->activeSelf());
  const Vec3 p = dialog->transform().position();
  // The larger of the two offsets is used because the exit may be sideways or vertical. More than
  // 640 from the centre puts the dialog's middle beyond the canvas in either direction.
  EXPECT_GT(std::max(std::abs(p.x - 640), std::abs(p.y - 360)), 640.0f) << "side " << side;
  // The dialog is still active after 1 second and hidden by 1.35, so hiding comes after the slide
  // out.
  w.RunFor(0.35, kDt);
  EXPECT_FALSE(dialog->activeSelf());
  // Shown again, it starts from an edge and ends centred, not where it left.
  dialog->SetActive(true);
  w.RunFor(2.1, kDt);
  EXPECT_NEAR(glm::length(Local()), 0.0f, 1e-3f);
}

}  // namespace
