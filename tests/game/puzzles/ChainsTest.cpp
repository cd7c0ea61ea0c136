/*
 * Tests a chained door from the pliers check to the last fallen link. Build makes the door, the
 * handler and the links, then steps once, so the scene start is over before a test calls
 * StartUnlockChains. With the pliers carried, that call uses them up, turns off the collider and
 * frees the first link; the others follow at intervals while the test steps the world. The
 * handler's object going inactive marks the end, with the door open by then. The last test drops a
 * single link without a handler.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PuzzleFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/puzzles/ChainHandler.h"

namespace {
using namespace engine;

// A chained door: the chains' handler (with the collider the look ray finds), links hanging on
// kinematic bodies, and the locked door behind them.
struct ChainsFixture : sneak::test::PuzzleFixture {
  void Build(int links) {
    SceneObject& doorObject = w->CreateObject("ChainedDoor");
    door = &doorObject.AddComponent<SimpleDoubleAnimationObj>();
    door->isLocked = true;
    door->endPosition = {1, 0, 0};
    SceneObject& chainsObject = w->CreateObject("Chains");
    chainsObject.transform().SetPosition({0, 1, 0});
    collider = &chainsObject.AddComponent<BoxCollider>();
    chains = &chainsObject.AddComponent<ChainHandler>();
    chains->door = door;
    for (int i = 0; i < links; ++i) {
      // Beside the handler, not below it: the handler's object goes away once the links are off, and
      // the links must stay to fall.
      SceneObject& link = w->CreateObject("Link" + std::to_string(i));
      link.transform().SetPosition({0.3f * static_cast<float>(i), 2, 0});
      link.AddComponent<BoxCollider>().size = {0.1f, 0.1f, 0.1f};
      link.AddComponent<Rigidbody>().isKinematic = true;
      chains->simpleChain.emplace_back(&link.AddComponent<SimpleChain>());
      // Kept apart from the handler's own list, so Dropped can still count after the handler's
      // object has gone inactive.
      bodies.push_back(link.GetComponent<Rigidbody>());
    }
    w.Step();
  }
  int Dropped() const {
    // A link counts as dropped once its body stops being kinematic, whether or not it has moved
    // yet.
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](Rigidbody* b) { return !b->isKinematic; }));
  }

  SimpleDoubleAnimationObj* door = nullptr;
  BoxCollider* collider = nullptr;
  ChainHandler* chains = nullptr;
  std::vector<Rigidbody*> bodies;
};

TEST_F(ChainsFixture, WithoutPliersNothingChanges) {
  Build(3);
  Carry(InventoryItemName::Cassette);
  chains->StartUnlockChains();
  w.RunFor(1);
  EXPECT_EQ(Message(), "You need to find a piler to untangle chains.");
  EXPECT_EQ(Dropped(), 0);
  EXPECT_TRUE(door->isLocked);
  EXPECT_FALSE(door->isAtEnd);
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(chains->gameObject().activeSelf());
  EXPECT_TRUE(CompletedHints().empty());
  EXPECT_EQ(inventory->items.size(), 1u);
}

TEST_F(ChainsFixture, LinksFallOneByOneAndTheDoorOpensAfterTheLast) {
  constexpr int kLinks = 4;
  constexpr float kDt = 0.01f;
  Build(kLinks);
  const auto cassette = Carry(InventoryItemName::Cassette);
  Carry(InventoryItemName::Piler);
  chains->StartUnlockChains();
  EXPECT_EQ(Dropped(), 1);  // the first link at once
  EXPECT_FALSE(collider->enabled());
  ASSERT_EQ(inventory->items.size(), 1u);  // the pliers are used up, the cassette stays
  EXPECT_EQ(inventory->items[0], cassette);

  // Starts with 0 because the first link fell inside StartUnlockChains, before any step.
  std::vector<double> dropTimes{0};
  double t = 0;
  // The limit of one second ends the loop if the handler never goes inactive; the checks below
  // then fail instead of the test hanging.
  while (chains->gameObject().activeSelf() && t < 1) {
    EXPECT_TRUE(door->isLocked) << "the door opens only after the last link, t=" << t;
    w.Step(kDt);
    t += kDt;
    while (static_cast<int>(dropTimes.size()) < Dropped()) dropTimes.push_back(t);
  }
  ASSERT_EQ(dropTimes.size(), static_cast<size_t>(kLinks));
  // Two links freed in the same frame would share one time, and their gap of 0 would fail here.
  for (size_t i = 1; i < dropTimes.size(); ++i) {
    EXPECT_NEAR(dropTimes[i] - dropTimes[i - 1], ChainHandler::kDropInterval, kDt + 1e-4) << "link " << i;
  }
  // Each wait ends on a whole frame, so the total may run a frame long per link.
  EXPECT_GE(t, kLinks * ChainHandler::kDropInterval - 1e-4);
  // Four links give three gaps but four waits: the last wait runs from the fourth drop to the
  // opening of the door.
  EXPECT_LE(t, kLinks * (ChainHandler::kDropInterval + kDt) + 1e-4);
  EXPECT_FALSE(door->isLocked);
  EXPECT_TRUE(door->isAtEnd);
  EXPECT_FALSE(chains->gameObject().activeSelf());
  EXPECT_EQ(CompletedHints(), std::vector<int>{1});
  EXPECT_TRUE(bodies[0]->gameObject().activeInHierarchy());
}

TEST_F(ChainsFixture, NoLinksOpenTheDoorAtOnceAndOpenedChainsIgnoreThePliers) {
  Build(0);
  Carry(InventoryItemName::Piler);
  // The same handler serves both halves: first marked as opened, where the call must leave door
  // and pliers alone, then unmarked, where an empty list opens the door within the call, with no
  // step in between.
  chains->Opened = true;
  chains->StartUnlockChains();
  EXPECT_TRUE(door->isLocked);
  EXPECT_EQ(inventory->items.size(), 1u);

  chains->Opened = false;
  chains->StartUnlockChains();
  EXPECT_FALSE(door->isLocked);
  EXPECT_TRUE(door->isAtEnd);
  EXPECT_EQ(CompletedHints(), std::vector<int>{1});
  EXPECT_TRUE(inventory->items.empty());
}

TEST(SimpleChainDrop, ALinkLetGoFallsUnderGravity) {
  sneak::test::TestWorld w;
  SceneObject& link = w->CreateObject("Link");
  link.transform().SetPosition({0, 5, 0});
  link.AddComponent<BoxCollider>();
  Rigidbody& body = link.AddComponent<Rigidbody>();
  body.SetKinematic(true);
  SimpleChain& chain = link.AddComponent<SimpleChain>();
  w.RunFor(0.3);
  // Still at its height after 0.3 seconds, so a kinematic body is not pulled down. At 9.81 units
  // per second squared, the free half second below covers about 1.2 units, well past the 0.5 that
  // is asked for.
  EXPECT_FLOAT_EQ(link.transform().position().y, 5);
  chain.DropMe();
  w.RunFor(0.5);
  EXPECT_LT(link.transform().position().y, 4.5f);
}

}  // namespace
