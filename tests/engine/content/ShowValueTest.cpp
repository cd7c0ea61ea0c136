/*
 * Checks the text produced for the registered fields of a component. Shown() goes from the
 * component's dynamic type to its registration, then to the named field, and asks that field for
 * its text. One source of values is the Lobby scene in the test data; the other is code that fills
 * a Panel with empty, odd and long values. The fixture points the content directory at the test
 * data before a scene can be installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "tests/support/TestWorld.h"

namespace {

using contenttest::Door;
using contenttest::Switch;
using engine::content::TypeRegistry;

// A switch with a field of its own and one read by a function, to see inherited and custom fields shown.
class Panel : public Switch {
  SNEAK_COMPONENT(Panel)
 public:
  std::vector<std::string> hints;
};

// Has to run before Shown() is given a Panel, which would otherwise come back as "not registered".
// Base<Switch>() brings in the inherited fields, so looking up "kind" on a Panel works without
// listing it again.
void RegisterPanel() {
  TypeRegistry::Global().Register<Panel>("ShowTestPanel", [](auto& r) {
    r.template Base<Switch>();
    r.Field("hints", &Panel::hints);
    // A custom entry has a function that reads it but no member to print, hence the "(not shown)"
    // expected below.
    r.Custom("code", [](Panel&, const engine::content::Json&, engine::content::ReadContext&,
                        const engine::content::PathRef&) { return true; });
  });
}

// The text the overlay shows for one field of a registered component.
std::string Shown(const engine::Component& component, const std::string& field) {
  // typeid on a reference to a polymorphic object gives the dynamic type, so a Panel passed as a
  // Component finds Panel's own entry.
  const auto* type = TypeRegistry::Global().Find(typeid(component));
  // A failed lookup returns a readable text, so the failing comparison says what was missing.
  if (!type) return "(type " + std::string(component.TypeName()) + " not registered)";
  const auto* info = type->FindField(field);
  if (!info) return "(no field " + field + ")";
  // The const_cast is needed because the component arrives const while cast works on a plain
  // Component pointer.
  return info->Show(type->cast(const_cast<engine::Component*>(&component)));
}

struct ShownCase {
  const char* field;
  const char* text;
};

class ShowValueTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::content::SetContentDir(SNEAK_TEST_DATA); }
  void TearDown() override { engine::content::SetContentDir(SNEAK_CONTENT_DIR); }

  // The returned component belongs to the scene object, so the reference is good only while that
  // object exists.
  Switch& LoadLobbyPanel() {
    std::string error;
    EXPECT_TRUE(engine::content::InstallContent(world.world(), &error)) << error;
    world.LoadNow("Lobby");
    engine::SceneObject* panel = world->Find("Panel");
    EXPECT_NE(panel, nullptr);
    return *panel->GetComponent<Switch>();
  }

  sneak::test::TestWorld world;
};

TEST_F(ShowValueTest, FieldsLoadedFromASceneShowTheirValues) {
  Switch& s = LoadLobbyPanel();
  // References show the name of the object they lead to, for a component (door) as well as for an
  // object (target). turn is held as a quaternion but shown as three angles.
  const ShownCase cases[] = {
      {"count", "7"},
      {"speed", "2.5"},
      {"armed", "true"},
      {"label", "\"Main\""},
      {"offset", "(0, 1, 0)"},
      {"turn", "(0, 180, 0)"},
      {"tint", "(1, 0, 0, 0.5)"},
      {"kind", "Lever"},
      {"codes", "[3 items: 4, 1, 9]"},
      {"mask", "[0, 6, 9]"},
      {"door", "BackDoor"},
      {"frontDoor", "FrontDoor"},
      {"target", "Lamp"},
      {"anchor", "Lamp"},
      {"limits", "{low = -1, high = 3}"},
      {"item", "Items/Key"},
      {"onPress", "5 listeners"},
      {"onSlide", "2 listeners"},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(Shown(s, c.field), c.text) << c.field;
}

TEST_F(ShowValueTest, ValuesSetByCodeShowEmptyOddAndLongValues) {
  RegisterPanel();
  engine::SceneObject& o = world->CreateObject("Console");
  Panel& p = o.AddComponent<Panel>();
  p.kind = static_cast<contenttest::SwitchKind>(7);
  // The newline is shown as an escape, keeping the text on one line. The cut comes after 40
  // characters with the newline counted as one: 10 for "first line", 1 for the break and 29 of the
  // rest.
  p.label = "first line\nsecond line, long enough to be cut off here";
  // Negative zero is expected to lose its sign and show as "0".
  p.speed = -0.0f;
  // Numbers keep six significant digits, so 1234567 becomes 1.23457e+06.
  p.offset = {0.1f, 1234567.0f, -2.25f};
  // Ten items, of which the preview lists the first four and then an ellipsis; the three codes of
  // the lobby scene are listed in full.
  p.codes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  p.mask = 0xffffffffu;
  p.item = std::make_shared<contenttest::ItemData>(contenttest::ItemData{"Rope", 1, engine::Color::White()});
  p.onPress.AddListener([] {});
  p.hints = {"Look under the mat for the spare key", "a", "b"};
  const ShownCase cases[] = {
      {"kind", "7"},  // a value without a registered name
      {"label", "\"first line\\nsecond line, long enough to b...\""},
      {"speed", "0"},
      {"offset", "(0.1, 1.23457e+06, -2.25)"},
      {"codes", "[10 items: 1, 2, 3, 4, ...]"},
      {"mask", "everything"},
      {"door", "none"},
      {"frontDoor", "none"},
      {"target", "none"},
      {"anchor", "none"},
      {"item", "{title = \"Rope\", weight = 1, colour = (1, 1, 1, 1)}"},  // made by code: no name to show
      {"onPress", "1 listener"},
      {"onSlide", "no listeners"},
      {"hints", "[3 items]"},  // the first item is too long to preview
      {"code", "(not shown)"},
  };
  for (const ShownCase& c : cases) EXPECT_EQ(Shown(p, c.field), c.text) << c.field;

  p.codes.clear();
  p.mask = 0;
  p.item.reset();
  // With short strings the preview returns; the earlier first hint had 36 characters and left just
  // the count.
  p.hints = {"a", "b"};
  EXPECT_EQ(Shown(p, "codes"), "[0 items]");
  EXPECT_EQ(Shown(p, "mask"), "nothing");
  EXPECT_EQ(Shown(p, "item"), "none");
  EXPECT_EQ(Shown(p, "hints"), "[2 items: \"a\", \"b\"]");
}

TEST_F(ShowValueTest, ReferenceToADestroyedObjectShowsNone) {
  Switch& s = LoadLobbyPanel();
  // Only the weak references: the raw pointers to the lamp (anchor) would dangle, as they would for the game.
  world->Destroy(world->Find("Lamp"));
  world->Destroy(world->Find("FrontDoor"));
  // Destroying is deferred to the end of the frame, so the references go stale only after this
  // step.
  world.Step();
  EXPECT_EQ(Shown(s, "target"), "none");
  EXPECT_EQ(Shown(s, "frontDoor"), "none");
  EXPECT_EQ(Shown(s, "door"), "BackDoor");
}

}  // namespace
