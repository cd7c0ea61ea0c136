#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace engine;
using sneak::test::PhysicsTest;

std::vector<std::string>* g_log = nullptr;

// Writes every contact it hears of as "<object> <kind> <other object>".
class ContactLog : public Component {
  SNEAK_COMPONENT(ContactLog)
 public:
  void Note(const char* kind, const SceneObject& other) {
    if (g_log) g_log->push_back(gameObject().name() + " " + kind + " " + other.name());
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other.gameObject()); }
  void OnTriggerStay(Collider& other) override { Note("stay", other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Note("exit", other.gameObject()); }
  void OnCollisionEnter(const Collision& c) override {
    Note("hit", *c.gameObject());
    lastCollision = c;
  }
  void OnTriggerEnter2D(Collider2D& other) override { Note("enter2D", other.gameObject()); }
  Collision lastCollision;
};

// Switches its object's collider off on the first enter, like the dogs once they are fed.
class SwitchOff : public Component {
  SNEAK_COMPONENT(SwitchOff)
 public:
  void OnTriggerEnter(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

class ContactTest : public PhysicsTest {
 protected:
  ContactTest() { g_log = &log; }
  ~ContactTest() override { g_log = nullptr; }

  // A kinematic mover: a ball with a kinematic body, moved by its transform like a carried object.
  SceneObject& Mover(const std::string& name, Vec3 at) {
    SceneObject& o = Ball(name, at, 0.25f);
    auto& body = o.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.SetKinematic(true);
    o.AddComponent<ContactLog>();
    return o;
  }
  SceneObject& Volume(const std::string& name, Vec3 at) {
    SceneObject& o = Box(name, at, {2, 2, 2}, LayerMask::NameToLayer("Trigger"), true);
    o.AddComponent<ContactLog>();
    return o;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  using Lines = std::vector<std::string>;
  std::vector<std::string> log;
};

TEST_F(ContactTest, EnterThenStayEveryStepThenExitOnBothObjects) {
  Volume("finish", {0, 0, 0});
  SceneObject& child = Mover("child", {5, 0, 0});
  w.Step();
  EXPECT_TRUE(Take().empty());
  child.transform().SetPosition({0.5f, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"finish enter child", "child enter finish"}));
  w.Step();
  w.Step();
  EXPECT_EQ(Take(), (Lines{"finish stay child", "child stay finish", "finish stay child", "child stay finish"}));
  child.transform().SetPosition({5, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"finish exit child", "child exit finish"}));
  w.Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTest, DisablingOrDestroyingAColliderInsideATriggerEndsTheContactAtOnce) {
  struct Case {
    const char* name;
    int action;  // 0 disable the mover's collider, 1 deactivate the mover, 2 destroy it, 3 disable the trigger
  };
  for (const Case& c : {Case{"disable", 0}, Case{"deactivate", 1}, Case{"destroy", 2}, Case{"trigger off", 3}}) {
    SCOPED_TRACE(c.name);
    SceneObject& dogs = Volume("dogs", {0, 0, 0});
    SceneObject& child = Mover("child", {0, 0, 0});
    w.Step();
    ASSERT_EQ(Take(), (Lines{"dogs enter child", "child enter dogs"}));
    switch (c.action) {
      case 0: child.GetComponent<Collider>()->SetEnabled(false); break;
      case 1: child.SetActive(false); break;
      case 2: w->Destroy(&child); break;
      case 3: dogs.GetComponent<Collider>()->SetEnabled(false); break;
    }
    w.Step();
    const Lines got = Take();
    // The object going away hears of it too unless it is being destroyed.
    if (c.action == 2) {
      EXPECT_EQ(got, (Lines{"dogs exit child"}));
    } else {
      EXPECT_EQ(got, (Lines{"dogs exit child", "child exit dogs"}));
    }
    w.Step();
    EXPECT_TRUE(Take().empty());
    w->Destroy(&dogs);
    if (c.action != 2) w->Destroy(&child);
    w.Step();
    Take();
  }
}

TEST_F(ContactTest, SceneryDoesNotReportScenery) {
  Volume("rug", {0, 0, 0});
  Box("floor", {0, -1, 0}, {10, 1, 10});
  Ball("vase", {0, 0, 0}, 0.5f).AddComponent<ContactLog>();
  w.StepFrames(3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTest, TwoTriggersReportEachOtherWhenOneMoves) {
  Volume("a", {0, 0, 0});
  SceneObject& b = Volume("b", {5, 0, 0});
  b.AddComponent<Rigidbody>().SetKinematic(true);
  w.Step();
  EXPECT_TRUE(Take().empty());
  b.transform().SetPosition({1, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
}

// Contacts follow every way a collider can come or go without its object moving: its centre, its size, its
// trigger switch, and a moving trigger that meets still scenery.
TEST_F(ContactTest, ContactsFollowCentreSizeAndTriggerSwitchAsWellAsTransforms) {
  SceneObject& rug = Volume("rug", {0, 0, 0});
  SceneObject& child = Mover("child", {3, 0, 0});
  w.Step();
  EXPECT_TRUE(Take().empty());
  rug.GetComponent<Collider>()->center = {3, 0, 0};  // the volume now covers the ball; its object has not moved
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug enter child", "child enter rug"}));
  rug.GetComponent<Collider>()->center = {0, 0, 0};
  child.transform().SetPosition({0, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug stay child", "child stay rug"}));
  rug.GetComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  rug.transform().SetPosition({0, 5, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug exit child", "child exit rug"}));
  rug.transform().SetPosition({0, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug enter child", "child enter rug"}));
  rug.GetComponent<Collider>()->isTrigger = false;  // solid now: a trigger contact no more
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug exit child", "child exit rug"}));
  rug.GetComponent<Collider>()->isTrigger = true;
  w.Step();
  EXPECT_EQ(Take(), (Lines{"rug enter child", "child enter rug"}));
  // A trigger carried on a body meets still scenery, which a still trigger would not report.
  Box("wall", {0, 0, 8}).AddComponent<ContactLog>();
  SceneObject& sensor = Volume("sensor", {0, 0, 12});
  sensor.AddComponent<Rigidbody>().SetKinematic(true);
  w.Step();
  Take();
  sensor.transform().SetPosition({0, 0, 9});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"wall enter sensor", "sensor enter wall", "rug stay child", "child stay rug"}));
}

TEST_F(ContactTest, ACallbackThatSwitchesOffItsOwnTriggerEndsCleanly) {
  // The dogs switch their own collider off when they are fed, from inside the enter report.
  SceneObject& dogs = Volume("dogs", {0, 0, 0});
  dogs.AddComponent<SwitchOff>();
  Mover("child", {0, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"dogs enter child", "child enter dogs", "dogs exit child", "child exit dogs"}));
  w.StepFrames(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(ContactTest, AFallingBodyReportsOneCollisionEnterToBothObjects) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactLog>();
  SceneObject& link = Box("link", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
  link.AddComponent<Rigidbody>();
  link.AddComponent<ContactLog>();
  Collision landed;
  for (int i = 0; i < 120 && log.empty(); ++i) w.Step();
  ASSERT_EQ(Take(), (Lines{"floor hit link", "link hit floor"}));
  const Collision& seen = link.GetComponent<ContactLog>()->lastCollision;
  EXPECT_EQ(seen.gameObject()->name(), "floor");
  ASSERT_FALSE(seen.contacts.empty());
  EXPECT_GT(seen.contacts[0].normal.y, 0.9f);  // from the floor up towards the link
  EXPECT_GT(seen.relativeVelocity.y, 1.0f);    // the floor comes up at the falling link
  EXPECT_LT(
      link.GetComponent<ContactLog>()->lastCollision.relativeVelocity.y +
          w->FindObjectOfType<BoxCollider>()->gameObject().GetComponent<ContactLog>()->lastCollision.relativeVelocity.y,
      1e-3f);
  w.StepFrames(30);
  EXPECT_TRUE(Take().empty());  // resting on it is no new collision
}

TEST_F(ContactTest, ATriggerRidingOnAFallingBodyIsReportedInTheStepItArrives) {
  // A parcel falls with a sensor volume hung beside it; the sensor comes down into the dogs' volume. The step that
  // moves the parcel moves its sensor too, and the contact is told in that same step, not a step late.
  Volume("dogs", {3, 0, 0});  // top at y = 1
  SceneObject& parcel = Box("parcel", {0, 4, 0}, {0.2f, 0.2f, 0.2f});
  parcel.AddComponent<Rigidbody>();
  auto& sensor = parcel.AddComponent<SphereCollider>();
  sensor.radius = 0.25f;
  sensor.center = {3, 0, 0};
  sensor.isTrigger = true;
  bool told = false;
  for (int i = 0; i < 120 && !told; ++i) {
    w.Step();
    told = !Take().empty();
    const float gap = parcel.transform().position().y - 0.25f - 1.0f;  // the sensor's bottom above the volume's top
    if (gap > 0.01f) {
      EXPECT_FALSE(told) << "told at a gap of " << gap;
    }
    if (gap < -0.01f) {
      EXPECT_TRUE(told) << "not told at a depth of " << -gap;
    }
  }
  EXPECT_TRUE(told);
}

TEST_F(ContactTest, TwoDimensionalTriggerReportsEnterOnceToBothObjects) {
  SceneObject& respawn = w->CreateObject("respawn");
  auto& zone = respawn.AddComponent<BoxCollider2D>();
  zone.size = {4, 1};
  zone.isTrigger = true;
  respawn.AddComponent<ContactLog>();
  SceneObject& ball = w->CreateObject("ball");
  ball.transform().SetPosition({0, 3, 7});  // Z does not matter
  ball.AddComponent<CircleCollider2D>().radius = 0.5f;
  ball.AddComponent<ContactLog>();
  w.Step();
  EXPECT_TRUE(Take().empty());
  ball.transform().SetPosition({1.5f, 0.9f, -3});  // touching the top edge
  w.Step();
  EXPECT_EQ(Take(), (Lines{"respawn enter2D ball", "ball enter2D respawn"}));
  w.StepFrames(3);
  EXPECT_TRUE(Take().empty());
  ball.transform().SetPosition({0, 5, 0});
  w.Step();
  ball.transform().SetPosition({0, 0, 0});
  w.Step();
  EXPECT_EQ(Take(), (Lines{"respawn enter2D ball", "ball enter2D respawn"}));
}

TEST(Overlap2DTest, CirclesAndTurnedBoxes) {
  Shape2D box;
  box.halfExtents = {2, 0.5f};
  box.angle = glm::radians(90.0f);  // now 1 wide and 4 tall
  Shape2D circle;
  circle.circle = true;
  circle.radius = 0.4f;
  struct Case {
    Vec2 at;
    bool overlaps;
  };
  for (const Case& c :
       {Case{{0, 1.9f}, true}, Case{{0.85f, 0}, true}, Case{{1.0f, 0}, false}, Case{{0, 2.5f}, false}}) {
    circle.center = c.at;
    EXPECT_EQ(Overlaps(circle, box), c.overlaps) << c.at.x << "," << c.at.y;
    EXPECT_EQ(Overlaps(box, circle), c.overlaps);
  }
  Shape2D other;
  other.halfExtents = {0.5f, 0.5f};
  other.angle = glm::radians(45.0f);
  other.center = {1.2f, 0};  // diamond reaching 0.707 towards the box's edge at 0.5
  EXPECT_TRUE(Overlaps(box, other));
  other.center = {1.3f, 0};
  EXPECT_FALSE(Overlaps(box, other));
}

}  // namespace
