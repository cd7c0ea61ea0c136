/*
 * Drives scene loading, prefab instancing, content checking and whole-root validation against real
 * JSON, and checks both the built objects and the reported issues. The content root is shared
 * state: the fixture points it at the test data before a test and puts it back afterwards, while
 * two tests move it on to scratch directories of their own. Tests that need live objects go
 * through Load, which installs the content into the test world and then loads a scene by name. The
 * malformed-scene cases skip that and hand parsed JSON straight to the checker, comparing the path
 * and wording of the first issue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Validate.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using contenttest::Door;
using contenttest::Switch;
using engine::content::Json;

// Points the content root at the test data for the length of a test.
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::content::SetContentDir(SNEAK_TEST_DATA); }
  // Also undoes a root set inside a test body, so the next test never inherits a scratch directory
  // that has already been deleted.
  void TearDown() override { engine::content::SetContentDir(SNEAK_CONTENT_DIR); }

  // Loads a scene of the test data through the SceneManager, as the game does.
  void Load(const std::string& name) {
    std::string error;
    // ASSERT_TRUE leaves the enclosing function with a plain return, so this helper has to return
    // void.
    ASSERT_TRUE(engine::content::InstallContent(world.world(), &error)) << error;
    world.LoadNow(name);
  }

  // Finds an object by name and returns its T. The checks are EXPECTs because ASSERT macros cannot
  // be used in a function that returns a value.
  template <class T>
  T& Only(const std::string& objectName) {
    engine::SceneObject* o = world->Find(objectName);
    EXPECT_NE(o, nullptr) << objectName;
    T* t = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << objectName;
    return *t;
  }

  // As a member it is built before SetUp runs and destroyed after TearDown. Installing content
  // therefore waits for Load, when the root is already the test data.
  sneak::test::TestWorld world;
};

// A scratch content root in a temporary directory.
class TempContent {
 public:
  TempContent() {
    // The pid keeps parallel test processes apart and the counter keeps instances within one
    // process apart; the refused-names test has two alive at once.
    root_ = fs::temp_directory_path() / ("sneak-content-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
    // An earlier process with the same pid may have died before its destructor ran, so leftovers
    // go first.
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    fs::create_directories(root_ / "prefabs");
  }
  ~TempContent() { fs::remove_all(root_); }
  void Write(const std::string& relative, const std::string& text) {
    // Lets a test write to nested places such as resources/Mode1/ without creating them
    // beforehand.
    fs::create_directories((root_ / relative).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next call reads it.
    std::ofstream(root_ / relative) << text;
  }
  const fs::path& root() const { return root_; }

 private:
  static inline int next_ = 0;
  fs::path root_;
};

TEST_F(ContentTest, SceneSetsEveryKindOfField) {
  Load("Lobby");
  engine::SceneObject* panel = world->Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tag(), "Console");
  EXPECT_EQ(panel->layer(), 6);
  EXPECT_EQ(panel->transform().localPosition(), engine::Vec3(1, 2, 3));
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(panel->transform().localScale(), engine::Vec3(2, 2, 2));

  Switch& s = Only<Switch>("Panel");
  EXPECT_EQ(s.count, 7);
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_TRUE(s.armed);
  EXPECT_EQ(s.label, "Main");
  EXPECT_EQ(s.offset, engine::Vec3(0, 1, 0));
  // Compared with a tolerance because the angle is computed back from a rotation, which need not
  // give exactly 180.
  EXPECT_NEAR(engine::math::ToEuler(s.turn).y, 180, 1e-3);
  EXPECT_EQ(s.tint, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(s.kind, contenttest::SwitchKind::Lever);
  EXPECT_EQ(s.codes, (std::vector<int>{4, 1, 9}));
  // One bit per layer: 6, 9 and 0 give 64 + 512 + 1 = 577.
  EXPECT_EQ(s.mask, (1u << 6) | (1u << 9) | 1u);
  EXPECT_FLOAT_EQ(s.limits.low, -1);
  EXPECT_FLOAT_EQ(s.limits.high, 3);
  ASSERT_NE(s.item, nullptr);
  EXPECT_EQ(s.item->title, "Brass key");
  EXPECT_EQ(s.item->weight, 2);

  engine::SceneObject* lamp = world->Find("Lamp");
  EXPECT_EQ(s.door, &Only<Door>("BackDoor"));
  // The reference resolved although the component it names is disabled.
  EXPECT_FALSE(s.door->enabled());
  // FrontDoor is a prefab instance, so a reference in the scene can reach a component the prefab
  // brought in.
  EXPECT_EQ(s.frontDoor.Get(), &Only<Door>("FrontDoor"));
  EXPECT_EQ(s.target.Get(), lamp);
  EXPECT_EQ(s.anchor, &lamp->transform());
  EXPECT_EQ(lamp->transform().childCount(), 1u);
}

TEST_F(ContentTest, EventsCallOperationsWithTheirArguments) {
  Load("Lobby");
  Switch& s = Only<Switch>("Panel");
  Door& back = Only<Door>("BackDoor");
  engine::SceneObject* lamp = world->Find("Lamp");
  // One listener for each of the five effects checked after Invoke: opened, locked, said,
  // pointedAt and the lamp switched off.
  EXPECT_EQ(s.onPress.PersistentListenerCount(), 5u);

  s.onPress.Invoke();
  EXPECT_EQ(back.opened, 1);
  EXPECT_TRUE(back.locked);
  EXPECT_EQ(back.said, "hello");
  EXPECT_EQ(back.pointedAt, lamp);
  EXPECT_FALSE(lamp->activeSelf());

  s.onSlide.Invoke(42.0f);
  EXPECT_FLOAT_EQ(back.angle, 42.0f);                 // no "arg": the slider's value
  EXPECT_FLOAT_EQ(Only<Door>("FrontDoor").angle, 5);  // a fixed "arg"

  // Code clearing its own listeners keeps the scene's.
  s.onPress.RemoveAllListeners();
  s.onPress.Invoke();
  // One more than the count of 1 above, so the scene's listener ran again, and just once.
  EXPECT_EQ(back.opened, 2);
}

TEST_F(ContentTest, PrefabInstanceTakesOverridesAndReachesTheScene) {
  Load("Lobby");
  engine::SceneObject* front = world->Find("FrontDoor");
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->layer(), 9);
  EXPECT_EQ(front->transform().localPosition(), engine::Vec3(5, 0, 0));
  Door& door = *front->GetComponent<Door>();
  EXPECT_FLOAT_EQ(door.angle, 90);
  // A plain copy of this prefab wakes with 30, as the run-time test below shows. Reading 90 here
  // means the override was in place before Awake, not patched in afterwards.
  EXPECT_FLOAT_EQ(door.angleAtAwake, 90);       // fields were set before anything woke
  EXPECT_EQ(door.handle, world->Find("Lamp"));  // the override's id is the scene's
  engine::SceneObject* sign = front->FindChild("Sign");
  ASSERT_NE(sign, nullptr);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FLOAT_EQ(sign->GetComponent<Door>()->angle, 1);
}

TEST_F(ContentTest, InstantiateAtRunTimeWakesWithFieldsSet) {
  Load("Lobby");
  engine::SceneObject* a = engine::content::Instantiate("Door");
  engine::SceneObject* b = engine::content::Instantiate("Door", engine::Vec3(0, 0, 7), engine::math::Identity());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->activeInHierarchy());
  Door& door = *a->GetComponent<Door>();
  EXPECT_FLOAT_EQ(door.angleAtAwake, 30);
  EXPECT_EQ(door.handle, a->FindChild("Handle"));  // ids inside a prefab stay inside its copy
  // Both copies come from the same prefab with the same ids, so b must find its own Handle and not
  // the one in a.
  EXPECT_EQ(b->GetComponent<Door>()->handle, b->FindChild("Handle"));
  EXPECT_EQ(b->transform().position(), engine::Vec3(0, 0, 7));

  engine::SceneObject* level = engine::content::InstantiateResource("Mode1/Level01");
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level->FindChild("ExitDoor"), nullptr);
  // An unknown name gives null and a log line that names it; callers have to check the result.
  EXPECT_EQ(engine::content::Instantiate("NoSuchPrefab"), nullptr);
  EXPECT_TRUE(world.log().Contains("NoSuchPrefab"));
}

TEST_F(ContentTest, BadSceneBuildsNothingAndNamesFileAndPath) {
  Load("Lobby");
  // Taken after Lobby is loaded, so its objects are part of the baseline.
  size_t objectsBefore = engine::Object::LiveCount();
  world->scenes().LoadScene("Broken");
  // LoadScene is followed by a frame, so the load has been tried by the time the checks run.
  world.Step();
  EXPECT_EQ(world->scenes().activeScene().name(), "Lobby");
  EXPECT_EQ(world->Find("Fine"), nullptr);
  // The bad value sits in the second object. A loader that built while it read would already have
  // made the first one, so an unchanged count shows that nothing was left behind.
  EXPECT_EQ(engine::Object::LiveCount(), objectsBefore);
  EXPECT_TRUE(world.log().Contains(
      "scenes/Broken.json: /objects/1/components/0/fields/angle: expected a number, found \"wide\""));
}

// One malformed scene. The path must match the first issue exactly, while the message need only be
// contained in it; what also becomes the test's name.
struct BadCase {
  const char* what;
  const char* json;
  const char* path;
  const char* message;
};

// Deriving from the fixture gives each case the test data root, which the cases naming the Door
// prefab depend on.
class BadSceneTest : public ContentTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, ReportsPathAndExpectation) {
  const BadCase& c = GetParam();
  auto issues = engine::content::CheckSceneJson(Json::parse(c.json), "scenes/Test.json");
  ASSERT_FALSE(issues.empty()) << c.what;
  std::string all;
  for (const auto& i : issues) all += i.ToString() + "\n";
  EXPECT_EQ(issues.front().file, "scenes/Test.json");
  // Only the first issue is pinned down. A mistake may cause further ones, and all of them are
  // printed on failure.
  EXPECT_EQ(issues.front().path, c.path) << all;
  EXPECT_NE(issues.front().message.find(c.message), std::string::npos) << all;
}

// Paths point at the narrowest thing that exists in the text. A wrong argument is reported at
// .../onPress/0/arg, but a missing one at .../onPress/0, since there is no arg key to point to.
// For a duplicate id the second use is blamed, hence /objects/1/id.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"wrong value type", R"({"objects": [{"components": [{"type": "Door", "fields": {"angle": true}}]}]})",
                "/objects/0/components/0/fields/angle", "expected a number, found true"},
        BadCase{"unknown type", R"({"objects": [{"components": [{"type": "Dorr"}]}]})", "/objects/0/components/0/type",
                "unknown component type \"Dorr\""},
        BadCase{"unknown field", R"({"objects": [{"components": [{"type": "Door", "fields": {"angel": 1}}]}]})",
                "/objects/0/components/0/fields/angel", "unknown field \"angel\" of Door"},
        BadCase{"unknown object key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae", "unknown key \"nmae\""},
        BadCase{"unknown id", R"({"objects": [{"components": [{"type": "Door", "fields": {"handle": {"ref": 9}}}]}]})",
                "/objects/0/components/0/fields/handle/ref", "unknown id 9"},
        BadCase{"duplicate id", R"({"objects": [{"id": 1}, {"id": 1}]})", "/objects/1/id", "id 1 is used twice"},
        BadCase{"unknown operation",
                R"({"objects": [{"id": 1, "components": [{"type": "Door"}, {"type": "Switch", "fields":
                    {"onPress": [{"target": 1, "component": "Door", "method": "Slam"}]}}]}]})",
                "/objects/0/components/1/fields/onPress/0/method", "unknown operation \"Slam\" of Door"},
        BadCase{"event target without that component",
                R"({"objects": [{"id": 1, "components": [{"type": "Switch", "fields":
                    {"onPress": [{"target": 1, "component": "Door", "method": "Open"}]}}]}]})",
                "/objects/0/components/0/fields/onPress/0/component", "has no Door component"},
        BadCase{"argument of the wrong kind",
                R"({"objects": [{"id": 1, "components": [{"type": "Door"}, {"type": "Switch", "fields":
                    {"onPress": [{"target": 1, "component": "Door", "method": "SetLocked", "arg": 3}]}}]}]})",
                "/objects/0/components/1/fields/onPress/0/arg", "expected true or false, found 3"},
        BadCase{"missing argument",
                R"({"objects": [{"id": 1, "components": [{"type": "Door"}, {"type": "Switch", "fields":
                    {"onPress": [{"target": 1, "component": "Door", "method": "Say"}]}}]}]})",
                "/objects/0/components/1/fields/onPress/0", "takes a string"},
        BadCase{"component reference to the wrong type",
                R"({"objects": [{"id": 1, "components": [{"type": "Switch", "fields": {"door": {"ref": 1}}}]}]})",
                "/objects/0/components/0/fields/door", "has no component that is a Door"},
        BadCase{"enum by an unknown name",
                R"({"objects": [{"components": [{"type": "Switch", "fields": {"kind": "Knob"}}]}]})",
                "/objects/0/components/0/fields/kind", "one of Button, Lever"},
        BadCase{"integer expected", R"({"objects": [{"components": [{"type": "Switch", "fields": {"count": 1.5}}]}]})",
                "/objects/0/components/0/fields/count", "expected an integer, found 1.5"},
        BadCase{"list element", R"({"objects": [{"components": [{"type": "Switch", "fields": {"codes": [1, "2"]}}]}]})",
                "/objects/0/components/0/fields/codes/1", "expected an integer"},
        BadCase{"nested record field",
                R"({"objects": [{"components": [{"type": "Switch", "fields": {"limits": {"low": 1, "hi": 2}}}]}]})",
                "/objects/0/components/0/fields/limits/hi", "unknown field \"hi\" of Limits"},
        BadCase{"unknown layer name", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer", "a layer"},
        BadCase{"missing asset",
                R"({"objects": [{"components": [{"type": "Switch", "fields": {"item": "Items/Nothing"}}]}]})",
                "/objects/0/components/0/fields/item", "asset \"Items/Nothing\" cannot be used"},
        BadCase{"override of an unknown prefab object", R"({"objects": [{"prefab": "Door", "overrides": [{"object": 8,
                    "active": false}]}]})",
                "/objects/0/overrides/0/object", "unknown id 8 in prefab prefabs/Door.json"},
        BadCase{"unknown prefab", R"({"objects": [{"prefab": "Window"}]})", "/objects/0/prefab", "Window"},
        BadCase{"escaping prefab name", R"({"objects": [{"prefab": "../scenes/Lobby"}]})", "/objects/0/prefab",
                "refused"},
        BadCase{"not a scene", R"([1, 2])", "/", "expected an object"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique within the suite: "list element" becomes list_element. Two descriptions that differ
      // only in punctuation would collide.
      std::string name = info.param.what;
      // isalnum is undefined for negative values other than EOF, which a plain char can hold,
      // hence the cast.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(ContentTest, EveryIssueOfAFileIsReported) {
  auto issues = engine::content::CheckSceneJson(
      Json::parse(R"({"objects": [{"components": [{"type": "Door", "fields": {"angle": "x", "handle": 3}}]},
                                  {"tag": 5}]})"),
      "scenes/Many.json");
  // The string in angle, the bare number in handle and the numeric tag of the second object:
  // checking goes on past the first issue, both within a component and across objects.
  EXPECT_EQ(issues.size(), 3u);
}

TEST_F(ContentTest, NamesThatLeaveTheContentRootAreRefused) {
  TempContent outside;
  // Well-formed prefab text, so a refusal can only come from where the file lies and not from what
  // it holds.
  outside.Write("secret.json", R"({"root": {"name": "Stolen"}})");
  TempContent content;
  content.Write("resources/Mode1/Level01.json", R"({"root": {"name": "Level01"}})");
  // Escape/secret contains no dots and looks harmless as text; it leaves the root only once the
  // link is followed. Deleting the content directory later removes the link itself, not its
  // target.
  fs::create_directory_symlink(outside.root(), content.root() / "resources" / "Escape");
  engine::content::SetContentDir(content.root());
  struct {
    const char* name;
    bool ok;
  } cases[] = {{"Mode1/Level01", true},
               {"../build", false},
               {"Mode1/../../build", false},
               {"/etc/passwd", false},
               {"", false},
               {"Escape/secret", false},
               {"Mode1\\Level01", false},
               {"./Mode1/Level01", false}};
  // The last case, ./Mode1/Level01, would lead to the same file as the first, yet it is refused: a
  // resource has to be named in its plain form.
  for (const auto& c : cases) {
    std::string error;
    auto resource = engine::content::LoadResource(c.name, &error);
    EXPECT_EQ(resource != nullptr, c.ok) << c.name << ": " << error;
    if (!c.ok) {
      // Asking for this word tells a refusal apart from a file that was merely not found.
      EXPECT_NE(error.find("refused"), std::string::npos) << c.name << ": " << error;
    }
  }
}

TEST_F(ContentTest, ValidateReportsEveryBadFileWithItsPath) {
  std::ostringstream good;
  // The test data's own broken scene is the only bad file there.
  EXPECT_EQ(engine::content::ValidateContent({}, good), 1) << good.str();
  EXPECT_NE(good.str().find("scenes/Broken.json: /objects/1/components/0/fields/angle"), std::string::npos);

  TempContent temp;
  temp.Write("scenes/A.json", R"({"objects": [{"name": "ok"}]})");
  // The text stops after a comma, so the parser fails before any scene rule is looked at.
  temp.Write("scenes/B.json", R"({"objects": [{"name": "ok"}, )");
  temp.Write("assets/C.json", R"({"type": "ItemData", "fields": {"weight": "heavy"}})");
  temp.Write("build.json", R"({"scenes": ["A", "../B"]})");
  temp.Write("scenes/D.json", R"({"objects": [{"layer": 1e99999}]})");  // too large for any number
  engine::content::SetContentDir(temp.root());
  std::ostringstream out;
  // The four are B, C, D and build.json; A is valid and adds nothing.
  EXPECT_EQ(engine::content::ValidateContent({}, out), 4) << out.str();
  EXPECT_NE(out.str().find("scenes/D.json: not valid JSON"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("scenes/B.json: not valid JSON at line 1"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("assets/C.json: /fields/weight: expected an integer"), std::string::npos) << out.str();
  // Index 1 is "../B", the entry that steps out of the scenes directory; "A" at index 0 is fine.
  EXPECT_NE(out.str().find("build.json: /scenes/1"), std::string::npos) << out.str();
  std::ostringstream one;
  // With a path given, only that file counts, so the bad files still in the same root leave the
  // result at 0.
  EXPECT_EQ(engine::content::ValidateContent({(temp.root() / "scenes/A.json").string()}, one), 0) << one.str();
  // A path that does not exist counts as a failure, so a mistyped argument cannot pass for a good
  // file.
  EXPECT_EQ(engine::content::ValidateContent({(temp.root() / "nothing").string()}, one), 1);
}

}  // namespace
