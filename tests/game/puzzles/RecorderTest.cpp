/*
 * Tests the recorder in its two steps: FatherCallsMother puts the carried cassette in, and
 * StartRecorder plays the call that sends the Mother off. The fixture adds a sound manager holding
 * just that one clip, a Mother and the recorder to the shared puzzle services. Playing too early
 * may only change the message; inserting takes one cassette, and each later play starts the sound
 * again.
 */
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/ai/MotherHandler.h"
#include "game/puzzles/Recorder.h"

namespace {
using namespace engine;

// The recorder, the sound manager with the recorded call, and a Mother at the sink.
struct RecorderFixture : sneak::test::PuzzleFixture {
  void SetUp() override {
    PuzzleFixture::SetUp();
    // The shared SetUp does not clear this instance, so it is done here before a new Mother is
    // created.
    MotherHandler::instance.Reset();
    auto data = std::make_shared<SoundData>();
    call = AudioClip::Silence("MotherComeHere", 3);
    data->sounds.push_back({"MotherComeHere", SoundName::MotherComeHere, call, false});
    sounds = &w->CreateObject("SoundManager").AddComponent<SoundManager>();
    sounds->data = data;
    mother = &w->CreateObject("Mother").AddComponent<MotherHandler>();
    recorder = &w->CreateObject("Recorder").AddComponent<Recorder>();
    w.Step();
  }
  // Sounds the manager is playing on its own short-lived objects.
  int CallsPlaying() const {
    int playing = 0;
    for (const auto& child : sounds->gameObject().children()) {
      auto* source = child->GetComponent<AudioSource>();
      // Compares the clip itself, so other sounds do not count, and leaves out sources that have
      // already stopped.
      if (source && source->clip == call && source->isPlaying()) ++playing;
    }
    return playing;
  }

  std::shared_ptr<AudioClip> call;
  SoundManager* sounds = nullptr;
  MotherHandler* mother = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(RecorderFixture, PlayingBeforeTheCassetteIsInSaysWhereItIs) {
  recorder->StartRecorder();
  EXPECT_EQ(Message(), "You need to insert a cassette first.");
  // Carrying the cassette is not enough: the message changes to say where it belongs, but nothing
  // plays and it is not taken.
  const auto cassette = Carry(InventoryItemName::Cassette);
  recorder->StartRecorder();
  EXPECT_EQ(Message(), "You need to insert a cassette first in recorder.");
  EXPECT_EQ(CallsPlaying(), 0);
  EXPECT_FALSE(mother->isDoingSomething);
  EXPECT_TRUE(CompletedHints().empty());
  EXPECT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(inventory->items[0], cassette);
}

TEST_F(RecorderFixture, InsertingTakesTheCassetteOnceAndPlayingSendsTheMother) {
  recorder->FatherCallsMother();
  EXPECT_EQ(Message(), "You need to insert a cassette first.");
  EXPECT_FALSE(recorder->hasCassette);

  const auto cassette = Carry(InventoryItemName::Cassette);
  const auto pliers = Carry(InventoryItemName::Piler);
  recorder->FatherCallsMother();
  EXPECT_TRUE(recorder->hasCassette);
  EXPECT_EQ(Message(), "Now go to your laptop and play the cassette from your room.");
  ASSERT_EQ(inventory->items.size(), 1u);
  EXPECT_EQ(inventory->items[0], pliers);

  // With one already inserted, the call must answer with a different message and leave both the
  // pliers and this cassette, hence two items.
  Carry(InventoryItemName::Cassette);  // a second cassette stays in the pocket
  recorder->FatherCallsMother();
  EXPECT_EQ(Message(), "Play the cassette from your room from your laptop.");
  EXPECT_EQ(inventory->items.size(), 2u);

  recorder->StartRecorder();
  EXPECT_EQ(CompletedHints(), std::vector<int>{4});
  EXPECT_EQ(CallsPlaying(), 1);
  EXPECT_TRUE(mother->isDoingSomething);  // on her way to the Father

  recorder->StartRecorder();  // every press plays the call again
  // No step lies between the two presses, so the first call is still playing and both are counted.
  EXPECT_EQ(CallsPlaying(), 2);
  // This fits one hint shown at the scene start and one step for each of the two plays: 1 + 2 = 3.
  // The second play completes position 4 again, yet still moves the sequence on.
  EXPECT_EQ(hints->hintCount, 3);
}

}  // namespace
