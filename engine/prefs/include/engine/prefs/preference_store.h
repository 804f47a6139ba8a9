#pragma once
// The typed key-value store that holds everything the game keeps between runs.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/status.h"
#include "engine/prefs/pref_value.h"

namespace engine {

// Receives a key and its new value (deleted for a removal); both valid only during the call.
using PrefWriteListener = std::function<void(std::string_view key, const PrefValue& value)>;

// Int, float and string values under text keys, with a presence test. A read of a key that is
// absent or holds another type gives the default. Main thread only.
class PreferenceStore {
public:
  PreferenceStore() = default;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes pending changes; a store with nothing pending does no I/O at all.
  virtual Status Flush() = 0;

  // Called after every Set/Delete (once per removed key for DeleteAll), for the event log of
  // headless runs; an empty listener turns it off.
  void SetWriteListener(PrefWriteListener listener);

  // The store the game uses; defaults to a process-wide in-memory store. Not owned.
  static PreferenceStore& Current();
  // The store must outlive its use as current; nullptr restores the default.
  static void SetCurrent(PreferenceStore* store);

protected:
  void NotifyWrite(std::string_view key, const PrefValue& value) const;

private:
  PrefWriteListener writeListener;
};

}  // namespace engine
