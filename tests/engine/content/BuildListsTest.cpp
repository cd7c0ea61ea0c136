/*
 * Checks build lists, which decide what scene names and indices mean: switching between them at
 * run time, refusing malformed ones at install, and validating that the scenes a component opens
 * are in the list active at that moment. Each test writes small JSON files under a scratch content
 * root, and the loader and validator read those in place of the real content. The root has to be
 * set before content is installed or validated, and put back afterwards, because the setting
 * outlives the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/SceneLoader.h"
#include "engine/content/Validate.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A scratch content root for one test; the real content comes back afterwards.
class BuildListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests within one process
    // share the path, so whatever is left there is removed first.
    root_ = fs::temp_directory_path() / ("sneak-buildlists-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    engine::content::SetContentDir(root_);
  }
  void TearDown() override {
    engine::content::SetContentDir(SNEAK_CONTENT_DIR);
    // Content cached from the scratch files must not outlast them and reach a later test.
    engine::content::ForgetCachedContent();
    fs::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    // An ofstream does not create directories, so a path such as builds/Side.json needs its parent
    // made first.
    fs::create_directories((root_ / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(root_ / relative) << text;
  }
  void Scene(const std::string& file, const std::string& objectName) {
    // `objectName` goes into the JSON unescaped, so it must not contain quotes or backslashes.
    Write("scenes/" + file + ".json", R"({"objects": [{"name": ")" + objectName + R"("}]})");
  }
  // One joined string lets a test search for a message without depending on the order of the
  // issues.
  static std::string Joined(const std::vector<engine::content::ContentIssue>& issues) {
    std::string all;
    for (const auto& issue : issues) all += issue.ToString() + "\n";
    return all;
  }

  fs::path root_;
};

// Two lists may both hold a "Loading", each built from its own file; switching lists changes what names and
// indices mean and keeps the scene that is up.
TEST_F(BuildListsTest, EachListOpensItsOwnFileUnderTheSharedName) {
  Write("build.json", R"({"scenes": ["Start", "Loading"]})");
  // A plain string names a scene and its file alike, while the object form gives them separately.
  // Here Start is index 0, Loading 1 and Extra 2.
  Write("builds/Side.json", R"({"scenes": ["Start", {"name": "Loading", "file": "Side/Loading"}, "Extra"]})");
  Scene("Start", "StartThing");
  Scene("Loading", "MainLoader");
  Scene("Side/Loading", "SideLoader");
  Scene("Extra", "ExtraThing");

  sneak::test::TestWorld tw;
  std::string error;
  ASSERT_TRUE(engine::content::InstallContent(tw.world(), &error)) << error;
  engine::SceneManager& scenes = tw->scenes();
  EXPECT_EQ(scenes.activeBuildList(), "Main");
  tw.LoadNow("Loading");
  EXPECT_NE(tw->Find("MainLoader"), nullptr);
  // Extra is only in Side, so it has no index while Main is active.
  EXPECT_EQ(scenes.BuildIndexOf("Extra"), -1);

  ASSERT_TRUE(scenes.UseBuildList("Side"));
  EXPECT_NE(tw->Find("MainLoader"), nullptr) << "switching lists leaves the scene that is up";
  tw.LoadNow("Loading");
  EXPECT_NE(tw->Find("SideLoader"), nullptr);
  EXPECT_EQ(tw->Find("MainLoader"), nullptr);
  EXPECT_EQ(scenes.activeScene().name(), "Loading");
  EXPECT_EQ(scenes.activeScene().buildIndex(), 1);
  ASSERT_TRUE(scenes.LoadScene(2));
  tw.Step();
  EXPECT_NE(tw->Find("ExtraThing"), nullptr);

  // A switch to an unknown list must fail and leave the active one as it was.
  EXPECT_FALSE(scenes.UseBuildList("Nowhere"));
  EXPECT_EQ(scenes.activeBuildList(), "Side");
  ASSERT_TRUE(scenes.UseBuildList("Main"));
  // Index 2 opened Extra under Side, but Main has only indices 0 and 1.
  EXPECT_FALSE(scenes.LoadScene(2));
  tw.LoadNow("Loading");
  EXPECT_NE(tw->Find("MainLoader"), nullptr);
}

TEST_F(BuildListsTest, ABadListIsRefusedWithItsPlace) {
  struct Case {
    const char* list;
    const char* says;
  };
  // Each case pairs a malformed list with a part of the error it must give, including the place in
  // the JSON where the fault is.
  for (const Case& c : {
           Case{R"({"scenes": ["A", "A"]})", "builds/Side.json: /scenes/1: \"A\" is already build index 0"},
           Case{R"({"scenes": [{"name": "A"}]})", "builds/Side.json: /scenes/0: expected {\"name\""},
           Case{R"({"scenes": [{"name": "A", "file": "A", "fast": true}]})", "/scenes/0/fast: unknown key"},
           Case{R"({"scenes": [{"name": "A", "file": "../A"}]})", "builds/Side.json: /scenes/0/file"},
           Case{R"({"scenes": [7]})", "builds/Side.json: /scenes/0: expected a scene name"},
       }) {
    SCOPED_TRACE(c.list);
    // The main list is valid in every case, so the failure has to come from Side, even though Side
    // is not the list in use.
    Write("build.json", R"({"scenes": ["A"]})");
    Scene("A", "a");
    Write("builds/Side.json", c.list);
    sneak::test::TestWorld tw;
    std::string error;
    EXPECT_FALSE(engine::content::InstallContent(tw.world(), &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// What a component opens has to be in the list that is active when it runs: its own scene's list, or the one
// it switches to.
TEST_F(BuildListsTest, TheValidatorFindsScenesMissingFromTheListActiveThen) {
  // The portal always opens the same name and index, whereas the door takes its scene and list
  // from the fields set in the scene file.
  engine::content::RegisterSceneOpener("TestPortal", {.names = {"Loading"}, .indices = {2}});
  engine::content::RegisterSceneOpener("TestDoor", {.nameFields = {"scene"}, .listField = "list"});
  Write("build.json", R"({"scenes": ["A", "B"]})");
  Write(
      "builds/Side.json",
      R"({"scenes": ["A", {"name": "Loading", "file": "Side/Loading"}, "B", {"name": "Gone", "file": "Side/Gone"}]})");
  Write("scenes/A.json", R"({"objects": [{"name": "portal", "components": [{"type": "TestPortal"}]}]})");
  Write("scenes/B.json", R"({"objects": [{"name": "doors", "children": [
      {"name": "toSide", "components": [{"type": "TestDoor", "fields": {"list": "Side", "scene": "Loading"}}]},
      {"name": "toMain", "components": [{"type": "TestDoor", "fields": {"list": "", "scene": "Loading"}}]},
      {"name": "toGhost", "components": [{"type": "TestDoor", "fields": {"list": "Ghost", "scene": "A"}}]}]}]})");
  Scene("Side/Loading", "loader");

  // Scene A is checked as part of Main, which has no Loading and only two scenes, so the portal
  // fails both by name and by index 2.
  const std::string main = Joined(engine::content::ValidateFile(root_ / "build.json"));
  EXPECT_NE(main.find("scenes/A.json: /objects/0/components/0: TestPortal opens the scene \"Loading\", which the "
                      "build list \"Main\" does not hold"),
            std::string::npos)
      << main;
  EXPECT_NE(main.find("TestPortal opens build index 2, past the end of the build list \"Main\" (2 scenes)"),
            std::string::npos)
      << main;
  EXPECT_NE(main.find("scenes/B.json: /objects/0/children/1/components/0/fields/scene: TestDoor opens the scene "
                      "\"Loading\", which the build list \"Main\" does not hold"),
            std::string::npos)
      << main;
  EXPECT_NE(main.find("/objects/0/children/2/components/0: TestDoor switches to the build list \"Ghost\""),
            std::string::npos)
      << main;
  EXPECT_EQ(main.find("children/0"), std::string::npos) << "the door into Side finds its Loading there";

  // The same scene A now belongs to Side, where Loading exists and index 2 is B, so neither portal
  // message may appear.
  const std::string side = Joined(engine::content::ValidateFile(root_ / "builds" / "Side.json"));
  EXPECT_NE(side.find("builds/Side.json: /scenes/3: no scene file scenes/Side/Gone.json"), std::string::npos) << side;
  EXPECT_EQ(side.find("TestPortal opens the scene"), std::string::npos) << "Side holds a Loading";
  EXPECT_EQ(side.find("TestPortal opens build index"), std::string::npos) << "Side has four scenes";

  // Mended: the main list gains its own Loading, Side's missing scene is written.
  Write("build.json", R"({"scenes": ["A", "B", "Loading"]})");
  // With Loading third in the main list, index 2 exists as well, so that one entry settles both
  // portal issues.
  Scene("Loading", "main loader");
  Scene("Side/Gone", "back");
  Write("scenes/B.json", R"({"objects": [{"name": "toSide", "components": [{"type": "TestDoor", "fields":
      {"list": "Side", "scene": "Gone"}}]}]})");
  // Main still has no Gone, yet it passes, because the door switches to Side before opening it.
  EXPECT_TRUE(engine::content::ValidateFile(root_ / "build.json").empty())
      << Joined(engine::content::ValidateFile(root_ / "build.json"));
  EXPECT_TRUE(engine::content::ValidateFile(root_ / "builds" / "Side.json").empty())
      << Joined(engine::content::ValidateFile(root_ / "builds" / "Side.json"));
}

}  // namespace
