/*
 * Keeps the game's preferences in a map in memory and saves them to a one-table SQLite database.
 * Constructing a store checks the file, opens it and loads the rows into the map, and reads are
 * then answered from the map alone. Setting a value changes the map and marks the key as dirty; a
 * later commit or flush writes the dirty keys in one transaction and clears the marks once that
 * succeeds. A file whose content turns out not to be this store's database is renamed out of the
 * way and a fresh one opened in its place. A null database handle means the store runs from
 * memory: values can still be set, but saving drops the marks.
 */
#include "engine/content/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/content/Settings.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The value column declares no type, so SQLite converts nothing and an integer or a real comes
// back as it was bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
// These numbers are stored in the type column of existing files, so changing one would make old
// rows read as the wrong type or be refused.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// Empty means the settings decide. A static inside the function is built at first use, so it is
// ready whenever a caller needs it.
std::optional<fs::path>& DirectoryOverride() {
  static std::optional<fs::path> dir;
  return dir;
}

// SQLite allocates the message and leaves freeing it to the caller. It can be null even after a
// failure, and then the connection's own text stands in.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Casting a float outside the int range is undefined, so the limits are tested first. 2147483647
// has no float of its own and rounds up to 2147483648, hence >=: the next float below, 2147483520,
// still fits the cast.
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

// The directory is looked up once, here, so an override has to be set before the World's system is
// constructed.
PrefSystem::PrefSystem(World&) : store_(std::make_unique<PrefStore>(Prefs::Directory())) {}

// ------------------------------------------------------------------------------------------------------------

namespace {

// Why the file at `file` is no store SQLite should open, or empty: a directory, a device or a pipe under the
// store's name (SQLite would block on a pipe, and read a device without end), or a non-empty file that does not
// begin as every SQLite database does (SQLite takes a file too short for its header for an empty database, and
// would then write over it).
std::string NotAStore(const fs::path& file) {
  std::error_code ec;
  // The link itself is examined, not its target, so a symlink under the store's name is refused as
  // well.
  const fs::file_status status = fs::symlink_status(file, ec);
  // A missing file is fine, since opening creates it.
  if (ec || status.type() == fs::file_type::not_found) return {};
  if (status.type() != fs::file_type::regular) return "it is not a regular file";
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return {};
  // The closing NUL is part of the 16-byte header, which is why the bytes are spelled out and
  // compared with memcmp.
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[sizeof kHeader] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(head, sizeof head);
  // A file of 5 bytes stops here on the short read, whatever those bytes are.
  if (in.gcount() != static_cast<std::streamsize>(sizeof head) || std::memcmp(head, kHeader, sizeof head) != 0) {
    return "it is not a database";
  }
  return {};
}

// Unknown means the check itself could not run, for instance on a locked file. It is kept apart
// from Others because only Others condemns the file by its columns.
enum class Columns { Ours, Others, Unknown };

// The columns the store's table must have, in order: anything else was not written by this game.
Columns CheckColumns(sqlite3* db, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return Columns::Unknown;
  }
  static constexpr const char* kColumns[] = {"key", "type", "value"};
  size_t n = 0;
  bool ok = true;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    // In a table_info row, column 1 is the column's name and column 5 its place in the primary
    // key, 0 when it has none; so only the first column may have a nonzero one.
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const bool isKey = n == 0;
    // The count is tested first: a fourth column would otherwise index past the end of kColumns.
    if (n >= std::size(kColumns) || !name || std::strcmp(name, kColumns[n]) != 0 ||
        (sqlite3_column_int(stmt, 5) != 0) != isKey) {
      ok = false;
    }
    ++n;
  }
  sqlite3_finalize(stmt);
  // The count also catches a table with too few columns, each of which matched.
  if (!ok || n != std::size(kColumns)) {
    error = "its table has other columns than key, type and value";
    return Columns::Others;
  }
  return Columns::Ours;
}

}  // namespace

PrefStore::PrefStore(fs::path dir) : dir_(std::move(dir)), file_(dir_ / "prefs.db") {
  std::error_code ec;
  // A failure here is not reported on its own: opening the file then fails and the store falls
  // back to memory.
  fs::create_directories(dir_, ec);
  if (std::string why = NotAStore(file_); !why.empty()) MoveAside(why);
  if (Open()) {
    std::string error;
    bool unreadable = false;
    if (LoadAll(error, unreadable)) return;
    // Only a file that is not (or no longer) this game's database is moved aside; a busy or locked one is left
    // alone.
    if (unreadable) {
      // One retry only, on the fresh file that Open creates once the old one is out of the way.
      MoveAside(error);
      if (Open() && LoadAll(error, unreadable)) return;
    } else {
      Log::Error("Preference store {} cannot be read ({})", file_.string(), error);
    }
  }
  Log::Error("Preference store {} cannot be used; progress this session will not be saved", file_.string());
  // Leaves db_ null, which is how persistent() and Save recognise a store without a file.
  Close();
}

PrefStore::~PrefStore() {
  // After a successful flush at quit nothing is dirty and this is skipped; a key set later, or one
  // that failed to save, gets another chance.
  if (!dirty_.empty()) Flush();
  Close();
}

bool PrefStore::Open() {
  // Lets the store be opened again after a file was moved aside.
  Close();
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed.
    Close();
    return false;
  }
  // Opening waits a little for another process's write; the commits at the end of a frame never wait.
  sqlite3_busy_timeout(db_, kOpenWaitMs);
  return true;
}

// sqlite3_close refuses while a statement is unfinalized, so the functions here finalize theirs
// before they return.
void PrefStore::Close() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Fills values_ from the table. On failure `unreadable` tells a file with the wrong content, which
// the constructor moves aside, from trouble such as a lock, which leaves the file where it is.
bool PrefStore::LoadAll(std::string& error, bool& unreadable) {
  unreadable = false;
  // WAL keeps each frame's commit to one append; FULL makes that append survive a power cut, not just a crash.
  const bool ready = Exec(db_, "PRAGMA journal_mode=WAL", error) && Exec(db_, "PRAGMA synchronous=FULL", error) &&
                     Exec(db_, kSchema, error);
  const Columns columns = ready ? CheckColumns(db_, error) : Columns::Unknown;
  if (columns != Columns::Ours) {
    const int code = sqlite3_errcode(db_);
    unreadable = columns == Columns::Others || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  values_.clear();
  // Holds at most three names while badCount counts them all: five bad values are logged as three
  // names "and 2 more".
  std::vector<std::string> bad;  // keys whose stored value this game never wrote
  size_t badCount = 0;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key) continue;
    Value v;
    if (ReadValue(stmt, v)) {
      values_[key] = v;
    } else if (++badCount <= 3) {
      bad.push_back(key);
    }
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  // Read before the statement is finalized, while the code still belongs to the step that ended
  // the loop.
  const int code = sqlite3_errcode(db_);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    unreadable = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    return false;
  }
  if (badCount > 0) {
    std::string names;
    for (const auto& key : bad) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    if (badCount > bad.size()) names += " and " + std::to_string(badCount - bad.size()) + " more";
    Log::Error(
        "Preference store {}: {} stored value{} this game never wrote (text, an integer beyond 32 bits, an "
        "unknown type); {} read{} as {} default: {}",
        file_.string(), badCount, badCount == 1 ? "" : "s", badCount == 1 ? "it" : "they", badCount == 1 ? "s" : "",
        badCount == 1 ? "its" : "their", names);
  }
  return true;
}

// A stored value as this game writes it: type 0 with an integer that fits 32 bits, or type 1 with a number.
bool PrefStore::ReadValue(sqlite3_stmt* stmt, Value& v) {
  if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
  const sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
  const int kind = sqlite3_column_type(stmt, 2);
  if (type == kTypeInt && kind == SQLITE_INTEGER) {
    const sqlite3_int64 i = sqlite3_column_int64(stmt, 2);
    // An integer such as 3000000000 would change its value in the cast, so it is refused.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    v = Value{false, static_cast<int>(i), 0};
    return true;
  }
  if (type == kTypeFloat && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
    const double d = sqlite3_column_double(stmt, 2);
    // Infinity passes because SetFloat can store it. A finite 1e300 is refused, since converting
    // it to float would be undefined; the negated comparison would refuse NaN too.
    if (!std::isinf(d) && !(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    v = Value{true, 0, static_cast<float>(d)};
    return true;
  }
  return false;
}

void PrefStore::MoveAside(const std::string& reason) {
  // The connection must let go of the file before it is renamed.
  Close();
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  fs::path aside = file_;
  aside += ".corrupt-" + std::to_string(stamp.count());
  // A second file moved aside within the same second gets "-1", then "-2", so that the rename does
  // not replace the earlier one.
  for (int n = 1; fs::exists(aside); ++n)
    aside.replace_filename(file_.filename().string() + ".corrupt-" + std::to_string(stamp.count()) + "-" +
                           std::to_string(n));
  std::error_code ec;
  fs::rename(file_, aside, ec);
  // The WAL can hold commits not yet in the main file. It moves under the matching name, so the
  // set stays together and the new database does not start beside an old log.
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
  // Hash and std::equal_to<> are transparent, so the lookup takes the string_view without building
  // a std::string.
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
  // A float holds whole numbers exactly up to 16777216; a larger int may come back rounded.
  return v->isFloat ? v->f : static_cast<float>(v->i);
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// The value goes into values_ before the key goes into dirty_, so every dirty key has a value,
// which Save relies on. Setting one key ten times in a frame still costs one row.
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

bool PrefStore::Commit() { return Save(0); }

bool PrefStore::Flush() {
  if (Save(kQuitWaitMs)) return true;
  // Without a database Save has already dropped the keys, and the constructor has logged that
  // nothing will be saved.
  if (db_) {
    Log::Error("Preference store {}: {} change{} could not be saved before quitting ({})", file_.string(),
               dirty_.size(), dirty_.size() == 1 ? "" : "s", lastError_);
  }
  return false;
}

// Returns true with nothing to do. When a write fails, dirty_ is left untouched, so the next call
// tries the same keys again with their newest values.
bool PrefStore::Save(int waitMs) {
  if (dirty_.empty()) return true;
  if (!db_) {
    dirty_.clear();  // memory only: nothing more can be done
    return false;
  }
  // Another process holding the store's write lock makes the frame's commit fail at once (it is tried again next
  // frame, every value kept); only quitting waits for it, a little.
  sqlite3_busy_timeout(db_, waitMs);
  std::string error;
  sqlite3_stmt* stmt = nullptr;
  // IMMEDIATE takes the write lock at once, so another process's lock shows up here, before any
  // row is written.
  bool ok = Exec(db_, "BEGIN IMMEDIATE", error);
  if (ok && sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", -1, &stmt,
                               nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    ok = false;
  }
  std::vector<std::string> unsaveable;
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const Value& v = values_.at(*it);
    if (v.isFloat && std::isnan(v.f)) {
      unsaveable.push_back(*it);  // SQLite stores NaN as NULL, which the table refuses
      continue;
    }
    // SQLITE_STATIC makes SQLite use the key's bytes in place. They stay valid because dirty_ does
    // not change during the loop.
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
    // A statement has to be reset before it can be bound and run for the next key.
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  if (ok) ok = Exec(db_, "COMMIT", error);
  sqlite3_busy_timeout(db_, 0);
  if (!ok) {
    std::string ignored;
    // If BEGIN itself failed there is nothing to roll back; that second error is dropped so that
    // lastError_ keeps the real cause.
    Exec(db_, "ROLLBACK", ignored);
    lastError_ = error;
    // Logged once for a run of failures, not once for each frame that tries again.
    if (!saveFailing_) {
      Log::Error("Preference store {}: saving failed ({}); every change is kept and saved once it works again",
                 file_.string(), error);
    }
    saveFailing_ = true;
    return false;
  }
  for (const auto& key : unsaveable) {
    Log::Warn("Preference store {}: \"{}\" is not a number (NaN) and keeps the value saved before", file_.string(),
              key);
  }
  if (saveFailing_) Log::Info("Preference store {}: saving works again", file_.string());
  saveFailing_ = false;
  // Reached only after COMMIT succeeded. NaN keys are cleared too, or they would be tried and
  // warned about again at every commit.
  dirty_.clear();
  return true;
}

}  // namespace engine
