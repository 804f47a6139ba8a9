#pragma once
// The preference store kept in an SQLite file in the data directory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/prefs/memory_preference_store.h"

namespace engine {

// Every value is read into memory at open; writes change memory at once and mark their key dirty;
// Flush writes all dirty keys in one transaction (the end of every frame), and the destructor
// flushes. A crash loses at most what was written since the last flush.
class SqlitePreferenceStore final : public MemoryPreferenceStore {
public:
  // Opens or creates the file at `path` (its folder must exist). A file that is not a database,
  // fails its quick check or has another schema is moved aside to "<path>.corrupt-<n>" (the first
  // free n) with one error line, and the store starts empty in a fresh file; `status` stays ok with
  // that line as detail. Returns null with a failed status when no usable file can be had; with a
  // null `status` that failure is logged as one error line instead.
  static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, Status* status = nullptr);
  ~SqlitePreferenceStore() override;

  // A lock held by another connection is waited for a moment (an SQLite busy timeout). On
  // failure the transaction is rolled back, the keys stay dirty for the next flush, and one
  // error line is logged per run of failures.
  Status Flush() override;
  // Flushes that failed since the last one that wrote; how many to allow is the caller's choice.
  int FailedFlushesInARow() const { return failedFlushes; }
  // The last failed flush's status while FailedFlushesInARow() > 0; ok otherwise.
  const Status& LastFailure() const { return lastFailure; }

  // Transactions written since open; a flush with nothing dirty adds none.
  int64_t FlushedTransactions() const { return flushedTransactions; }
  const std::filesystem::path& Path() const { return path; }

private:
  struct Db;  // the connection and its statements, prepared once at open

  explicit SqlitePreferenceStore(std::filesystem::path path);
  void Changed(const Entry& entry) override;
  // One transaction with every dirty key; an SQLite result code.
  int WriteDirty();

  std::filesystem::path path;
  std::unique_ptr<Db> db;
  std::vector<const Entry*> dirty;  // each changed entry once, in order of first change
  int64_t flushedTransactions = 0;
  int failedFlushes = 0;
  Status lastFailure;
};

}  // namespace engine
