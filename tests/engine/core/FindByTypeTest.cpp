#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "support/TestWorld.h"

namespace {
using namespace engine;
using sneak::test::TestWorld;

// A small class family: a base, two kinds of it, an unrelated kind, and an interface that is no component.
class Touchable {
 public:
  virtual ~Touchable() = default;
  virtual int Touch() = 0;
};
class Thing : public Component {
  SNEAK_COMPONENT(Thing)
};
class Lamp : public Thing {
  SNEAK_COMPONENT(Lamp)
};
class Button : public Thing, public Touchable {
  SNEAK_COMPONENT(Button)
 public:
  int Touch() override { return 7; }
};
class Plant : public Component {
  SNEAK_COMPONENT(Plant)
};

// What a search of the loaded scenes finds: every object depth-first, every component cast by dynamic_cast.
template <class T>
std::vector<T*> Searched(World& world, bool includeInactive) {
  std::vector<T*> out;
  world.VisitObjects(includeInactive, [&](SceneObject& o) {
    for (const auto& c : o.components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    return false;
  });
  return out;
}

template <class T>
void ExpectSameAsSearch(World& world, const std::string& when) {
  for (bool inactive : {false, true}) {
    SCOPED_TRACE(when + (inactive ? ", inactive included" : ", active only"));
    const std::vector<T*> expected = Searched<T>(world, inactive);
    EXPECT_EQ(world.FindObjectsOfType<T>(inactive), expected);
    EXPECT_EQ(world.FindObjectOfType<T>(inactive), expected.empty() ? nullptr : expected.front());
    std::vector<T*> visited;
    world.ForEachObjectOfType<T>([&](T& t) { visited.push_back(&t); }, inactive);
    EXPECT_EQ(visited.size(), expected.size());
    for (T* t : expected) EXPECT_NE(std::find(visited.begin(), visited.end(), t), visited.end());
  }
}

void ExpectAllSameAsSearch(World& world, const std::string& when) {
  ExpectSameAsSearch<Thing>(world, when);
  ExpectSameAsSearch<Lamp>(world, when);
  ExpectSameAsSearch<Button>(world, when);
  ExpectSameAsSearch<Plant>(world, when);
  ExpectSameAsSearch<Touchable>(world, when);
  ExpectSameAsSearch<Component>(world, when);
}

// Random hierarchies in the active and the persistent scene, changed step by step (components added and
// destroyed, objects switched off, moved, destroyed, kept across loads): the lists answer exactly as the search
// of the scenes did, order included, with few candidates (sorted by place) and many (one walk).
TEST(FindByTypeTest, AnswersAsASearchOfTheScenesWould) {
  for (int objects : {12, 160}) {
    SCOPED_TRACE(std::to_string(objects) + " objects");
    TestWorld w;
    Random rng(99 + static_cast<uint64_t>(objects));
    std::vector<SceneObject*> all;
    auto addComponent = [&](SceneObject& o) {
      switch (rng.Range(0, 4)) {
        case 0: o.AddComponent<Thing>(); break;
        case 1: o.AddComponent<Lamp>(); break;
        case 2: o.AddComponent<Button>(); break;
        default: o.AddComponent<Plant>(); break;
      }
    };
    for (int i = 0; i < objects; ++i) {
      SceneObject* parent = all.empty() || rng.Range(0, 3) == 0 ? nullptr : all[rng.Range(0, (int)all.size())];
      SceneObject& o = parent ? parent->CreateChild("o" + std::to_string(i)) : w->CreateObject("o" + std::to_string(i));
      for (int c = rng.Range(0, 3); c > 0; --c) addComponent(o);
      all.push_back(&o);
    }
    ExpectAllSameAsSearch(w.world(), "built");
    for (int round = 0; round < 12; ++round) {
      const std::string when = "round " + std::to_string(round);
      for (int k = 0; k < 4; ++k) {
        SceneObject& o = *all[rng.Range(0, (int)all.size())];
        switch (rng.Range(0, 6)) {
          case 0: o.SetActive(!o.activeSelf()); break;
          case 1: addComponent(o); break;
          case 2:
            if (!o.components().empty()) w->Destroy(o.components().front().get());
            break;
          case 3: {
            SceneObject& other = *all[rng.Range(0, (int)all.size())];
            if (!other.transform().IsChildOf(o.transform())) o.SetParent(&other);
            break;
          }
          case 4: o.SetParent(nullptr); break;
          default:
            if (round % 4 == 3) w->DontDestroyOnLoad(o);
            break;
        }
      }
      // Destroyed this frame but not gone yet: objects and components on their way out are left out.
      if (round % 3 == 1) {
        SceneObject& doomed = *all[rng.Range(0, (int)all.size())];
        w->Destroy(&doomed);
        ExpectAllSameAsSearch(w.world(), when + ", an object being destroyed");
      }
      ExpectAllSameAsSearch(w.world(), when);
      w.Step();
      // The objects that are left, for the next round.
      all.clear();
      w->VisitObjects(true, [&](SceneObject& o) {
        all.push_back(&o);
        return false;
      });
      ExpectAllSameAsSearch(w.world(), when + ", next frame");
      if (all.empty()) break;
    }
  }
}

// A scene being loaded in the background is not searched until it is activated; the old scene's components
// leave the lists when it goes.
TEST(FindByTypeTest, StagedScenesAreNotFoundAndUnloadedOnesLeave) {
  TestWorld w;
  w.AddScene("Next", [](Scene& s) { s.CreateObject("Staged").AddComponent<Lamp>(); });
  w->CreateObject("Old").AddComponent<Lamp>();
  SceneObject& kept = w->CreateObject("Kept");
  Button& button = kept.AddComponent<Button>();
  w->DontDestroyOnLoad(kept);
  auto op = w->scenes().LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  w.Step();
  w.Step();
  ASSERT_FALSE(op->isDone());
  std::vector<Lamp*> lamps = w->FindObjectsOfType<Lamp>(true);
  ASSERT_EQ(lamps.size(), 1u);
  EXPECT_EQ(lamps[0]->gameObject().name(), "Old");
  op->allowSceneActivation = true;
  w.Step();
  lamps = w->FindObjectsOfType<Lamp>(true);
  ASSERT_EQ(lamps.size(), 1u);
  EXPECT_EQ(lamps[0]->gameObject().name(), "Staged");
  EXPECT_EQ(w->FindObjectOfType<Touchable>(), &button);
  EXPECT_EQ(w->FindObjectOfType<Touchable>()->Touch(), 7);
}

// GetComponent and friends by base class, by the class itself and by an interface, on and below an object.
TEST(FindByTypeTest, ComponentLookupsOnAnObjectFollowTheClassFamily) {
  TestWorld w;
  SceneObject& o = w->CreateObject("O");
  Plant& plant = o.AddComponent<Plant>();
  Button& button = o.AddComponent<Button>();
  Lamp& lamp = o.AddComponent<Lamp>();
  SceneObject& child = o.CreateChild("C");
  Lamp& childLamp = child.AddComponent<Lamp>();
  EXPECT_EQ(o.GetComponent<Thing>(), &button);
  EXPECT_EQ(o.GetComponent<Lamp>(), &lamp);
  EXPECT_EQ(o.GetComponent<Touchable>(), static_cast<Touchable*>(&button));
  EXPECT_EQ(o.GetComponent<Component>(), &plant);
  EXPECT_EQ(o.GetComponents<Thing>(), (std::vector<Thing*>{&button, &lamp}));
  EXPECT_EQ(o.GetComponentsInChildren<Lamp>(), (std::vector<Lamp*>{&lamp, &childLamp}));
  EXPECT_EQ(child.GetComponentInParent<Button>(), &button);
  EXPECT_EQ(child.GetComponent<Touchable>(), nullptr);
  w->Destroy(&button);
  EXPECT_EQ(o.GetComponent<Thing>(), &lamp);
  EXPECT_EQ(o.GetComponent<Touchable>(), nullptr);
  w.Step();
  EXPECT_EQ(o.GetComponents<Thing>(), (std::vector<Thing*>{&lamp}));
}

}  // namespace
