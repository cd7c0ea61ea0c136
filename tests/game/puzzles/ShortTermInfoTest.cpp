/*
 * Checks that a short message shows for four seconds, that a newer one restarts the time, and that
 * the component works when no scene supplies it.
 */
#include <gtest/gtest.h>

#include "game/puzzles/ShortTermInfo.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

TEST(ShortTermInfo, MessageShowsForFourSecondsAndANewOneRestartsTheTime) {
  TestWorld w;
  SceneObject& line = w->CreateObject("Info");
  auto& group = line.AddComponent<ui::CanvasGroup>();
  group.alpha = 0;
  ShortTermInfo& info = line.AddComponent<ShortTermInfo>();
  info.canvasGroup = &group;
  info.infoText = &line.AddComponent<ui::Text>();
  w.Step();

  info.ShowInformation("Dogs are now calm.");
  EXPECT_EQ(group.alpha, 1);
  w.RunFor(1);
  // Without a restart the line would hide at 4 s, before the check at 4.5 s.
  info.ShowInformation("Finished");
  w.RunFor(3.5);  // 4.5 s after the first message, 3.5 s after the second
  EXPECT_EQ(group.alpha, 1);
  EXPECT_EQ(info.infoText->text(), "Finished");
  // Now 4.1 s after the second message.
  w.RunFor(0.6);
  EXPECT_EQ(group.alpha, 0);
}

TEST(ShortTermInfo, FoundOrCreatedWithoutASceneCopy) {
  TestWorld w;
  // Forgets any earlier instance, so Instance() must find or create one here.
  ShortTermInfo::instance.Reset();
  ShortTermInfo::Instance().ShowInformation("Try Again.");  // no group or text: nothing to show, no crash
  w.RunFor(5);
  EXPECT_EQ(ShortTermInfo::Instance().gameObject().name(), "ShortTermInfo");
}

}  // namespace
