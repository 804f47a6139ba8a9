#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "engine/core/due_time.h"

namespace engine {
namespace {

// The scheduler and slot of the routine being run on this thread; set around every resume so
// the routine's waits know where to go. Two plain values rather than one struct: copying the
// struct in and out of thread-local storage stalled every resume on store forwarding.
thread_local RoutineScheduler* currentScheduler = nullptr;
thread_local uint32_t currentSlot = 0;

}  // namespace

RoutineScheduler::RoutineScheduler(size_t capacity) {
  slots.reserve(capacity);
  freeSlots.reserve(capacity);
  frameWaiters.reserve(capacity);
  fixedWaiters.reserve(capacity);
  walking.reserve(capacity);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Routine routine, const void* owner) {
  if (!routine) {
    Log::Error("RoutineScheduler::Start: empty routine (already started or moved from)");
    return {};
  }
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& s = slots[slot];
  s.root = std::exchange(routine.handle, {});
  s.leaf = s.root;
  s.owner = owner;
  s.running = false;
  s.stopping = false;
  ++live;
  const RoutineId id{slot, s.generation};
  Run(slot);
  return id;
}

void RoutineScheduler::Run(uint32_t slot) {
  RoutineScheduler* const savedScheduler = currentScheduler;
  const uint32_t savedSlot = currentSlot;
  currentScheduler = this;
  currentSlot = slot;
  slots[slot].running = true;
  const std::coroutine_handle<> leaf = slots[slot].leaf;
  leaf.resume();
  // The routine may have started others meanwhile, so `slots` may have moved.
  Slot& s = slots[slot];
  s.running = false;
  currentScheduler = savedScheduler;
  currentSlot = savedSlot;
  if (s.stopping || s.root.done()) End(slot);
}

void RoutineScheduler::Suspend(std::coroutine_handle<> waiting, RoutineWait kind, double seconds) {
  RoutineScheduler& self = *currentScheduler;
  const uint32_t slot = currentSlot;
  Slot& s = self.slots[slot];
  s.leaf = waiting;
  s.wait = kind;
  if (s.stopping) return;  // ended as soon as it is back in Run
  if (kind == RoutineWait::GameTime) s.dueTime = self.gameNow + seconds;
  if (kind == RoutineWait::RealTime) s.dueTime = self.realNow + seconds;
  self.Push(kind == RoutineWait::NextFixedStep ? self.fixedWaiters : self.frameWaiters, {slot, s.generation});
}

void RoutineScheduler::StopCurrent() {
  if (currentScheduler == nullptr) return;
  RoutineScheduler& self = *currentScheduler;
  self.Stop({currentSlot, self.slots[currentSlot].generation});
}

void RoutineScheduler::Push(std::vector<Waiter>& waiters, Waiter waiter) {
  // Waiters of ended routines stay in a list until it is walked; drop them before growing it
  // (a fixed-step list is not walked while the time scale is 0).
  if (waiters.size() == waiters.capacity()) {
    std::erase_if(waiters, [this](Waiter w) { return slots[w.slot].generation != w.generation; });
  }
  waiters.push_back(waiter);
}

void RoutineScheduler::Stop(RoutineId id) {
  if (!IsRunning(id)) return;
  Slot& s = slots[id.slot];
  s.stopping = true;
  --live;
  if (!s.running) End(id.slot);
}

void RoutineScheduler::StopAll(const void* owner) {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].root && slots[i].owner == owner) Stop({i, slots[i].generation});
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].root) Stop({i, slots[i].generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (!id || id.slot >= slots.size()) return false;
  const Slot& s = slots[id.slot];
  return s.generation == id.generation && s.root && !s.stopping;
}

void RoutineScheduler::End(uint32_t slot) {
  Slot& s = slots[slot];
  if (!s.stopping) --live;  // ended by finishing rather than by Stop
  const std::coroutine_handle<> root = std::exchange(s.root, {});
  s.leaf = {};
  s.stopping = false;
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  freeSlots.push_back(slot);
  // Last, as the frame's destructors may start or stop routines: the slot is free by now.
  root.destroy();
}

void RoutineScheduler::SetClock(double gameTime, double realTime) {
  gameNow = gameTime;
  realNow = realTime;
}

void RoutineScheduler::ResumeFrame(double gameTime, double realTime) {
  SetClock(gameTime, realTime);
  Walk(frameWaiters);
}

void RoutineScheduler::ResumeFixedStep() { Walk(fixedWaiters); }

bool RoutineScheduler::IsDue(const Slot& s) const {
  switch (s.wait) {
    case RoutineWait::GameTime: return IsDueAt(gameNow, s.dueTime);
    case RoutineWait::RealTime: return IsDueAt(realNow, s.dueTime);
    case RoutineWait::NextFrame:
    case RoutineWait::NextFixedStep: break;
  }
  return true;
}

void RoutineScheduler::Walk(std::vector<Waiter>& waiters) {
  if (inWalk) {
    Log::Error("RoutineScheduler: a walk was started from inside a routine; ignored");
    return;
  }
  inWalk = true;
  // What waits from here on goes to the emptied list and waits for the next walk.
  walking.swap(waiters);
  for (const Waiter w : walking) {
    const Slot& s = slots[w.slot];
    if (s.generation != w.generation || s.stopping) continue;
    if (IsDue(s)) {
      Run(w.slot);
    } else {
      Push(waiters, w);
    }
  }
  walking.clear();
  inWalk = false;
}

}  // namespace engine
