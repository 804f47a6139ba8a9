/*
 * Flushes whichever store is current when a frame ends, keeping the outcome.
 */
#include "engine/prefs/preference_flush.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace engine {

PreferenceFlush::PreferenceFlush(World& world) : world_(world) {
  world.AddHook(LoopPhase::EndOfFrame, this, [](void* self, World&) {
    static_cast<PreferenceFlush*>(self)->lastStatus = PreferenceStore::Current().Flush();
  });
}

// The hook holds a raw pointer to this object.
PreferenceFlush::~PreferenceFlush() { world_.RemoveHooks(this); }

}  // namespace engine
