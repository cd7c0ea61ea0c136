#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/content/Prefs.h"
#include "engine/core/Clock.h"
#include "game/menus/Constant.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A fresh data directory per test. (A TestWorld points the static accessors at a directory of its own.)
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sneak-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    engine::Prefs::UseDirectory(dir);
  }
  void TearDown() override {
    engine::Prefs::UseDirectory({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
  {
    engine::PrefStore store(dir);
    store.SetInt("Coins", 250);
    store.SetFloat("MusicLevel", 0.25f);
    store.SetInt("PunishCount", 1);
    store.SetInt("PunishCount", 0);  // the last write of a frame wins
    ASSERT_TRUE(store.Commit());
  }
  engine::PrefStore again(dir);
  EXPECT_EQ(again.GetInt("Coins"), 250);
  EXPECT_FLOAT_EQ(again.GetFloat("MusicLevel"), 0.25f);
  EXPECT_EQ(again.GetInt("PunishCount", 7), 0);
  EXPECT_EQ(again.GetInt("MusicLevel"), 0);  // still a float: truncated when read as an int
}

TEST_F(PrefsTest, KeysKeepTheTypeTheyWereLastWrittenWith) {
  engine::PrefStore store(dir);
  // Absent keys answer the reader's default.
  EXPECT_FALSE(store.HasKey("Sound"));
  EXPECT_EQ(store.GetInt("Mode", 1), 1);
  EXPECT_EQ(store.GetInt("Mode"), 0);
  EXPECT_FLOAT_EQ(store.GetFloat("Sound", 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 0.0f);

  // The episode menu's button writes "Sound" as an int...
  store.SetInt("Sound", 1);
  EXPECT_TRUE(store.HasKey("Sound"));
  EXPECT_EQ(store.GetInt("Sound"), 1);
  EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 1.0f);
  // ...and the mixer as a float.
  store.SetFloat("Sound", 0.75f);
  EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 0.75f);
  EXPECT_EQ(store.GetInt("Sound", 9), 0);

  // "Coins" is only ever an int; the house-mode cash display reads it as a float.
  store.SetInt("Coins", 1000);
  EXPECT_FLOAT_EQ(store.GetFloat("Coins", 0.0f), 1000.0f);

  struct {
    float value;
    int asInt;
  } truncations[] = {{1.9f, 1}, {-1.9f, -1}, {0.999f, 0}, {3e9f, 2147483647}, {-3e9f, -2147483647 - 1}};
  for (auto t : truncations) {
    store.SetFloat("f", t.value);
    EXPECT_EQ(store.GetInt("f"), t.asInt) << t.value;
  }
}

TEST_F(PrefsTest, FrameEndPauseAndQuitCommit) {
  sneak::test::TestWorld world;
  const fs::path dir = world.dataDir();
  engine::Prefs::SetInt("LevelsUnlocked", 3);
  EXPECT_EQ(engine::Prefs::GetInt("LevelsUnlocked"), 3);  // visible at once
  EXPECT_EQ(engine::Prefs::Store().pendingCount(), 1u);
  world.Step();
  EXPECT_EQ(engine::Prefs::Store().pendingCount(), 0u);
  EXPECT_EQ(engine::PrefStore(dir).GetInt("LevelsUnlocked"), 3);

  engine::Prefs::SetFloat("MusicVolume", 0.5f);
  world->SetApplicationPaused(true);
  EXPECT_FLOAT_EQ(engine::PrefStore(dir).GetFloat("MusicVolume"), 0.5f);

  engine::Prefs::SetInt("Tutorial_Done", 1);
  world->NotifyQuit();
  EXPECT_EQ(engine::PrefStore(dir).GetInt("Tutorial_Done"), 1);
}

TEST_F(PrefsTest, EveryValueOfACommittedFrameSurvivesAKill) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      engine::World world(std::make_unique<engine::ManualClock>());
      engine::Prefs::UseDirectory(dir);
      for (int i = 0; i < 200; ++i) engine::Prefs::SetInt("Character" + std::to_string(i), i);
      engine::Prefs::SetFloat("GameVolume", 0.3f);
      world.Step(1.0f / 60);
      engine::Prefs::SetInt("Character0", -1);  // the next frame never ends
      kill(getpid(), SIGKILL);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  engine::PrefStore store(dir);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(store.GetInt("Character" + std::to_string(i), -5), i) << i;
  EXPECT_FLOAT_EQ(store.GetFloat("GameVolume"), 0.3f);
}

TEST_F(PrefsTest, CorruptStoreIsMovedAsideAndDefaultsApply) {
  fs::create_directories(dir);
  const std::string garbage = "this is not a database, it is a shopping list\n";
  std::ofstream(dir / "prefs.db") << garbage;
  engine::LogCapture log;
  {
    engine::PrefStore store(dir);
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Mode", 1), 1);
    store.SetInt("Coins", 5);
  }
  EXPECT_TRUE(log.Contains("moved it aside"));
  int asideCount = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) != 0) continue;
    ++asideCount;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), garbage);  // kept as it was
  }
  EXPECT_EQ(asideCount, 1);
  EXPECT_EQ(engine::PrefStore(dir).GetInt("Coins"), 5);  // the fresh store works
}

// Runs SQL on a database as another program would.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

int CountAside(const fs::path& dir) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++n;
  }
  return n;
}

// Files under the store's name that this game never wrote are moved aside like a corrupt one; the game starts
// from defaults and saves from then on.
TEST_F(PrefsTest, StoresThisGameDidNotWriteAreMovedAside) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> make;
  };
  const Case cases[] = {
      {"one byte (SQLite would open it as an empty database)", [](const fs::path& f) { std::ofstream(f) << "x"; }},
      {"a table with other columns",
       [](const fs::path& f) {
         Sql(f, "CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('Coins', 9)");
       }},
      {"a table without its key",
       [](const fs::path& f) { Sql(f, "CREATE TABLE prefs (key TEXT, type INTEGER, value)"); }},
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir / "prefs.db");
    engine::LogCapture log;
    {
      engine::PrefStore store(dir);
      EXPECT_TRUE(store.persistent());
      EXPECT_FALSE(store.HasKey("Coins"));
      store.SetInt("Coins", 5);
      EXPECT_TRUE(store.Commit());
    }
    EXPECT_TRUE(log.Contains("moved it aside"));
    EXPECT_EQ(CountAside(dir), 1);
    EXPECT_EQ(engine::PrefStore(dir).GetInt("Coins"), 5);
  }
}

// A stored value this game never writes (text in a number field, an integer beyond 32 bits, an unknown type)
// reads as its key's default instead of a truncated or made-up number; the others read as they are, and the
// log names the bad keys.
TEST_F(PrefsTest, ValuesThisGameNeverWroteReadAsTheirDefaults) {
  {
    engine::PrefStore store(dir);
    store.SetInt("Coins", 250);
    ASSERT_TRUE(store.Commit());
  }
  Sql(dir / "prefs.db",
      "INSERT INTO prefs VALUES ('PunishCount', 0, 4294967297), ('PlayerCoins', 0, 'lots'), ('Mode', 7, 1), "
      "('MusicLevel', 1, 1e300), ('Sound', 1, 'loud'), ('Volume', 1, 0.5), ('Level', 0, -2147483648)");
  engine::LogCapture log;
  engine::PrefStore store(dir);
  EXPECT_TRUE(store.persistent());
  EXPECT_EQ(store.GetInt("Coins"), 250);
  EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.5f);
  EXPECT_EQ(store.GetInt("Level"), std::numeric_limits<int>::min());
  for (const char* key : {"PunishCount", "PlayerCoins", "Mode", "MusicLevel", "Sound"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -7), -7) << key;
  }
  EXPECT_EQ(log.Count("5 stored values this game never wrote"), 1u);
  EXPECT_TRUE(log.Contains("\"Mode\", \"MusicLevel\", \"PlayerCoins\" and 2 more"));
  EXPECT_EQ(CountAside(dir), 0);
}

// Another program holding the store's write lock never holds up a frame: each frame's commit fails at once and
// keeps every change, the log says so once, and once the lock goes the next frame saves everything.
TEST_F(PrefsTest, AHeldWriteLockNeverHoldsUpAFrameAndLosesNothing) {
  sneak::test::TestWorld world;
  const fs::path file = fs::path(world.dataDir()) / "prefs.db";
  engine::Prefs::SetInt("Coins", 1);
  world.Step();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  for (int frame = 0; frame < 30; ++frame) {
    engine::Prefs::SetInt("Coins", 100 + frame);
    engine::Prefs::SetInt("Frame" + std::to_string(frame), frame);
    world.Step();
  }
  engine::Prefs::SetFloat("Volume", std::numeric_limits<float>::quiet_NaN());  // cannot be stored at all
  world->SetApplicationPaused(true);
  world->SetApplicationPaused(false);
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), 129);
  EXPECT_EQ(engine::Prefs::Store().pendingCount(), 32u);
  EXPECT_EQ(world.log().Count("saving failed"), 1u);
  EXPECT_EQ(engine::PrefStore(world.dataDir()).GetInt("Coins"), 1);  // nothing reached the file yet

  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  world.Step();
  EXPECT_EQ(engine::Prefs::Store().pendingCount(), 0u);
  EXPECT_EQ(world.log().Count("saving works again"), 1u);
  EXPECT_EQ(world.log().Count("\"Volume\" is not a number"), 1u);
  engine::PrefStore saved(world.dataDir());
  EXPECT_EQ(saved.GetInt("Coins"), 129);
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(saved.GetInt("Frame" + std::to_string(frame), -1), frame);

  // Quitting while the lock is held waits for it a little, then says what could not be saved.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::Prefs::SetInt("Coins", 7);
  world->NotifyQuit();
  EXPECT_EQ(world.log().Count("1 change could not be saved before quitting"), 1u);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
}

TEST_F(PrefsTest, ConstantSwitchesStoreOneAndZero) {
  sneak::test::TestWorld world;
  EXPECT_FALSE(Constant::GetMusicStatus());
  EXPECT_FALSE(Constant::GetSoundStatus());
  Constant::SetMusicStatus(true);
  Constant::SetSoundStatus(true);
  EXPECT_EQ(engine::Prefs::GetInt("MenuMusic"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Sound"), 1);
  EXPECT_TRUE(Constant::GetMusicStatus());
  EXPECT_TRUE(Constant::GetSoundStatus());
  Constant::SetSoundStatus(false);
  EXPECT_EQ(engine::Prefs::GetInt("Sound", 7), 0);
  EXPECT_FALSE(Constant::GetSoundStatus());
  // The mixer's float level under the same key: full volume reads as on, anything less as off.
  engine::Prefs::SetFloat("Sound", 1.0f);
  EXPECT_TRUE(Constant::GetSoundStatus());
  engine::Prefs::SetFloat("Sound", 0.6f);
  EXPECT_FALSE(Constant::GetSoundStatus());
  EXPECT_EQ(Constant::MenuMusic, "MenuMusic");
  EXPECT_EQ(Constant::Sound, "Sound");
}

}  // namespace
