#pragma once
// Writes the current preference store at the end of every frame of a world, so a crash loses at
// most one frame of changes. Whoever owns the world (the app, test fixtures) makes one after the
// world and lets it go before the world.
#include "engine/base/status.h"

namespace engine {

class World;

class PreferenceFlush {
public:
  // Hooks itself into `world` (LoopPhase::EndOfFrame); `world` must outlive it.
  explicit PreferenceFlush(World& world);
  ~PreferenceFlush();
  PreferenceFlush(const PreferenceFlush&) = delete;
  PreferenceFlush& operator=(const PreferenceFlush&) = delete;

  // The outcome of the latest flush; ok before the first. A failed flush keeps its keys pending
  // for the next frame, and the store logs the failure.
  const Status& LastStatus() const { return lastStatus; }

private:
  World& world_;
  Status lastStatus;
};

}  // namespace engine
