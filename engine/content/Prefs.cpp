#include "engine/content/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

std::optional<fs::path>& DirectoryOverride() {
  static std::optional<fs::path> dir;
  return dir;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

int TruncateToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

}  // namespace

void Prefs::UseDirectory(fs::path dir) {
  if (dir.empty())
    DirectoryOverride().reset();
  else
    DirectoryOverride() = std::move(dir);
}

fs::path Prefs::Directory() {
  if (DirectoryOverride()) return *DirectoryOverride();
  return content::Settings::Get().DataDir();
}

PrefSystem::PrefSystem(World&) : store_(std::make_unique<PrefStore>(Prefs::Directory())) {}

// ------------------------------------------------------------------------------------------------------------

PrefStore::PrefStore(fs::path dir) : dir_(std::move(dir)), file_(dir_ / "prefs.db") {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (Open()) {
    std::string error;
    if (LoadAll(error)) return;
    // Only a file that is not (or no longer) a database is moved aside; a busy or locked one is left alone.
    int code = db_ ? sqlite3_errcode(db_) : SQLITE_ERROR;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
      MoveAside(error);
      if (Open() && LoadAll(error)) return;
    } else {
      Log::Error("Preference store {} cannot be read ({})", file_.string(), error);
    }
  }
  Log::Error("Preference store {} cannot be used; progress this session will not be saved", file_.string());
  Close();
}

PrefStore::~PrefStore() {
  Commit();
  Close();
}

bool PrefStore::Open() {
  Close();
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  return true;
}

void PrefStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefStore::LoadAll(std::string& error) {
  // WAL keeps each frame's commit to one append; FULL makes that append survive a power cut, not just a crash.
  if (!Exec(db_, "PRAGMA journal_mode=WAL", error) || !Exec(db_, "PRAGMA synchronous=FULL", error) ||
      !Exec(db_, kSchema, error)) {
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  values_.clear();
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key) continue;
    Value v;
    v.isFloat = sqlite3_column_int(stmt, 1) == kTypeFloat;
    if (v.isFloat)
      v.f = static_cast<float>(sqlite3_column_double(stmt, 2));
    else
      v.i = sqlite3_column_int(stmt, 2);
    values_[key] = v;
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return false;
  // Keys written before the store opened (none in practice) are kept over what the file says.
  return true;
}

void PrefStore::MoveAside(const std::string& reason) {
  Close();
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  fs::path aside = file_;
  aside += ".corrupt-" + std::to_string(stamp.count());
  for (int n = 1; fs::exists(aside); ++n)
    aside.replace_filename(file_.filename().string() + ".corrupt-" + std::to_string(stamp.count()) + "-" +
                           std::to_string(n));
  std::error_code ec;
  fs::rename(file_, aside, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file_;
    side += suffix;
    fs::path sideAside = aside;
    sideAside += suffix;
    std::error_code ignored;
    if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
  }
  if (ec) {
    Log::Error("Preference store {} is unreadable ({}) and could not be moved aside ({}); starting from defaults",
               file_.string(), reason, ec.message());
  } else {
    Log::Error("Preference store {} is unreadable ({}); moved it aside to {} and starting from defaults",
               file_.string(), reason, aside.string());
  }
  values_.clear();
}

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::GetInt(std::string_view key, int fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  return v->isFloat ? TruncateToInt(v->f) : v->i;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const Value* v = Find(key);
  if (!v) return fallback;
  return v->isFloat ? v->f : static_cast<float>(v->i);
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefStore::Write(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end())
    it = values_.emplace(std::string(key), value).first;
  else
    it->second = value;
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefStore::SetInt(std::string_view key, int value) { Write(key, Value{false, value, 0}); }
void PrefStore::SetFloat(std::string_view key, float value) { Write(key, Value{true, 0, value}); }

bool PrefStore::Commit() {
  if (dirty_.empty()) return true;
  if (!db_) {
    dirty_.clear();  // memory only: nothing more can be done
    return false;
  }
  std::string error;
  sqlite3_stmt* stmt = nullptr;
  bool ok = Exec(db_, "BEGIN IMMEDIATE", error);
  if (ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &stmt,
                               nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    ok = false;
  }
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const Value& v = values_.at(*it);
    sqlite3_bind_text(stmt, 1, it->data(), static_cast<int>(it->size()), SQLITE_STATIC);
    sqlite3_bind_int(stmt, 2, v.isFloat ? kTypeFloat : kTypeInt);
    if (v.isFloat)
      sqlite3_bind_double(stmt, 3, v.f);
    else
      sqlite3_bind_int(stmt, 3, v.i);
    if (sqlite3_step(stmt) != SQLITE_DONE) {
      error = sqlite3_errmsg(db_);
      ok = false;
    }
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  if (ok) ok = Exec(db_, "COMMIT", error);
  if (!ok) {
    std::string ignored;
    Exec(db_, "ROLLBACK", ignored);
    if (!commitFailedLogged_) Log::Error("Preference store {}: saving failed ({}); will retry", file_.string(), error);
    commitFailedLogged_ = true;
    return false;
  }
  commitFailedLogged_ = false;
  dirty_.clear();
  return true;
}

}  // namespace engine
