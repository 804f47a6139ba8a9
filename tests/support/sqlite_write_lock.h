#pragma once
// Holds the write lock of an SQLite file through a connection of its own, as another process
// holding a transaction open would, until released.
#include <filesystem>
#include <string>

struct sqlite3;

namespace testing_support {

class SqliteWriteLock {
public:
  // Opens `file` and begins an immediate transaction; Held() tells whether it got the lock.
  explicit SqliteWriteLock(const std::filesystem::path& file);
  ~SqliteWriteLock();
  SqliteWriteLock(const SqliteWriteLock&) = delete;
  SqliteWriteLock& operator=(const SqliteWriteLock&) = delete;

  bool Held() const { return held; }
  // Ends the transaction (nothing was written) and closes the connection.
  void Release();
  // What went wrong when the lock could not be had.
  const std::string& Error() const { return error; }

private:
  sqlite3* handle = nullptr;
  bool held = false;
  std::string error;
};

}  // namespace testing_support
