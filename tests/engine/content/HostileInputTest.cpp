// Every reader of outside data (scene files, the validator, settings, the remote-configuration answer,
// playthroughs) against files made to hurt: too deep, too wide, too large, not files at all, text hiding behind a
// NUL byte, numbers that read well and then flood or stall, and text that forges log lines. Each is refused with
// a clear error that names what is wrong, and the reader goes on reading good files afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Settings.h"
#include "engine/content/Validate.h"
#include "engine/platform/Playthrough.h"
#include "engine/sdk/RemoteConfig.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::content::Json;

std::string Deep(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class HostileInputTest : public ::testing::Test {
 public:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sneak-hostile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    engine::content::SetContentDir(root / "content");
  }
  void TearDown() override {
    engine::content::SetContentDir(SNEAK_CONTENT_DIR);
    fs::remove_all(root);
  }

  // The first problem the remote-configuration client reports for an answer read from `file`.
  std::string FetchError(const fs::path& file) {
    auto& rc = world->GetSystem<engine::sdk::RemoteConfig>();
    engine::sdk::RemoteConfigSettings settings;
    settings.url = "file://" + file.string();
    settings.throttleLimit = 0;
    rc.Configure(settings);
    auto fetch = rc.FetchAsync(0);
    for (int i = 0; i < 100 && !fetch.IsCompleted(); ++i) {
      rc.WaitForWorkerIdle(std::chrono::milliseconds(5000));
      world.Step();
    }
    if (!fetch.IsCompleted()) return "the fetch never ended";
    return fetch.IsFaulted() ? rc.Info().failureMessage : "";
  }

  std::string BuildError(const fs::path& file) {
    engine::Scene scene(world.world(), "Hostile", 0);
    try {
      engine::content::BuildSceneFromFile(scene, file);
    } catch (const engine::content::ContentError& e) {
      return e.what();
    }
    const bool built = !scene.roots().empty();
    scene.DestroyAll();
    return built ? "" : "nothing was built";
  }

  fs::path root;
  sneak::test::TestWorld world;
};

struct Reader {
  const char* name;
  const char* good;  // a text it reads without complaint
  // The error it gives for `file` (and the test), empty when it read the file.
  std::function<std::string(HostileInputTest&, const fs::path& file)> read;
};

std::string FirstIssue(const std::vector<engine::content::ContentIssue>& issues) {
  return issues.empty() ? "" : issues.front().ToString();
}

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"scene", R"({"objects": [{"name": "ok"}]})",
       [](HostileInputTest& t, const fs::path& file) { return t.BuildError(file); }},
      {"validator", R"({"objects": []})",
       [](HostileInputTest&, const fs::path& file) { return FirstIssue(engine::content::ValidateFile(file)); }},
      {"settings", R"({"ads": {"fill": 1}})",
       [](HostileInputTest&, const fs::path& file) {
         engine::content::Settings settings;
         std::string error;
         return settings.LoadFile(file, false, &error) ? std::string() : error;
       }},
      {"remote config", R"({"Max_PauseButton_AD": true})",
       [](HostileInputTest& t, const fs::path& file) { return t.FetchError(file); }},
      {"playthrough", R"({"steps": [{"do": "wait", "seconds": 1}]})",
       [](HostileInputTest&, const fs::path& file) {
         std::string error;
         return engine::platform::Playthrough::Load(file.string(), &error) ? std::string() : error;
       }},
  };
  return readers;
}

struct HostileFile {
  const char* what;
  // Makes the hostile file at `file` and gives the path to read (a device is read where it is).
  std::function<fs::path(const fs::path& file)> make;
  const char* error;  // what every reader's error says
};

const std::vector<HostileFile>& HostileFiles() {
  static const std::vector<HostileFile> files = {
      {"nested 100,000 levels deep", [](const fs::path& f) { return Write(f, Deep(100000)), f; },
       "nested 100000 levels deep"},
      {"a deep value under a key",
       [](const fs::path& f) { return Write(f, "{\"Max_PauseButton_AD\":" + Deep(100000) + "}"), f; },
       "nested 100001 levels deep"},
      {"one level deeper than a file may be",
       [](const fs::path& f) { return Write(f, Deep(engine::content::kMaxJsonDepth + 1)), f; },
       "nested 257 levels deep"},
      {"good text and more behind a NUL byte",
       [](const fs::path& f) { return Write(f, std::string(R"({"objects": []})") + '\0' + R"(, "junk": 1})"), f; },
       "NUL byte at byte 16"},
      {"a directory", [](const fs::path& f) { return fs::create_directories(f), f; }, "is a directory"},
      {"a device without end", [](const fs::path&) { return fs::path("/dev/zero"); }, "not a regular file"},
      {"a pipe nobody writes to", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0600), f; }, "not a regular file"},
      {"65 MiB", [](const fs::path& f) { return Write(f, "["), fs::resize_file(f, 65u << 20), f; }, "larger than"},
  };
  return files;
}

TEST_F(HostileInputTest, EveryReaderRefusesEveryHostileFileAndReadsTheNextGoodOne) {
  int n = 0;
  for (const HostileFile& hostile : HostileFiles()) {
    for (const Reader& reader : Readers()) {
      SCOPED_TRACE(std::string(reader.name) + ", " + hostile.what);
      const fs::path file = hostile.make(root / "in" / ("hostile-" + std::to_string(n++) + ".json"));
      const std::string error = reader.read(*this, file);
      EXPECT_NE(error.find(hostile.error), std::string::npos) << error;
      const fs::path good = root / "in" / ("good-" + std::to_string(n) + ".json");
      Write(good, reader.good);
      EXPECT_EQ(reader.read(*this, good), "");
    }
  }
  world.Step();  // and the world still runs
}

// Reading an object costs time in proportion to its keys, however many: a settings file of 200,000 keys loads (a
// linear scan for a repeated key made this take hours), and a key written twice still counts with its last value
// in its first place.
TEST_F(HostileInputTest, WideObjectsReadWhole) {
  std::string text = "{";
  for (int i = 0; i < 200000; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  text += "\"k7\": \"again\"}";
  Write(root / "settings.json", text);
  engine::content::Settings settings;
  std::string error;
  ASSERT_TRUE(settings.LoadFile(root / "settings.json", false, &error)) << error;
  EXPECT_EQ(settings.GetInt("k199999"), 199999);
  EXPECT_EQ(settings.GetString("k7"), "again");

  std::vector<engine::content::ContentIssue> issues;
  auto json = engine::content::ParseJson(text, "wide.json", issues);
  ASSERT_TRUE(json);
  ASSERT_EQ(json->size(), 200000u);
  EXPECT_EQ(json->begin().key(), "k0");
  EXPECT_EQ((*json)["k7"], "again");
  EXPECT_EQ(std::next(json->begin(), 7).key(), "k7");
}

// Numbers that read well and then flood or stall the game are refused where the file sets them; a float beyond
// its range (which would become infinity) is refused like any non-finite number.
TEST_F(HostileInputTest, NumbersThatWouldFloodOrStallAreRefused) {
  struct Case {
    const char* component;
    const char* fields;
    const char* error;
  };
  const Case cases[] = {
      {"Switch", R"({"speed": 1e300})", "/fields/speed: expected a finite number, found 1e+300"},
      {"Switch", R"({"offset": [0, -1e39, 0]})", "/fields/offset/1: expected a finite number"},
      {"ParticleSystem", R"({"maxParticles": 2147483647})", "expected an integer from 0 to 10000, found 2147483647"},
      {"ParticleSystem", R"({"rateOverTime": 1e9})", "expected a number from 0 to 10000, found 1000000000.0"},
      {"ParticleSystem", R"({"bursts": [{"count": 2147483647, "cycles": 1}]})", "/bursts/0/count: expected an integer"},
      {"ParticleSystem", R"({"bursts": [{"cycles": 2147483647, "repeatInterval": 0}]})",
       "/bursts/0/cycles: expected an integer from 0 to 1000"},
      {"LoadingScript", R"({"addition": 1e-30})", "/fields/addition: expected a number from 0.005 to 1"},
      {"LoadingScript", R"({"wait": 3e38})", "/fields/wait: expected a number from 0 to 0.25"},
  };
  for (const Case& c : cases) {
    const Json scene = Json::parse(std::string(R"({"objects": [{"components": [{"type": ")") + c.component +
                                   R"(", "fields": )" + c.fields + "}]}]}");
    const auto issues = engine::content::CheckSceneJson(scene, "scenes/Hostile.json");
    ASSERT_EQ(issues.size(), 1u) << c.fields;
    EXPECT_NE(issues[0].ToString().find(c.error), std::string::npos) << issues[0].ToString();
  }
  // The bounds themselves are good values.
  const Json good = Json::parse(R"({"objects": [{"components": [
      {"type": "ParticleSystem", "fields": {"maxParticles": 10000, "rateOverTime": 0,
                                            "bursts": [{"count": 10000, "cycles": 1000, "repeatInterval": 0}]}},
      {"type": "LoadingScript", "fields": {"addition": 0.005, "wait": 0.25}}]}]})");
  const auto goodIssues = engine::content::CheckSceneJson(good, "scenes/Good.json");
  EXPECT_TRUE(goodIssues.empty()) << FirstIssue(goodIssues);
}

// Ten small prefabs, each holding eight of the next, would make a billion objects: the load stops at its limit,
// says so once, and checks each bad prefab once rather than once per use.
TEST_F(HostileInputTest, PrefabsThatFanOutStopAtTheObjectLimit) {
  for (int level = 0; level < 10; ++level) {
    std::string children;
    for (int i = 0; i < 8 && level < 9; ++i) {
      children += std::string(i ? ", " : "") + R"({"prefab": "Fan)" + std::to_string(level + 1) + R"("})";
    }
    Write(root / "content" / "prefabs" / ("Fan" + std::to_string(level) + ".json"),
          R"({"root": {"name": "Fan", "children": [)" + children + "]}}");
  }
  const auto issues =
      engine::content::CheckSceneJson(Json::parse(R"({"objects": [{"prefab": "Fan0"}]})"), "scenes/Fan.json");
  ASSERT_FALSE(issues.empty());
  EXPECT_NE(FirstIssue(issues).find("more than 100000 objects"), std::string::npos) << FirstIssue(issues);
  // A prefab within the limit still loads: 8^4 + ... objects.
  std::string error;
  EXPECT_TRUE(engine::content::LoadPrefab("Fan5", &error)) << error;
}

// What the log shows of a file is one line: a key with a newline and an escape sequence in it cannot write a
// line of its own, nor move the terminal's cursor.
TEST_F(HostileInputTest, FileTextCannotForgeLogLines) {
  Write(root / "content" / "scenes" / "Forged.json",
        "{\"objects\": [{\"name\\n[error] Player caught by father!\\u001b[2J\": 1}]}");
  Write(root / "content" / "build.json", R"({"scenes": ["Forged"]})");
  std::string error;
  ASSERT_TRUE(engine::content::InstallContent(world.world(), &error)) << error;
  world->scenes().LoadScene("Forged");
  world.Step();
  size_t said = 0;
  for (const std::string& line : world.log().lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_NE(line.rfind("[error] Player caught", 0), 0u) << line;
    if (line.find("\\n[error] Player caught by father!\\x1b[2J") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1u);
  // And a long text is cut, with what was left out counted.
  engine::Log::Debug("{}", std::string(630000, 'k'));
  EXPECT_LT(world.log().lines().back().size(), 4200u);
  EXPECT_NE(world.log().lines().back().find("more bytes)"), std::string::npos);
}

// The remote-configuration settings a bad value of which would quietly turn the fetch timeout off, or fetch
// every frame: each is refused with its file and key, and the rest of the file applies.
TEST_F(HostileInputTest, RemoteConfigTimesOutOfBoundsAreRefused) {
  const char* bad[] = {"-1", "\"nan\"", "1e300", "0", "\"soon\""};
  for (const char* value : bad) {
    for (const char* key : {"timeoutSeconds", "pollSeconds"}) {
      Write(root / "settings.json",
            std::string(R"({"logLevel": "info", "remoteConfig": {")") + key + "\": " + value + R"(}, "other": 5})");
      engine::content::Settings settings;
      std::string error;
      EXPECT_FALSE(settings.LoadFile(root / "settings.json", false, &error)) << key << " " << value;
      EXPECT_NE(error.find(std::string("/remoteConfig/") + key + ": expected a number of seconds from"),
                std::string::npos)
          << error;
      EXPECT_FALSE(settings.Has(std::string("remoteConfig.") + key));
      EXPECT_EQ(settings.GetInt("other"), 5);
    }
  }
}

}  // namespace
