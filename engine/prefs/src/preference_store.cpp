/*
 * Keeps the process-wide choice of store and passes writes to each store's listener.
 */
#include "engine/prefs/preference_store.h"

#include <utility>

#include "engine/prefs/memory_preference_store.h"

namespace engine {
namespace {

PreferenceStore* current = nullptr;

}  // namespace

void PreferenceStore::SetWriteListener(PrefWriteListener listener) { writeListener = std::move(listener); }

void PreferenceStore::NotifyWrite(std::string_view key, const PrefValue& value) const {
  // Calling an empty std::function would throw.
  if (writeListener) writeListener(key, value);
}

PreferenceStore& PreferenceStore::Current() {
  // Built on first use; its values survive a switch to another store and back.
  static MemoryPreferenceStore fallback;
  return current != nullptr ? *current : fallback;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { current = store; }

}  // namespace engine
