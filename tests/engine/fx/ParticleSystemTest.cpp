/*
 * Fires particles at meshes in a small world and checks hits, messages, counts and lifetimes.
 * Particles come from a direct Emit or, after Play, from a rate and timed bursts, and they move as
 * the world is stepped. When some hit an object, both that object and the spray's own object get a
 * message, and the handler can fetch the details of the hits from the system. Most setups use a
 * straight spray with known speed, so the place and time of a hit can be worked out by hand. The
 * segment tests check the hit geometry directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Mesh.h"
#include "engine/fx/ParticleColliders.h"
#include "engine/fx/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using sneak::test::TestWorld;

namespace {

// Remembers every particle message its object hears, and the events the system gave for it.
class CollisionRecorder : public Component {
  SNEAK_COMPONENT(CollisionRecorder)
 public:
  ParticleSystem* system = nullptr;  // set on the spray's side to fetch events
  std::vector<std::string> heardFrom;
  std::vector<ParticleCollisionEvent> events;
  void OnParticleCollision(SceneObject& other) override {
    heardFrom.push_back(other.name());
    // Left null on the side that is hit, where only the names are recorded.
    if (system) {
      std::vector<ParticleCollisionEvent> frame;
      system->GetCollisionEvents(other, frame);
      // Events are appended, so hits from several frames add up in one list.
      events.insert(events.end(), frame.begin(), frame.end());
    }
  }
};

// Fetches into a fixed array of two, as a handler with a preallocated buffer does.
class Fetcher : public Component {
  SNEAK_COMPONENT(Fetcher)
 public:
  ParticleSystem* ps = nullptr;
  // Starts at -1 so that a message that never came differs from one that fetched nothing.
  int got = -1;
  // The size is the limit: the span passes two slots, and the call reports how many it filled.
  std::vector<ParticleCollisionEvent> room = std::vector<ParticleCollisionEvent>(2);
  void OnParticleCollision(SceneObject& other) override { got = ps->GetCollisionEvents(other, std::span(room)); }
};

class ParticleTest : public ::testing::Test {
 protected:
  // A 2x2x2 box whose near face is at z = 5, each face split into 4x4 quads.
  SceneObject& MakeBox(Vec3 center = {0, 0, 6}) {
    SceneObject& box = tw->CreateObject("Car");
    box.transform().SetPosition(center);
    box.AddComponent<MeshFilter>().mesh = meshes::SubdividedBox({2, 2, 2}, 4);
    return box;
  }
  // A spray at the origin aiming along +Z in a straight line.
  ParticleSystem& MakeSpray() {
    SceneObject& o = tw->CreateObject("Spray");
    auto& ps = o.AddComponent<ParticleSystem>();
    // Nothing is emitted until a test calls Emit or Play, which keeps the counts exact.
    ps.playOnAwake = false;
    // With no angle and no radius each particle starts at the emitter and flies straight along its
    // forward axis.
    ps.shape.angle = 0;
    ps.shape.radius = 0;
    ps.startSpeed = 10;
    ps.startLifetime = 3;
    ps.rateOverTime = 0;
    return ps;
  }
  TestWorld tw;
};

TEST_F(ParticleTest, ParticlesFiredAtABoxHitItsFaceAndBothSidesAreTold) {
  SceneObject& box = MakeBox();
  auto& carSide = box.AddComponent<CollisionRecorder>();
  ParticleSystem& spray = MakeSpray();
  spray.gameObject().transform().SetPosition({0.5f, 0.25f, 0});
  auto& spraySide = spray.gameObject().AddComponent<CollisionRecorder>();
  spraySide.system = &spray;
  spray.Emit(3);

  // The face is 5 units away at 10 units per second, so the drops land after about 0.5 s, well
  // within their lifetime of 3 s.
  tw.RunFor(1.0);
  ASSERT_EQ(spraySide.heardFrom, std::vector<std::string>{"Car"}) << "one message per object per frame";
  ASSERT_EQ(carSide.heardFrom, std::vector<std::string>{"Spray"});
  // The three drops were emitted together and land in the same frame: one message, but three
  // events to fetch.
  ASSERT_EQ(spraySide.events.size(), 3u);
  for (const auto& e : spraySide.events) {
    EXPECT_NEAR(e.intersection.x, 0.5f, 1e-4);
    EXPECT_NEAR(e.intersection.y, 0.25f, 1e-4);
    EXPECT_NEAR(e.intersection.z, 5.0f, 1e-4);
    EXPECT_NEAR(e.normal.z, -1.0f, 1e-4) << "the normal faces the spray";
    EXPECT_EQ(e.colliderObject.Get(), &box);
    EXPECT_NEAR(e.velocity.z, 10.0f, 1e-4);
  }
  EXPECT_EQ(spray.particleCount(), 0) << "drops end where they splash";
}

TEST_F(ParticleTest, HitsFollowTheObjectsPoseScaleAndRotation) {
  SceneObject& box = MakeBox({0, 0, 0});
  // The half depth of 1 becomes 4 along the box's own Z, which the yaw then turns onto the world's
  // X.
  box.transform().SetLocalScale({1, 1, 4});
  box.transform().SetEulerAngles({0, 90, 0});  // the long side now lies along X: the face at x = -4
  ParticleSystem& spray = MakeSpray();
  spray.gameObject().transform().SetPosition({-10, 0.3f, 0.2f});
  spray.gameObject().transform().SetEulerAngles({0, 90, 0});  // aim along +X
  auto& rec = spray.gameObject().AddComponent<CollisionRecorder>();
  rec.system = &spray;
  spray.Emit(1);
  // From x = -10 to the face at -4 is 6 units, or about 0.6 s.
  tw.RunFor(1.0);
  ASSERT_EQ(rec.events.size(), 1u);
  EXPECT_NEAR(rec.events[0].intersection.x, -4.0f, 1e-3);
  EXPECT_NEAR(rec.events[0].intersection.y, 0.3f, 1e-3);
  EXPECT_NEAR(rec.events[0].normal.x, -1.0f, 1e-3);
}

TEST_F(ParticleTest, LayersTheSprayIgnoresAndItsOwnObjectAreNotHit) {
  SceneObject& box = MakeBox();
  box.SetLayer(3);
  ParticleSystem& spray = MakeSpray();
  // A nozzle mesh around the emitter, under the spray's own object.
  SceneObject& nozzle = spray.gameObject().CreateChild("Nozzle");
  // The emitter sits inside this mesh, so each particle has to cross its wall at z = 0.25. Were
  // the spray's own children not left out, the particles would end there.
  nozzle.AddComponent<MeshFilter>().mesh = meshes::SubdividedBox({0.5f, 0.5f, 0.5f}, 1);
  // Clears bit 3 and keeps the rest, so objects on layer 3 are passed through.
  spray.collision.collidesWith = ~(1u << 3);
  auto& rec = spray.gameObject().AddComponent<CollisionRecorder>();
  spray.Emit(2);
  tw.RunFor(1.0);
  EXPECT_TRUE(rec.heardFrom.empty());
  // After one second they are about 10 units out, behind the box, which ends at z = 7.
  EXPECT_EQ(spray.particleCount(), 2) << "they flew on through";
}

TEST_F(ParticleTest, EventsCanBeFetchedIntoABoundedArray) {
  SceneObject& box = MakeBox();
  ParticleSystem& spray = MakeSpray();
  auto& f = spray.gameObject().AddComponent<Fetcher>();
  f.ps = &spray;
  spray.Emit(5);
  tw.RunFor(1.0);
  // Five drops hit in the same frame, but the array has room for two.
  EXPECT_EQ(f.got, 2);
  EXPECT_EQ(f.room[1].colliderObject.Get(), &box);
}

TEST_F(ParticleTest, BouncingParticlesLeaveTheSurfaceAndLoseLifetime) {
  SceneObject& floor = tw->CreateObject("Floor");
  floor.AddComponent<MeshFilter>().mesh = meshes::SubdividedPlane({10, 10}, 2);
  ParticleSystem& ps = MakeSpray();
  ps.gameObject().transform().SetPosition({0, 2, 0});
  ps.gameObject().transform().SetEulerAngles({90, 0, 0});  // aim down
  ps.collision.bounce = 1;
  ps.collision.lifetimeLoss = 0.25f;
  ps.startLifetime = 10;
  ps.Emit(1);
  // The fall of 2 units takes about 0.2 s, which leaves 0.3 s for the climb after the bounce.
  tw.RunFor(0.5);
  ASSERT_EQ(ps.particleCount(), 1);
  const Particle& p = ps.particles()[0];
  EXPECT_GT(p.position.y, 0.0f);
  EXPECT_GT(p.velocity.y, 0.0f) << "it bounced back up";
  // The loss is added to the age: a quarter of the 10 s lifetime is 2.5 s, on top of the half
  // second that has really passed.
  EXPECT_GT(p.age, 2.5f);
}

TEST_F(ParticleTest, BurstsRateAndTheMaximumCount) {
  ParticleSystem& ps = MakeSpray();
  ps.collision.enabled = false;
  ps.startLifetime = 100;
  ps.looping = false;
  ps.duration = 1;
  ps.rateOverTime = 30;
  // Each burst gives a time, a count, a number of repeats and the interval between them. The
  // second one fires 20 at 0.5, 0.6 and 0.7 s, 60 in all.
  ps.bursts = {{0, 50, 1, 0.01f}, {0.5f, 20, 3, 0.1f}};
  ps.Play();
  tw.Step(0.25f);
  // The rate asks for 30 * 0.25 = 7.5 particles and 7 appear. The half is carried over, or the
  // total below would fall short of 30.
  EXPECT_EQ(ps.particleCount(), 50 + 7);  // the first burst and a quarter second of the rate
  tw.RunFor(1.0, 0.05f);
  // The run goes on to 1.25 s, but the rate stops at the duration of 1 s, after 30 particles.
  EXPECT_EQ(ps.particleCount(), 50 + 60 + 30);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying()) << "a finished cycle plays until its particles are gone";

  ps.Clear();
  // Clearing removes the particles at once, but the system notices that it has finished only
  // during the next frame.
  tw.Step();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());

  ps.maxParticles = 40;
  ps.Play();
  tw.Step(0.25f);
  // The burst of 50 alone goes beyond the maximum, so it is cut to 40.
  EXPECT_EQ(ps.particleCount(), 40);
}

// What code or a scene event asks beyond the most a system may hold is not emitted, and asking costs no more
// than the particles that fit: a rate beyond any integer, bursts of two billion fired two billion times at once.
TEST_F(ParticleTest, AskingForMoreThanTheMaximumEmitsOnlyWhatFits) {
  ParticleSystem& ps = MakeSpray();
  ps.collision.enabled = false;
  ps.startLifetime = 100;
  ps.duration = 1;
  ps.maxParticles = 100;
  ps.rateOverTime = 1e12f;
  // An interval of zero makes all repeats due in the same frame. Count times repeats is about
  // 4.6e18, far beyond a 32-bit integer.
  ps.bursts = {{0, 2147483647, 2147483647, 0}};
  ps.Play();
  tw.Step(0.25f);
  EXPECT_EQ(ps.particleCount(), 100);
  ps.Clear();
  // With the rate at zero, only the bursts can refill the system in the last part.
  ps.rateOverTime = 0;
  ps.Emit(2147483647);
  EXPECT_EQ(ps.particleCount(), 100);
  // The next cycle's bursts still fire once there is room.
  ps.Clear();
  // The cycle stands at 0.25 s of 1 s, so another second carries it into the next cycle, where the
  // burst is due again.
  tw.RunFor(1.0, 0.25f);
  EXPECT_EQ(ps.particleCount(), 100);
}

TEST_F(ParticleTest, ALoopingSystemFiresItsBurstsEveryCycle) {
  ParticleSystem& ps = MakeSpray();
  ps.collision.enabled = false;
  // Nothing expires within the 3.5 s run, so the count is the sum of the bursts: four times 10.
  ps.startLifetime = 100;
  ps.duration = 1;
  ps.bursts = {{0, 10, 1, 0.01f}};
  ps.Play();
  tw.RunFor(3.5, 0.1f);
  EXPECT_EQ(ps.particleCount(), 40);  // at 0, 1, 2 and 3 s
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleTest, LifetimeExpiresInGameTimeAndStopKeepsOrClearsParticles) {
  ParticleSystem& ps = MakeSpray();
  ps.collision.enabled = false;
  ps.startLifetime = 1;
  ps.Emit(10);
  tw->time().SetTimeScale(0.0001f);
  // Five real seconds add only 0.0005 s of game time to the particles' age.
  tw.RunFor(5);
  EXPECT_EQ(ps.particleCount(), 10) << "a paused game holds its particles";
  tw->time().SetTimeScale(1);
  // 59 frames are about 0.983 s, just under the lifetime of 1 s; two more make about 1.017 s.
  tw.StepFrames(59);
  EXPECT_EQ(ps.particleCount(), 10);
  tw.StepFrames(2);
  EXPECT_EQ(ps.particleCount(), 0);

  ps.rateOverTime = 100;
  ps.Play();
  tw.StepFrames(30);
  const int live = ps.particleCount();
  // Half a second at 100 per second gives about 50, so 40 leaves some slack.
  EXPECT_GT(live, 40);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  tw.Step();
  EXPECT_EQ(ps.particleCount(), live) << "stopping ends the emission, not the drops in the air";
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  // With true, the live particles are removed at once, without waiting for a step.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, TheConeSpreadsWithinItsAngleAndTheSameSeedRepeatsTheSpray) {
  auto sprayDirections = [](uint64_t seed) {
    // The seed goes to the world, and no other input differs between the three runs.
    TestWorld w(seed);
    auto& ps = w->CreateObject("Spray").AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape.angle = 30;
    ps.shape.radius = 0.5f;
    ps.startSpeed = 1;
    ps.Emit(200);
    std::vector<Vec3> out;
    // No frame is stepped after Emit, so these are the velocities and positions the particles were
    // given at birth.
    for (const Particle& p : ps.particles()) out.push_back(p.velocity);
    for (const Particle& p : ps.particles()) {
      EXPECT_LE(math::Angle(p.velocity, math::kForward), 30.01f);
      EXPECT_LE(glm::length(Vec2(p.position.x, p.position.y)), 0.5001f);
    }
    return out;
  };
  auto a = sprayDirections(7);
  auto b = sprayDirections(7);
  auto c = sprayDirections(8);
  // Compared exactly: the same seed must replay the same numbers, not merely similar ones.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  float widest = 0;
  for (const Vec3& v : a) widest = std::max(widest, math::Angle(v, math::kForward));
  EXPECT_GT(widest, 20.0f) << "the spray fills the cone";
}

TEST(SegmentTests, SegmentsAgainstTrianglesAndBoxes) {
  float t = 0;
  const Vec3 a{-1, -1, 0}, b{1, -1, 0}, c{0, 1, 0};
  EXPECT_TRUE(SegmentTriangle({0, 0, -1}, {0, 0, 2}, a, b, c, t));
  // The second argument is a displacement and not an end point, and t is the fraction of it
  // covered at the hit: from z = -1 with a move of 2, the plane at 0 is halfway.
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_TRUE(SegmentTriangle({0, 0, 1}, {0, 0, -2}, a, b, c, t)) << "both sides";
  // The move of 0.5 ends at z = -0.5, before the triangle's plane.
  EXPECT_FALSE(SegmentTriangle({0, 0, -1}, {0, 0, 0.5f}, a, b, c, t)) << "stops short";
  EXPECT_FALSE(SegmentTriangle({3, 0, -1}, {0, 0, 2}, a, b, c, t)) << "passes beside";
  EXPECT_FALSE(SegmentTriangle({0, 0, -1}, {1, 0, 0}, a, b, c, t)) << "parallel";
  EXPECT_TRUE(SegmentHitsBox({-5, 0.5f, 0.5f}, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(SegmentHitsBox({-5, 1.5f, 0.5f}, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}));
  // Starting at x = -5, a move of 4 ends at -1 and does not reach the box.
  EXPECT_FALSE(SegmentHitsBox({-5, 0.5f, 0.5f}, {4, 0, 0}, {0, 0, 0}, {1, 1, 1}));
}

}  // namespace

namespace {

TEST(ParticlePlayOnAwake, StartsOnTheFirstFrameWithTheFieldsSetAfterAdding) {
  TestWorld tw;
  auto& on = tw->CreateObject("On").AddComponent<ParticleSystem>();
  // Set after AddComponent, so the automatic start has to wait for the first frame to see these
  // values.
  on.rateOverTime = 60;
  on.collision.enabled = false;
  auto& off = tw->CreateObject("Off").AddComponent<ParticleSystem>();
  off.playOnAwake = false;
  EXPECT_FALSE(on.isPlaying());
  tw.Step(0.25f);
  EXPECT_TRUE(on.isPlaying());
  // 60 per second over a quarter second gives 15, so the first frame already emits for its whole
  // length.
  EXPECT_EQ(on.particleCount(), 15);
  EXPECT_FALSE(off.isPlaying());
  EXPECT_EQ(off.particleCount(), 0);
}

}  // namespace
