#pragma once
// Routines: C++20 coroutines that run across frames, started on a RoutineScheduler (a behaviour
// starts them on its world's). A routine runs at once, until its first wait, when it is started;
// it may wait for game time, real time, the next frame, the next fixed step, or another routine.
// This is the one header that includes <coroutine>.
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

// What a suspended routine is waiting for.
enum class RoutineWait : uint8_t { NextFrame, NextFixedStep, GameTime, RealTime };

class RoutineScheduler;

// The awaitable of the waits below; only valid inside a routine run by a RoutineScheduler.
struct RoutineWaitFor {
  RoutineWait kind;
  double seconds;  // GameTime / RealTime only [s]

  bool await_ready() const noexcept { return false; }
  // Hands the waiting coroutine to the scheduler that is running this routine.
  inline void await_suspend(std::coroutine_handle<> waiting) const noexcept;
  void await_resume() const noexcept {}
};

// One routine being resumed on this thread, set up by its scheduler. The routine's wait only
// records itself here; the scheduler files the wait when the resume returns, so a resume costs
// no call into the scheduler and no thread-local save and restore of its own.
struct RoutineRun {
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  RoutineScheduler* scheduler = nullptr;
  RoutineRun* outer = nullptr;  // the run that was current when this one began (a routine starting another)
  uint32_t slot = kNoSlot;      // the scheduler's slot of the routine being resumed now
  // Set by the routine's wait; `waiting` stays empty if the routine ended instead. Two scalars
  // rather than a copied RoutineWaitFor: the copy's wide load of the awaiter just written field
  // by field stalled every resume on store forwarding.
  std::coroutine_handle<> waiting{};
  RoutineWait waitKind = RoutineWait::NextFrame;
  double waitSeconds = 0.0;

  // The innermost run on this thread; a scheduler sets it once per walk and once per start.
  static inline constinit thread_local RoutineRun* current = nullptr;
};

void RoutineWaitFor::await_suspend(std::coroutine_handle<> waiting) const noexcept {
  RoutineRun& run = *RoutineRun::current;
  run.waiting = waiting;
  run.waitKind = kind;
  run.waitSeconds = seconds;
}

// Resumes once `seconds` of game time have passed (stands still while the time scale is 0);
// zero or less waits for the next frame.
constexpr RoutineWaitFor Wait(double seconds) { return {RoutineWait::GameTime, seconds}; }
// Resumes once `seconds` of real (unscaled) time have passed.
constexpr RoutineWaitFor WaitRealtime(double seconds) { return {RoutineWait::RealTime, seconds}; }
// Resumes in the next frame, after Update.
constexpr RoutineWaitFor NextFrame() { return {RoutineWait::NextFrame, 0.0}; }
// Resumes in the next fixed step, after FixedUpdate and physics.
constexpr RoutineWaitFor NextFixedStep() { return {RoutineWait::NextFixedStep, 0.0}; }

// The return type of a routine function: `Routine Fly() { ... co_await Wait(1.0); ... }`.
// Owns the coroutine until it is started (RoutineScheduler::Start) or awaited by a parent
// routine (`co_await Fly();` runs it as a child; the parent resumes when it ends).
class Routine {
public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::coroutine_handle<> parent;  // the routine awaiting this one; empty for a started routine
    bool failed = false;             // ended by an exception; its routine stops

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    // Suspended until started or awaited, which is when it runs up to its first wait.
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ToParent {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
          const promise_type& p = self.promise();
          return p.parent && !p.failed ? p.parent : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return ToParent{};
    }
    void return_void() noexcept {}
    // Logs the exception and stops the routine; exceptions never leave the scheduler.
    void unhandled_exception() noexcept;

    // Only the engine's waits and child routines may be awaited, so nothing can suspend a
    // routine where no scheduler would resume it.
    RoutineWaitFor await_transform(RoutineWaitFor wait) noexcept { return wait; }
    auto await_transform(Routine&& child) noexcept {
      struct RunChild {
        Routine child;
        bool await_ready() const noexcept { return !child.handle || child.handle.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept {
          child.handle.promise().parent = self;
          return child.handle;
        }
        void await_resume() const noexcept {}
      };
      return RunChild{std::move(child)};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle = other.handle;
      other.handle = {};
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Whether this holds a routine not yet handed to a scheduler.
  explicit operator bool() const { return static_cast<bool>(handle); }

private:
  friend class RoutineScheduler;
  explicit Routine(Handle h) : handle(h) {}
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }

  Handle handle;
};

}  // namespace engine
