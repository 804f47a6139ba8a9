#pragma once
// Named delayed calls in game time: "call Die on this behaviour in 2 s", "call Spawn every 3 s".
// The world owns one and cancels an owner's calls when the owner is destroyed.
//
// A run covers the calls that were pending when it began; a call added (or falling due again)
// during a run is made no earlier than the next run, and a call cancelled during a run is not
// made. A steady frame allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Makes one delayed call, given the `owner` and `nameId` passed to Invoke (for a behaviour: the
// name's member in its method table).
using InvokeCallback = void (*)(void* owner, uint32_t nameId);

class InvokeScheduler {
public:
  // `capacity`: pending calls held without allocating.
  explicit InvokeScheduler(size_t capacity = 64);

  // Calls `callback(owner, nameId)` once, `delay` seconds of game time from now [s].
  void Invoke(void* owner, uint32_t nameId, InvokeCallback callback, double delay);
  // Calls it after `delay`, then every `repeatRate` seconds until cancelled [s]; at most once
  // per run. A rate of zero or less is refused with an error.
  void InvokeRepeating(void* owner, uint32_t nameId, InvokeCallback callback, double delay, double repeatRate);
  // Cancels every pending call of that name on that owner.
  void Cancel(const void* owner, uint32_t nameId);
  void CancelAll(const void* owner);
  bool IsInvoking(const void* owner, uint32_t nameId) const;
  // Pending calls.
  int Count() const { return live; }

  // The game time that delays count from [s]; the world sets it at the start of each frame so
  // a call made in Update counts from this frame's time. Run also sets it.
  void SetClock(double gameTime) { now = gameTime; }
  // Makes the calls due at `gameTime` [s], in the order they were added.
  void Run(double gameTime);

private:
  struct Call {
    void* owner;
    InvokeCallback callback;
    double dueTime;     // [s]
    double repeatRate;  // [s]; 0 for a single call
    uint32_t nameId;
    bool cancelled;  // made (single calls) or cancelled; removed after the run
  };

  void Add(void* owner, uint32_t nameId, InvokeCallback callback, double delay, double repeatRate);
  void CancelWhere(const void* owner, bool anyName, uint32_t nameId);
  void RemoveCancelled();

  std::vector<Call> calls;
  double now = 0.0;
  int live = 0;
  bool running = false;
};

}  // namespace engine
