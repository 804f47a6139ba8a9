#include "engine/prefs/sqlite_preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/base/log.h"

namespace engine {
namespace {

// Stored as PRAGMA user_version; a file with another version is moved aside.
constexpr int kSchemaVersion = 1;
// Room for a frame's worth of changed keys without growing.
constexpr size_t kDirtyReserve = 64;
// How long a write waits for a lock another connection holds before it fails [ms]: long enough
// for a short transaction elsewhere, short enough not to stall the frame for long.
constexpr int kBusyTimeoutMs = 100;

// Why a file cannot be used. A bad file (not a database, damaged, another schema) is moved aside;
// any other trouble (permissions, a full disk, a lock held elsewhere) leaves the file alone.
struct Fault {
  enum class Kind { None, BadFile, Other };
  Kind kind = Kind::None;
  std::string what;
};

Fault BadFile(std::string what) { return {Fault::Kind::BadFile, std::move(what)}; }

bool IsBadFileCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Runs a statement that gives one value, as text.
int QueryText(sqlite3* handle, const char* sql, std::string* answer) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
      *answer = ColumnText(statement, 0);
      code = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return code;
}

// Steps a prepared statement to its end and makes it ready for the next use; SQLITE_OK on success.
int Run(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Parameters point into the store's table, which outlives the statement step.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
  switch (value.GetType()) {
    case PrefValue::Type::Int: return sqlite3_bind_int(statement, index, value.AsInt(0));
    case PrefValue::Type::Float: return sqlite3_bind_double(statement, index, value.AsFloat(0));
    case PrefValue::Type::String: return BindText(statement, index, value.AsString({}));
    case PrefValue::Type::Deleted: break;
  }
  return SQLITE_MISUSE;
}

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
  path += suffix;
  return path;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ignored;  // an unreadable name counts as absent; the rename then reports it
  return std::filesystem::exists(path, ignored);
}

// Moves a bad file with its WAL and shared-memory companions to the first free
// "<path>.corrupt-<n>", keeping them paired so the set can still be opened for a look.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::error_code& error) {
  constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
  auto taken = [&](const std::filesystem::path& target) {
    return Exists(target) || std::ranges::any_of(kCompanions, [&](std::string_view companion) {
             return Exists(WithSuffix(target, companion));
           });
  };
  std::filesystem::path target;
  int n = 1;
  do {
    target = WithSuffix(path, ".corrupt-" + std::to_string(n++));
  } while (taken(target));

  std::filesystem::rename(path, target, error);
  for (std::string_view companion : kCompanions) {
    std::filesystem::path from = WithSuffix(path, companion);
    if (!error && Exists(from)) {
      std::filesystem::rename(from, WithSuffix(target, companion), error);
    }
  }
  return error ? std::filesystem::path() : target;
}

}  // namespace

struct SqlitePreferenceStore::Db {
  sqlite3* handle = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    for (sqlite3_stmt* statement : {begin, commit, rollback, upsert, erase}) sqlite3_finalize(statement);
    sqlite3_close(handle);
  }

  // Opens the file, checks (or on a new file writes) the schema, prepares the statements and
  // reads every value into the store. Nothing is written to a file that turns out bad.
  Fault Connect(const std::filesystem::path& file, SqlitePreferenceStore& target) {
    int code = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot open it");
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    if (Fault fault = CheckSchema(); fault.kind != Fault::Kind::None) return fault;

    std::string mode;
    code = QueryText(handle, "PRAGMA journal_mode = WAL", &mode);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot set the journal mode");
    if (mode != "wal") {
      Log::Warning("preferences " + file.string() + ": journal mode stays " + mode + " (no WAL here)");
    }
    // With WAL, a commit is safe from a crash of the game; only a power cut may lose the last one.
    code = sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot set synchronous mode");

    if (Fault fault = Prepare(); fault.kind != Fault::Kind::None) return fault;
    return LoadInto(target);
  }

private:
  Fault SqliteFault(int code, std::string_view doing) const {
    return {IsBadFileCode(code) ? Fault::Kind::BadFile : Fault::Kind::Other,
            std::string(doing) + ": " + sqlite3_errmsg(handle)};
  }

  Fault CheckSchema() {
    std::string answer;
    int code = QueryText(handle, "PRAGMA user_version", &answer);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot read the schema version");
    int version = std::atoi(answer.c_str());
    if (version == 0) {
      code = QueryText(handle, "SELECT count(*) FROM sqlite_master", &answer);
      if (code != SQLITE_OK) return SqliteFault(code, "cannot read the tables");
      if (answer != "0") return BadFile("it holds other tables and no schema version");
      return CreateSchema();
    }
    if (version != kSchemaVersion) {
      return BadFile("schema version " + std::to_string(version) + ", expected " + std::to_string(kSchemaVersion));
    }
    code = QueryText(handle, "PRAGMA quick_check(1)", &answer);
    if (code != SQLITE_OK) return SqliteFault(code, "quick check failed");
    if (answer != "ok") {
      std::replace(answer.begin(), answer.end(), '\n', ' ');  // keep the report on one log line
      return BadFile("quick check failed: " + answer);
    }
    return {};
  }

  Fault CreateSchema() {
    // A value keeps the storage class it was bound with (integer, real or text), which is its
    // type. No CHECK on it: its IN list would build a temporary table on every write.
    std::string sql =
        "BEGIN;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) +
        ";"
        "COMMIT;";
    int code = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot create the schema");
    return {};
  }

  Fault Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&upsert,
         "INSERT INTO prefs (key, value) VALUES (?1, ?2)"
         " ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& [statement, sql] : statements) {
      int code = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
      // A plain error here means the table has another shape than ours.
      if (code == SQLITE_ERROR) return BadFile(std::string("wrong schema: ") + sqlite3_errmsg(handle));
      if (code != SQLITE_OK) return SqliteFault(code, "cannot prepare statements");
    }
    return {};
  }

  Fault LoadInto(SqlitePreferenceStore& target) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (code == SQLITE_OK) {
      while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        switch (sqlite3_column_type(select, 1)) {
          case SQLITE_INTEGER: target.Load(std::move(key), PrefValue(sqlite3_column_int(select, 1))); break;
          case SQLITE_FLOAT:
            target.Load(std::move(key), PrefValue(static_cast<float>(sqlite3_column_double(select, 1))));
            break;
          default: target.Load(std::move(key), PrefValue(ColumnText(select, 1))); break;
        }
      }
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    sqlite3_finalize(select);
    if (code != SQLITE_OK) return SqliteFault(code, "cannot read the values");
    return {};
  }
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path filePath)
    : path(std::move(filePath)), db(std::make_unique<Db>()) {
  dirty.reserve(kDirtyReserve);
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Flush(); }

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path, Status* status) {
  Status result;
  std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path));
  Fault fault = store->db->Connect(path, *store);
  if (fault.kind == Fault::Kind::BadFile) {
    store.reset();  // the file must be closed before it moves
    std::error_code error;
    std::filesystem::path aside = MoveAside(path, error);
    if (error) {
      fault = {Fault::Kind::Other, fault.what + "; cannot move it aside: " + error.message()};
    } else {
      result.detail = "preferences " + path.string() + ": " + fault.what + "; moved aside to " + aside.string() +
                      ", starting from defaults";
      Log::Error(result.detail);
      store.reset(new SqlitePreferenceStore(path));
      fault = store->db->Connect(path, *store);
    }
  }
  if (fault.kind != Fault::Kind::None) {
    store.reset();
    result = Status::Failed("preferences " + path.string() + ": " + fault.what);
    if (status == nullptr) Log::Error(result.detail);  // else the caller reports it
  }
  if (status != nullptr) *status = std::move(result);
  return store;
}

Status SqlitePreferenceStore::Flush() {
  if (dirty.empty()) return {};
  if (int code = WriteDirty(); code != SQLITE_OK) {
    lastFailure = Status::Failed("preferences " + path.string() + ": cannot write " + std::to_string(dirty.size()) +
                                 " changes: " + sqlite3_errmsg(db->handle));
    if (sqlite3_get_autocommit(db->handle) == 0) Run(db->rollback);
    if (failedFlushes == 0) Log::Error(lastFailure.detail + "; will retry");
    ++failedFlushes;
    return lastFailure;
  }
  if (failedFlushes > 0) Log::Info("preferences " + path.string() + ": written again");
  failedFlushes = 0;
  lastFailure = {};
  dirty.clear();
  ++flushedTransactions;
  return {};
}

int SqlitePreferenceStore::WriteDirty() {
  if (int code = Run(db->begin); code != SQLITE_OK) return code;
  for (const Entry* entry : dirty) {
    const bool removal = entry->second.IsDeleted();
    sqlite3_stmt* statement = removal ? db->erase : db->upsert;
    int code = BindText(statement, 1, entry->first);
    if (code == SQLITE_OK && !removal) code = BindValue(statement, 2, entry->second);
    if (code == SQLITE_OK) code = Run(statement);
    if (code != SQLITE_OK) return code;
  }
  return Run(db->commit);
}

void SqlitePreferenceStore::Changed(const Entry& entry) {
  if (std::find(dirty.begin(), dirty.end(), &entry) == dirty.end()) dirty.push_back(&entry);
}

}  // namespace engine
