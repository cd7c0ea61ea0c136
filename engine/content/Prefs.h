#pragma once

// The preference store: everything the game remembers between launches, as a flat map from key to an int or a
// float. SQLite in the user data directory (<data dir>/prefs.db, WAL).
//
// - Reads are answered from memory. A write is visible at once and becomes durable when the frame ends: the
//   PrefSystem commits every key changed in that frame in one transaction, and again at quit and when the game
//   goes to the background.
// - Each key keeps the type it was last written with. An int key read as a float answers its value as a float
//   (the house-mode cash display shows the real "Coins" balance). A float key read as an int answers the value
//   truncated toward zero, as a cast would (1.9 -> 1, -1.9 -> -1; NaN -> 0; beyond the int range it saturates).
// - An absent key answers the reader's default, or 0 / 0.0 when it gives none.
// - A store that cannot be read (corrupt, not a database, not a regular file, a table this game did not make) is
//   moved aside as prefs.db.corrupt-<time>, kept for inspection, and the game starts from defaults with an error
//   line in the log. A single stored value the game never writes (text, an integer beyond 32 bits) reads as the
//   key's default, and the log names it.
// - The commit at the end of a frame never waits: while another process holds the store's write lock it fails at
//   once and is tried again the next frame, every change kept. The log says when saving starts failing and when
//   it works again; quitting waits for the lock a little, and says what could not be saved.
//
// Game code uses the static accessors: engine::Prefs::GetInt("Coins"), which reach the current World's store.
// Tests point new stores at a temporary directory with engine::Prefs::UseDirectory(dir).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/World.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
 public:
  // Opens (or creates) <dir>/prefs.db and reads every key.
  explicit PrefStore(std::filesystem::path dir);
  ~PrefStore();  // commits what is still pending
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  // Writes every changed key in one transaction, without waiting for a lock. False (the keys stay pending) when
  // the disk or another process refuses.
  bool Commit();
  // The same at quit: waits up to kQuitWaitMs for another process's lock, and logs what could not be saved.
  bool Flush();
  static constexpr int kOpenWaitMs = 2000;
  static constexpr int kQuitWaitMs = 1000;
  size_t pendingCount() const { return dirty_.size(); }
  const std::filesystem::path& file() const { return file_; }
  // False when the store runs from memory only (its directory could not be used).
  bool persistent() const { return db_ != nullptr; }

 private:
  struct Value {
    bool isFloat = false;
    int i = 0;
    float f = 0;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Value* Find(std::string_view key) const;
  void Write(std::string_view key, Value value);
  bool Open();
  bool LoadAll(std::string& error, bool& unreadable);
  static bool ReadValue(sqlite3_stmt* stmt, Value& v);
  bool Save(int waitMs);
  void MoveAside(const std::string& reason);
  void Close();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
  std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;
  bool saveFailing_ = false;
  std::string lastError_;
};

// Owns the World's store and commits it at the end of every frame, at quit and on going to the background.
class PrefSystem final : public WorldSystem {
 public:
  explicit PrefSystem(World& world);
  int order() const override { return 1000; }
  void EndFrame() override { store_->Commit(); }
  void OnApplicationPause(bool paused) override {
    if (paused) store_->Commit();
  }
  void OnQuit() override { store_->Flush(); }

  PrefStore& store() { return *store_; }

 private:
  std::unique_ptr<PrefStore> store_;
};

// Static access for game code: the current World's store.
class Prefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0) { return Store().GetFloat(key, fallback); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static PrefStore& Store() { return World::Current().GetSystem<PrefSystem>().store(); }

  // Stores opened from now on live in `dir` instead of the settings' data directory (tests); an empty path
  // goes back to the settings.
  static void UseDirectory(std::filesystem::path dir);
  static std::filesystem::path Directory();
};

}  // namespace engine
