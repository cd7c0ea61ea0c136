#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {
using namespace engine;

TEST(Smoke, StepsAFrame) {
  sneak::test::TestWorld w;
  w.Step();
  EXPECT_EQ(w->time().frameCount(), 1u);
}
}  // namespace
