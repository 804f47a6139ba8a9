#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/check.h"
#include "engine/core/due_time.h"

namespace engine {

RoutineScheduler::RoutineScheduler(size_t capacity) {
  slots.reserve(capacity);
  states.reserve(capacity);
  freeSlots.reserve(capacity);
  frameWaiters.reserve(capacity);
  fixedWaiters.reserve(capacity);
  walking.reserve(capacity);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineId RoutineScheduler::Start(Routine routine, const void* owner) {
  KESTREL_FAIL_IF_V(!routine, {},
                    "RoutineScheduler::Start: empty routine (already started or moved from); start a fresh one");
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    states.emplace_back();
  }
  Slot& s = slots[slot];
  s.root = std::exchange(routine.handle, {});
  s.owner = owner;
  states[slot].stopping = false;
  ++live;
  const RoutineId id{slot, states[slot].generation};
  Run(slot, s.root);
  return id;
}

void RoutineScheduler::Run(uint32_t slot, std::coroutine_handle<> leaf) {
  RoutineRun run{.scheduler = this, .outer = RoutineRun::current};
  RoutineRun::current = &run;
  Resume(run, {leaf, slot, states[slot].generation});
  RoutineRun::current = run.outer;
}

[[gnu::always_inline]] inline void RoutineScheduler::Push(std::vector<Waiter>& waiters, Waiter waiter) {
  if (waiters.size() == waiters.capacity()) DropEnded(waiters);
  waiters.push_back(waiter);
}

void RoutineScheduler::DropEnded(std::vector<Waiter>& waiters) {
  // Waiters of ended routines stay in a list until it is walked; drop them before growing it
  // (a fixed-step list is not walked while the time scale is 0).
  std::erase_if(waiters, [this](Waiter w) { return states[w.slot].generation != w.generation; });
}

// Inlined into the walk: the path of a routine that waits one frame after another.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(RoutineRun& run, Waiter waiter) {
  run.slot = waiter.slot;
  run.waiting = {};
  waiter.leaf.resume();
  run.slot = RoutineRun::kNoSlot;
  // The routine may have started others meanwhile, so `states` may have moved.
  SlotState& state = states[waiter.slot];
  if (!run.waiting || state.stopping) {  // it finished, failed or was stopped
    End(waiter.slot);
    return;
  }
  const RoutineWait kind = run.waitKind;
  state.wait = kind;
  if (kind == RoutineWait::GameTime) slots[waiter.slot].dueTime = gameNow + run.waitSeconds;
  if (kind == RoutineWait::RealTime) slots[waiter.slot].dueTime = realNow + run.waitSeconds;
  waiter.leaf = run.waiting;
  Push(kind == RoutineWait::NextFixedStep ? fixedWaiters : frameWaiters, waiter);
}

void RoutineScheduler::StopCurrent() {
  const RoutineRun* run = RoutineRun::current;
  if (run == nullptr || run->slot == RoutineRun::kNoSlot) return;
  RoutineScheduler& self = *run->scheduler;
  self.Stop({run->slot, self.states[run->slot].generation});
}

RoutineRun* RoutineScheduler::RunOf(uint32_t slot) const {
  for (RoutineRun* run = RoutineRun::current; run != nullptr; run = run->outer) {
    if (run->scheduler == this && run->slot == slot) return run;
  }
  return nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
  if (!IsRunning(id)) return;
  states[id.slot].stopping = true;
  --live;
  if (RunOf(id.slot) == nullptr) End(id.slot);
}

void RoutineScheduler::StopAll(const void* owner) {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].root && slots[i].owner == owner) Stop({i, states[i].generation});
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].root) Stop({i, states[i].generation});
  }
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  if (!id || id.slot >= slots.size()) return false;
  const SlotState state = states[id.slot];
  return state.generation == id.generation && slots[id.slot].root && !state.stopping;
}

void RoutineScheduler::End(uint32_t slot) {
  SlotState& state = states[slot];
  if (!state.stopping) --live;  // ended by finishing rather than by Stop
  const std::coroutine_handle<> root = std::exchange(slots[slot].root, {});
  state.stopping = false;
  state.generation = state.generation + 1 == 0 ? 1 : state.generation + 1;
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

bool RoutineScheduler::IsDue(SlotState state, uint32_t slot) const {
  switch (state.wait) {
    case RoutineWait::GameTime: return IsDueAt(gameNow, slots[slot].dueTime);
    case RoutineWait::RealTime: return IsDueAt(realNow, slots[slot].dueTime);
    case RoutineWait::NextFrame:
    case RoutineWait::NextFixedStep: break;
  }
  return true;
}

void RoutineScheduler::Walk(std::vector<Waiter>& waiters) {
  KESTREL_FAIL_IF(inWalk, "RoutineScheduler: a walk was started from inside a routine; ignored; only the world walks");
  inWalk = true;
  // What waits from here on goes to the emptied list and waits for the next walk.
  walking.swap(waiters);
  RoutineRun run{.scheduler = this, .outer = RoutineRun::current};
  RoutineRun::current = &run;
  for (const Waiter w : walking) {
    const SlotState state = states[w.slot];
    // A stopped routine is ended at once unless running, and a running one is in no list.
    if (state.generation != w.generation) continue;
    if (IsDue(state, w.slot)) {
      Resume(run, w);
    } else {
      Push(waiters, w);
    }
  }
  RoutineRun::current = run.outer;
  walking.clear();
  inWalk = false;
}

}  // namespace engine
