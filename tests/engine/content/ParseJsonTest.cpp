// The content files' JSON reader: simdjson for speed, nlohmann for what simdjson refuses; either way the tree must
// be what nlohmann alone makes of the text, down to the kind of each number.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;
using engine::content::Json;

// The value with the kind of every number spelled out: 5 (unsigned), -5 (integer) and 5.0 (float) all differ.
std::string Typed(const Json& j) {
  switch (j.type()) {
    case Json::value_t::array: {
      std::string out = "[";
      for (const Json& item : j) out += Typed(item) + ",";
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      for (auto it = j.begin(); it != j.end(); ++it) out += Json(it.key()).dump() + ":" + Typed(it.value()) + ",";
      return out + "}";
    }
    case Json::value_t::number_unsigned: return "u" + j.dump();
    case Json::value_t::number_integer: return "i" + j.dump();
    case Json::value_t::number_float: return "f" + j.dump();
    default: return j.dump();
  }
}

struct ReadCase {
  const char* what;
  std::string text;
};

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"object keeps file order", R"({"z": 1, "a": [true, false, null], "m": {"y": "s", "b": {}}, "e": []})"},
      {"numbers keep their kind", R"([0, 7, -7, 1.5, -0.25, 1e3, 2E-2, 9223372036854775807, 9223372036854775808,
                                     18446744073709551615, -9223372036854775808])"},
      {"integers beyond 64 bits become floats", R"([18446744073709551616, -9223372036854775809, 1e308])"},
      {"a key written twice keeps its place and its last value", R"({"a": 1, "b": 2, "a": {"x": 3}})"},
      {"escapes and unicode", R"(["tab\t quote\" slash\/ \u00e9 \ud83d\ude00", "é", ""])"},
      {"a byte order mark", "\xEF\xBB\xBF{\"objects\": []}"},
      {"nesting as deep as a file may be", Nested(engine::content::kMaxJsonDepth)},
      {"a bare value", R"("scene")"},
      {"white space around", " \n\t{ \"a\" : [ 1 , 2 ] }\r\n "},
  };
  return cases;
}

TEST(ParseJsonTest, ReadsEveryValidTextAsNlohmannDoes) {
  for (const ReadCase& c : ReadCases()) {
    std::vector<engine::content::ContentIssue> issues;
    auto parsed = engine::content::ParseJson(c.text, "t.json", issues);
    ASSERT_TRUE(parsed) << c.what << ": " << (issues.empty() ? "" : issues.front().ToString());
    EXPECT_TRUE(issues.empty()) << c.what;
    EXPECT_EQ(Typed(*parsed), Typed(Json::parse(c.text))) << c.what;
    engine::content::FreeJson(*parsed);
    EXPECT_TRUE(parsed->is_null()) << c.what;
  }
}

// Files go through a read buffer kept between files: a short file after a long one must not see the long one's
// leftovers, and an empty or missing file is an issue, not a crash.
TEST(ParseJsonTest, FilesReadLikeTextsWhateverCameBefore) {
  fs::path dir = fs::temp_directory_path() / ("sneak-parse-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto read = [&](const std::string& text, std::vector<engine::content::ContentIssue>& issues) {
    std::ofstream(dir / "f.json", std::ios::binary | std::ios::trunc) << text;
    return engine::content::ReadJsonFile(dir / "f.json", issues);
  };
  std::string longText = R"({"objects": [)" + std::string(5000, ' ') + R"({"name": "far"}]})";
  for (const std::string& text : {longText, std::string("[1]"), std::string("{\"a\": [1, 2]}"), longText}) {
    std::vector<engine::content::ContentIssue> issues;
    auto parsed = read(text, issues);
    ASSERT_TRUE(parsed) << text.substr(0, 20);
    EXPECT_EQ(Typed(*parsed), Typed(Json::parse(text)));
  }
  std::vector<engine::content::ContentIssue> issues;
  // "[1, 2" cut short after a longer file: the bytes behind it in the buffer must not complete it.
  read("[1, 2, 3, 4, 5, 6]", issues);
  EXPECT_FALSE(read("[1, 2", issues));
  EXPECT_FALSE(read("", issues));
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_NE(issues[0].message.find("not valid JSON at line 1"), std::string::npos) << issues[0].message;
  fs::remove_all(dir);
}

struct BadTextCase {
  const char* text;
  const char* where;  // "line L, column C", or what is wrong
};

TEST(ParseJsonTest, BadTextNamesLineAndColumn) {
  const BadTextCase cases[] = {
      {"{\"a\": 1,\n \"b\": }", "line 2, column 7"},
      {"[1, 2,\n\n  3 4]", "line 3, column 5"},
      {"{\"a\": \"unterminated}", "line 1, column 21"},
      {"[1e999]", "number overflow"},
      {"", "line 1, column 1"},
  };
  for (const BadTextCase& c : cases) {
    std::vector<engine::content::ContentIssue> issues;
    EXPECT_FALSE(engine::content::ParseJson(c.text, "scenes/Bad.json", issues)) << c.text;
    ASSERT_EQ(issues.size(), 1u) << c.text;
    EXPECT_EQ(issues[0].file, "scenes/Bad.json");
    EXPECT_NE(issues[0].message.find(c.where), std::string::npos) << c.text << " -> " << issues[0].message;
  }
}

// Scene files are walked where simdjson read them: a key written twice counts with its last value, as it does in
// every other content file, and a file only nlohmann reads (a byte order mark) loads the same.
TEST(ParseJsonTest, SceneFilesReadTheirKeysAsTheTreeDoes) {
  fs::path dir = fs::temp_directory_path() / ("sneak-scene-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::World world(std::make_unique<engine::ManualClock>());
  const std::string texts[] = {
      R"({"objects": [{"name": "First", "tag": "Player", "name": "Last"}]})",
      R"({"objects": [{"name": "First"}], "objects": [{"name": "Last"}]})",
      "\xEF\xBB\xBF"
      R"({"objects": [{"name": "Last", "children": [{"name": "Child"}]}]})",
  };
  for (size_t i = 0; i < std::size(texts); ++i) {
    std::ofstream(dir / "S.json", std::ios::binary | std::ios::trunc) << texts[i];
    engine::Scene scene(world, "S", 0);
    engine::content::BuildSceneFromFile(scene, dir / "S.json");
    ASSERT_EQ(scene.roots().size(), 1u) << i;
    EXPECT_EQ(scene.roots()[0]->name(), "Last") << i;
    scene.DestroyAll();
  }
  fs::remove_all(dir);
}

}  // namespace
