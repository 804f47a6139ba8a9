/*
 * Holds a write transaction open on its own connection until Release or destruction.
 */
#include "tests/support/sqlite_write_lock.h"

#include <sqlite3.h>

namespace testing_support {

SqliteWriteLock::SqliteWriteLock(const std::filesystem::path& file) {
  // IMMEDIATE takes the write lock at once, not at the first write.
  if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(handle);
    return;
  }
  held = true;
}

SqliteWriteLock::~SqliteWriteLock() { Release(); }

void SqliteWriteLock::Release() {
  if (held) sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
  held = false;
  sqlite3_close(handle);
  // Closing null does nothing, so Release can run twice.
  handle = nullptr;
}

}  // namespace testing_support
