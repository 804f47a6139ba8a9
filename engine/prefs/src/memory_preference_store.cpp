/*
 * Reads all go through Find, and a deleted or absent key yields the default. Set and DeleteKey
 * calls meet in Put, which stores the value, calls Changed if it differs, then notifies the
 * listener. Load fills the table without either call.
 */
#include "engine/prefs/memory_preference_store.h"

namespace engine {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return !Find(key).IsDeleted(); }

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  return Find(key).AsInt(defaultValue);
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  return Find(key).AsFloat(defaultValue);
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return std::string(Find(key).AsString(defaultValue));
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { Put(key, PrefValue(value)); }

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { Put(key, PrefValue(value)); }

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Put(key, PrefValue(value)); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) { Put(key, PrefValue()); }

void MemoryPreferenceStore::DeleteAll() {
  // Entries are marked rather than erased, so the iteration and any Entry pointers kept by a
  // subclass stay valid.
  for (Entry& entry : values) {
    if (entry.second.IsDeleted()) continue;
    entry.second = PrefValue();
    Changed(entry);
    NotifyWrite(entry.first, entry.second);
  }
}

void MemoryPreferenceStore::Changed(const Entry&) {}

void MemoryPreferenceStore::Load(std::string key, PrefValue value) {
  values.insert_or_assign(std::move(key), std::move(value));
}

void MemoryPreferenceStore::Put(std::string_view key, PrefValue value) {
  auto it = values.find(key);
  if (it == values.end()) {
    // Deleting an absent key changes nothing, so it leaves no entry behind.
    if (value.IsDeleted()) {
      NotifyWrite(key, value);
      return;
    }
    it = values.emplace(key, std::move(value)).first;
    Changed(*it);
  } else if (it->second != value) {
    // Type counts in the comparison: float 1 over int 1 is a change. Assigning in place keeps the
    // entry's address.
    it->second = std::move(value);
    Changed(*it);
  }
  // Reached for an equal value too: setting 5 over 5 skips Changed but still notifies.
  NotifyWrite(key, it->second);
}

const PrefValue& MemoryPreferenceStore::Find(std::string_view key) const {
  // Static because a reference to it is returned; being deleted, it makes HasKey false.
  static const PrefValue absent;
  auto it = values.find(key);
  return it != values.end() ? it->second : absent;
}

}  // namespace engine
