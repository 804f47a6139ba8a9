#pragma once
// Runs routines: starts them, resumes them when their wait is over, stops them by id or owner.
// The world owns one and stops an owner's routines when the owner is destroyed or deactivated.
//
// A walk (ResumeFrame, ResumeFixedStep) covers the routines that were waiting when it began; a
// routine started or waiting again during a walk is resumed no earlier than the next walk.
// Stopping any routine, itself included, is safe at any time: one that is running goes on until
// its next wait and is then ended. A steady frame allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

// Names one started routine; generational, so the id of an ended routine never names another.
struct RoutineId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 names no routine
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineId&) const = default;
};

class RoutineScheduler {
public:
  // `capacity`: routines and waits held without allocating.
  explicit RoutineScheduler(size_t capacity = 256);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs `routine` now until its first wait and keeps it until it ends or is stopped. `owner`
  // (not dereferenced) groups routines for StopAll. An empty routine gives an empty id.
  RoutineId Start(Routine routine, const void* owner);
  // Ends a routine; ids of ended routines are ignored.
  void Stop(RoutineId id);
  // Ends every routine started with `owner`.
  void StopAll(const void* owner);
  // Ends every routine.
  void StopAll();
  bool IsRunning(RoutineId id) const;
  // Routines started and not yet ended.
  int Count() const { return live; }

  // The clock times that game-time and real-time waits count from [s]. The world sets them at
  // the start of each frame so a wait begun in Update counts from this frame's time; ResumeFrame
  // also sets them.
  void SetClock(double gameTime, double realTime);
  // Resumes routines waiting for the next frame and those whose game-time or real-time wait is
  // due at these times [s]. With time scale 0 the game time stands still, and so do its waits.
  void ResumeFrame(double gameTime, double realTime);
  // Resumes routines waiting for the next fixed step.
  void ResumeFixedStep();

private:
  friend struct Routine::promise_type;

  struct Slot {
    std::coroutine_handle<> root;  // owns the coroutine frame (and through it, its children); empty when free
    const void* owner = nullptr;
    double dueTime = 0.0;  // GameTime / RealTime waits [s]
  };
  // What a walk reads of every routine, kept apart from the slots in an array of its own so a
  // walk over thousands of routines touches few cache lines.
  struct SlotState {
    uint32_t generation = 1;
    RoutineWait wait = RoutineWait::NextFrame;
    bool stopping = false;  // stopped while running; ended when it next suspends
  };
  // One routine waiting in a wait list, with the coroutine to resume (its innermost child).
  struct Waiter {
    std::coroutine_handle<> leaf;
    uint32_t slot;
    uint32_t generation;
  };

  // Called when a routine throws: stops the routine being run.
  static void StopCurrent();

  void Run(uint32_t slot, std::coroutine_handle<> leaf);
  void Resume(RoutineRun& run, Waiter waiter);
  void Walk(std::vector<Waiter>& waiters);
  bool IsDue(SlotState state, uint32_t slot) const;
  // The run of `slot` if it is on this thread's stack now, its frame then not to be destroyed.
  RoutineRun* RunOf(uint32_t slot) const;
  void Push(std::vector<Waiter>& waiters, Waiter waiter);
  void DropEnded(std::vector<Waiter>& waiters);
  void End(uint32_t slot);

  std::vector<Slot> slots;
  std::vector<SlotState> states;  // one per slot
  std::vector<uint32_t> freeSlots;
  std::vector<Waiter> frameWaiters;  // NextFrame, GameTime, RealTime
  std::vector<Waiter> fixedWaiters;  // NextFixedStep
  std::vector<Waiter> walking;       // the waiters of the walk in progress
  double gameNow = 0.0;
  double realNow = 0.0;
  int live = 0;
  bool inWalk = false;
};

}  // namespace engine
