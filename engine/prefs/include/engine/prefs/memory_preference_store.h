#pragma once
// A preference store held in memory only: for tests, and the table under the file-backed store.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/prefs/preference_store.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
  bool HasKey(std::string_view key) const override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // Nothing to write.
  Status Flush() override { return {}; }

protected:
  // A key and its value as kept in the table; the entry lives as long as the store.
  using Entry = std::pair<const std::string, PrefValue>;

  // Called when a write really changed a key's value (a delete leaves the entry marked deleted).
  virtual void Changed(const Entry& entry);
  // Puts a value read from a file; not a write, so neither Changed nor the listener hears of it.
  void Load(std::string key, PrefValue value);

private:
  void Put(std::string_view key, PrefValue value);
  const PrefValue& Find(std::string_view key) const;

  // Deleted keys stay as deleted entries, so a key that comes back needs no new node and a
  // pending removal still has its entry.
  std::map<std::string, PrefValue, std::less<>> values;
};

}  // namespace engine
