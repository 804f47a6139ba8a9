/*
 * Keeps delayed calls in one list, in the order they were added, and makes the due ones on each
 * Run. A callback may add or cancel calls while Run walks the list, so entries are only marked
 * during a run and erased at its end. `live` counts the unmarked entries, so whatever marks one
 * must also lower it by one.
 */
#include "invoke_scheduler.h"

#include <algorithm>

#include "engine/base/check.h"
#include "engine/base/log.h"
#include "engine/core/due_time.h"

namespace engine {

InvokeScheduler::InvokeScheduler(size_t capacity) { calls.reserve(capacity); }

void InvokeScheduler::Invoke(void* owner, uint32_t nameId, InvokeCallback callback, double delay) {
  Add(owner, nameId, callback, delay, 0.0);
}

void InvokeScheduler::InvokeRepeating(void* owner, uint32_t nameId, InvokeCallback callback, double delay,
                                      double repeatRate) {
  // Written as a negation so that NaN is refused too.
  if (!(repeatRate > 0.0)) {
    Log::Error("InvokeRepeating: the repeat rate must be above 0 s; no call scheduled");
    return;
  }
  Add(owner, nameId, callback, delay, repeatRate);
}

void InvokeScheduler::Add(void* owner, uint32_t nameId, InvokeCallback callback, double delay, double repeatRate) {
  KESTREL_FAIL_IF(callback == nullptr, "Invoke: no callback; no call scheduled; pass the function to call");
  // A negative delay counts as 0; with `now` at 10 s, a delay of 2 is due at 12.
  calls.push_back({owner, callback, now + std::max(delay, 0.0), repeatRate, nameId, false});
  ++live;
}

void InvokeScheduler::Cancel(const void* owner, uint32_t nameId) { CancelWhere(owner, false, nameId); }

void InvokeScheduler::CancelAll(const void* owner) { CancelWhere(owner, true, 0); }

void InvokeScheduler::CancelWhere(const void* owner, bool anyName, uint32_t nameId) {
  for (Call& c : calls) {
    if (c.cancelled || c.owner != owner || (!anyName && c.nameId != nameId)) continue;
    c.cancelled = true;
    --live;
  }
  // A run in progress walks the list by index; it removes them when it ends.
  if (!running) RemoveCancelled();
}

bool InvokeScheduler::IsInvoking(const void* owner, uint32_t nameId) const {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const Call& c) { return !c.cancelled && c.owner == owner && c.nameId == nameId; });
}

void InvokeScheduler::Run(double gameTime) {
  KESTREL_FAIL_IF(running, "InvokeScheduler::Run: called from inside a delayed call; ignored; only the world runs it");
  now = gameTime;
  running = true;
  for (size_t i = 0, n = calls.size(); i < n; ++i) {
    Call& c = calls[i];
    if (c.cancelled || !IsDueAt(now, c.dueTime)) continue;
    // Settled before the call, which may cancel it, add calls (moving the list) or ask
    // IsInvoking: a single call is no longer pending while it runs.
    if (c.repeatRate > 0.0) {
      // Counts from the old due time, not from `now`, so late frames cause no drift: due at 2.0
      // with a rate of 0.5, a run at 3.2 makes one call and sets 2.5, already due for the next
      // run.
      c.dueTime += c.repeatRate;
    } else {
      c.cancelled = true;
      --live;
    }
    // Copied because a callback that adds a call can move the list and leave `c` dangling.
    const Call call = c;
    call.callback(call.owner, call.nameId);
  }
  running = false;
  RemoveCancelled();
}

void InvokeScheduler::RemoveCancelled() {
  // Equal counts mean nothing is marked, which saves a pass over the list.
  if (calls.size() == static_cast<size_t>(live)) return;
  std::erase_if(calls, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
