/*
 * Runs the tweens of a world: the handles' methods edit entries, and Update, hooked into the
 * world's loop, moves the playing ones on each frame. An entry goes from Create through Advance to
 * Goto, which reads its start values the first time, finds the loop and progress with Locate, and
 * writes the result with Apply or, for a sequence, drives its children. Handles and lists hold an
 * index with a generation, so an entry released and reused no longer answers to old ids. Callbacks
 * may create, restart or kill tweens, so the walks look ids up again after steps that can run one.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/core/world_systems.h"
#include "engine/ui/text.h"

namespace platform::tween {
namespace {

// Tweeners alive, so a handle kept past its tweener (a component torn down after it) names nothing.
std::vector<const Tweener*>& LiveTweeners() {
  static std::vector<const Tweener*> live;
  return live;
}

}  // namespace

// --- Tween (the handle) ---

bool Tween::IsActive() const { return Tweener::EntryOf(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const Tweener::Entry* e = Tweener::EntryOf(*this);
  return e != nullptr && e->playing;
}

Tween& Tween::SetEase(Ease ease) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) {
    // Negative counts become -1, endless; 0 becomes 1.
    e->loops = loops < 0 ? -1 : std::max(1, loops);
    e->loopType = type;
  }
  return *this;
}

Tween& Tween::SetClock(Clock clock) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->clock = clock;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->relative = relative;
  return *this;
}

Tween& Tween::From(Vec4 start) {
  Tweener::Entry* e = Tweener::EntryOf(*this);
  // Only a value tween takes a start. With hasFrom set, Start does not read the target, and adds a
  // relative end to this value.
  if (e != nullptr && e->kind == Tweener::Kind::Value) {
    e->from = start;
    e->hasFrom = true;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Tweener::EntryOf(*this) != nullptr) tweener->ExtraAt(id.index).onComplete = std::move(callback);
  return *this;
}

Tween& Tween::Append(Tween child) {
  if (const Tweener::Entry* e = Tweener::EntryOf(*this)) {
    tweener->Adopt(id.index, child.id, e->duration);
  }
  return *this;
}

Tween& Tween::AppendInterval(float seconds) {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) {
    if (e->kind == Tweener::Kind::Sequence) e->SetDuration(e->duration + std::max(0.0f, seconds));
  }
  return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback) {
  if (const Tweener::Entry* e = Tweener::EntryOf(*this)) {
    return InsertCallback(e->duration, std::move(callback));
  }
  return *this;
}

Tween& Tween::Insert(float atSeconds, Tween child) {
  if (Tweener::EntryOf(*this) != nullptr) tweener->Adopt(id.index, child.id, std::max(0.0f, atSeconds));
  return *this;
}

Tween& Tween::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (tweener == nullptr || tweener->Find(id) == nullptr) return *this;
  // The callback becomes an entry of its own, of no length; DriveChildren calls its onComplete
  // when the time line reaches its start.
  const TweenId call = tweener->Create(Tweener::Kind::Callback, 0.0f);
  tweener->ExtraAt(call.index).onComplete = std::move(callback);
  tweener->Adopt(id.index, call, std::max(0.0f, atSeconds));
  return *this;
}

float Tween::Duration(bool includeLoops) const {
  const Tweener::Entry* e = Tweener::EntryOf(*this);
  if (e == nullptr) return 0.0f;
  return includeLoops && e->loops > 1 ? e->duration * static_cast<float>(e->loops) : e->duration;
}

void Tween::Pause() {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->playing = false;
}

void Tween::Play() {
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->playing = !e->finished;
}

void Tween::Restart(bool includeDelay) {
  Tweener::Entry* e = Tweener::EntryOf(*this);
  // A child is driven by its sequence and not by its own clock, so it cannot be restarted alone.
  if (e == nullptr || e->parent != Tweener::kNone) return;
  // Before the first start there is nothing to put back. The started flag stays set, so the new
  // run uses the start values read the first time.
  if (e->started) tweener->Rewind(id.index);
  // Advance subtracts the delay from elapsed, so beginning at the delay leaves no wait.
  e->elapsed = includeDelay ? 0.0 : e->delay;
  e->finished = false;
  e->playing = true;
}

void Tween::Kill(bool complete) {
  if (Tweener::EntryOf(*this) != nullptr) tweener->KillEntry(id.index, complete);
}

// --- Tweener ---

Tweener::Tweener(engine::World& world) : world_(&world) {
  engine::WorldSystems<Tweener>::Add(world, *this, "Tweener");
  LiveTweeners().push_back(this);
  running.reserve(256);
  freeList.reserve(256);
  world.AddHook(engine::LoopPhase::Tweens, this, [](void* self, engine::World& w) {
    static_cast<Tweener*>(self)->Update(w.time.deltaTime, w.time.unscaledDeltaTime);
  });
}

Tweener::~Tweener() {
  world_->RemoveHooks(this);
  engine::WorldSystems<Tweener>::Remove(*this);
  std::erase(LiveTweeners(), this);
}

Tweener* Tweener::Current() { return engine::WorldSystems<Tweener>::Current(); }

Tweener* Tweener::Of(const engine::World& world) { return engine::WorldSystems<Tweener>::Of(world); }

Tweener::Entry* Tweener::EntryOf(const Tween& handle) {
  if (handle.tweener == nullptr || !handle.id) return nullptr;
  const auto& live = LiveTweeners();
  if (std::find(live.begin(), live.end(), handle.tweener) == live.end()) return nullptr;
  return handle.tweener->Find(handle.id);
}

TweenId Tweener::Create(Kind kind, float duration) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = count++;
    if ((index >> kBlockBits) >= blocks.size()) blocks.push_back(std::make_unique<Block>());
  }
  Entry& e = At(index);
  // The generation must outlive the reset; starting it over would let old handles match the new
  // tween.
  const uint32_t generation = e.generation;
  e = Entry{};
  e.generation = generation;
  e.live = true;
  e.playing = true;
  e.kind = kind;
  e.SetDuration(duration);
  // A fresh extra that keeps the storage its texts and children had.
  Extra& x = ExtraAt(index);
  x.read = nullptr;
  x.end = Vec4(0.0f);
  x.text.clear();
  x.original.clear();
  x.scramble = Scramble::None;
  x.children.clear();
  x.sequenceTime = 0.0f;
  x.sequenceLoop = 0;
  x.onComplete = nullptr;
  const TweenId id{index, generation};
  running.push_back(id);
  ++active;
  return id;
}

void Tweener::Release(uint32_t index) {
  Entry& e = At(index);
  if (!e.live) return;
  e.live = false;
  e.playing = false;
  Extra& x = ExtraAt(index);
  x.onComplete = nullptr;
  // Ends the match with handles and ids given out before; a wrap goes on at 1 and not 0.
  if (++e.generation == 0) e.generation = 1;
  freeList.push_back(index);
  --active;
  released = true;
  for (const Child& child : x.children) {
    if (Find(child.id) != nullptr) Release(child.id.index);
  }
}

void Tweener::Complete(uint32_t index, bool release) {
  Extra& x = ExtraAt(index);
  if (release) {
    // Taken out, and the entry released, before the call: Release clears onComplete, and the
    // callback may create a tween in this very slot.
    std::function<void()> callback = std::move(x.onComplete);
    Release(index);
    if (callback) callback();
  } else {
    // Copied: the callback may restart or kill its own tween.
    std::function<void()> callback = x.onComplete;
    if (callback) callback();
  }
}

void Tweener::KillEntry(uint32_t index, bool complete) {
  const Entry& e = At(index);
  if (complete && !e.finished) {
    const TweenId id{index, e.generation};
    // Endless tweens complete at the end of one loop.
    const float end = e.loops < 0 ? e.duration : Span(e) - e.delay;
    Goto(index, end);
    if (Find(id) != nullptr) Complete(index, true);
    return;
  }
  // Stops where it is, without its callback. A tween that had already finished comes here too, so
  // completing it does not call back twice.
  Release(index);
}

void Tweener::Adopt(uint32_t sequence, TweenId child, float start) {
  Entry* c = Find(child);
  Entry& s = At(sequence);
  // Only a sequence adopts, and a child belongs to one sequence at most; a dead child, the
  // sequence itself or a child already adopted changes nothing.
  if (s.kind != Kind::Sequence || c == nullptr || child.index == sequence || c->parent != kNone) return;
  c->parent = sequence;
  c->playing = false;
  if (c->loops < 0) c->loops = 1;  // a time line has an end: an endless child plays one loop
  ExtraAt(sequence).children.push_back({child, start});
  // The child's span is taken now, so its delay and loops must be set before it is added. Starting
  // at 1 s with a span of 3.5 s, it lengthens a 2 s line to 4.5 s.
  s.SetDuration(std::max(s.duration, start + Span(*c)));
  released = true;  // the child leaves the running list
}

// The delay counts once, not per loop: 0.5 s of delay and 3 loops of 1 s give 3.5 s. An endless
// tween counts one loop.
float Tweener::Span(const Entry& e) {
  const float loops = e.loops > 1 ? static_cast<float>(e.loops) : 1.0f;
  return e.delay + e.duration * loops;
}

// Called when the delay is over, not at creation, so the tween sets out from what the target holds
// at that moment.
void Tweener::Start(uint32_t index) {
  Entry& e = At(index);
  e.started = true;
  switch (e.kind) {
    case Kind::Value: {
      if (!e.hasFrom) e.from = ExtraAt(index).read(e.target);
      const Vec4 end = ExtraAt(index).end;
      e.to = e.relative ? e.from + end : end;
      break;
    }
    case Kind::Rotate: {
      const Quat base = static_cast<engine::Transform*>(e.target)->LocalRotation();
      e.from = Vec4(base.x, base.y, base.z, base.w);
      break;
    }
    case Kind::Text: ExtraAt(index).original.assign(static_cast<engine::Text*>(e.target)->text); break;
    case Kind::Sequence:
    case Kind::Callback: break;
  }
}

inline void Tweener::Apply(uint32_t index, const Entry& e, float t) {
  const float p = Evaluate(e.ease, t);
  switch (e.kind) {
    case Kind::Value: e.write(e.target, e.from + (e.to - e.from) * p); break;
    case Kind::Rotate:
      // Multiplying on the right turns about the object's own axes. Scaling the angles, not
      // blending two rotations, lets a turn of 720 degrees go round twice: p 0.5 gives 360.
      static_cast<engine::Transform*>(e.target)->SetLocalRotation(Quat(e.from.w, e.from.x, e.from.y, e.from.z) *
                                                                  engine::Euler(Vec3(e.to) * p));
      break;
    case Kind::Text: ApplyText(index, p); break;
    case Kind::Sequence:
    case Kind::Callback: break;
  }
}

void Tweener::ApplyText(uint32_t index, float p) {
  const Extra& x = ExtraAt(index);
  const size_t length = x.text.size();
  const size_t shown = std::min(length, static_cast<size_t>(std::lround(static_cast<double>(p) * length)));
  std::string& out = static_cast<engine::Text*>(At(index).target)->text;
  out.assign(x.text, 0, shown);
  if (x.scramble == Scramble::Numerals) {
    for (size_t i = shown; i < length; ++i) out.push_back(static_cast<char>('0' + random.Range(0, 10)));
  } else if (shown < length && shown < x.original.size()) {  // the old tail until the new text is whole
    // An old ABCDEF under a new xyz reads xyCDEF after two letters, and xyz once whole.
    out.append(x.original, shown, std::string::npos);
  }
}

// Splits the time since the delay into a loop number and a progress within that loop. With loops
// of 2 s, 5 s is loop 2, half done. The duration must be above 0; Goto deals with the rest first.
inline Tweener::Position Tweener::Locate(Entry& e, double local) {
  const double d = e.duration;
  const int loops = e.loops < 0 ? INT_MAX : std::max(1, e.loops);
  Position at;
  double t;
  // Frame times are floats: a time within a microsecond of a loop's end has reached it.
  constexpr double kSlack = 1e-6;
  if (e.loops > 0 && local + kSlack >= d * loops) {
    at.loop = loops - 1;
    t = 1.0;
    at.done = true;
  } else {
    const double loopsDone = (local + kSlack) * e.perSecond;
    const auto last = static_cast<double>(e.loopNow);
    if (loopsDone < last || loopsDone >= last + 1.0) {
      e.loopNow = static_cast<int>(std::min(std::floor(loopsDone), static_cast<double>(INT_MAX - 1)));
    }
    at.loop = e.loopNow;
    // The slack can choose a loop a hair before its start, which would give a progress below 0.
    t = std::clamp((local - static_cast<double>(at.loop) * d) * e.perSecond, 0.0, 1.0);
  }
  // Odd loops of a yoyo run back, so one with 2 loops is done at progress 0, where it began.
  at.backwards = e.loopType == LoopType::Yoyo && at.loop % 2 == 1;
  at.progress = at.backwards ? 1.0 - t : t;
  return at;
}

bool Tweener::Goto(uint32_t index, double local) {
  Entry& e = At(index);
  if (local < 0.0) return false;  // still waiting for its delay
  if (!e.started) Start(index);
  // There is no length to divide by, so a value tween gets its end value at once.
  if (e.duration <= 0.0f) {
    Apply(index, e, 1.0f);
    return true;
  }
  const Position at = Locate(e, local);
  if (e.kind != Kind::Sequence) {
    Apply(index, e, static_cast<float>(at.progress));
    return at.done;
  }
  // Blocks never move, so `x` stays this entry's extra while its children are driven.
  Extra& x = ExtraAt(index);
  if (at.loop != x.sequenceLoop) {
    // A new loop: a restarting time line first finishes the old loop and rewinds; a yoyo one
    // turns at the end it reached.
    const float turn = at.backwards ? e.duration : 0.0f;
    if (e.loopType == LoopType::Restart) {
      DriveChildren(index, x.sequenceTime, e.duration);
      Rewind(index);
    } else {
      // A yoyo line of 2 s going from 1.9 to 2.1 s is driven from 1.9 to 2 here, then from 2 back
      // to 1.9 below.
      DriveChildren(index, x.sequenceTime, turn);
    }
    x.sequenceTime = turn;
    // Set after Rewind, which clears it to 0; otherwise the next frame would take this loop for a
    // new one again.
    x.sequenceLoop = at.loop;
  }
  const auto time = static_cast<float>(at.progress * e.duration);
  DriveChildren(index, x.sequenceTime, time);
  x.sequenceTime = time;
  return at.done;
}

void Tweener::DriveChildren(uint32_t index, float from, float to) {
  // Indexed, not iterated: a callback may append to this sequence while it is driven.
  const std::vector<Child>& children = ExtraAt(index).children;
  const size_t size = children.size();
  const bool forwards = to >= from;
  const float low = std::min(from, to);
  const float high = std::max(from, to);
  for (size_t i = 0; i < size; ++i) {
    const Child child = children[i];
    Entry* c = Find(child.id);
    if (c == nullptr) continue;
    if (OwnerGone(*c)) {
      Release(child.id.index);
      continue;
    }
    // Only parts the drive reaches move: one that starts after it was left at its start when the
    // time line last passed that, one that finished before it keeps its end.
    if (child.start > high || (c->finished && child.start + Span(*c) < low)) continue;
    if (c->kind == Kind::Callback) {
      // Called only on the way forwards, and once: finished stays set until Rewind, so a yoyo line
      // does not repeat it.
      if (forwards && !c->finished && to >= child.start) {
        c->finished = true;
        Complete(child.id.index, false);
      }
      continue;
    }
    const float local = to - child.start - c->delay;
    if (local < 0.0f) {
      if (c->started && !forwards) Goto(child.id.index, 0.0f);  // a yoyo back past its start
      continue;
    }
    // Held at the child's own end, so a long frame lands on it exactly and not beyond.
    const bool done = Goto(child.id.index, std::min(local, Span(*c) - c->delay));
    Entry* again = Find(child.id);
    // Goto may have led to the child's release, hence the second lookup. The child is marked
    // before Complete and kept, since a looping time line needs it again.
    if (done && forwards && again != nullptr && !again->finished) {
      again->finished = true;
      Complete(child.id.index, false);
    }
  }
}

void Tweener::Rewind(uint32_t index) {
  const Entry& e = At(index);
  Extra& x = ExtraAt(index);
  x.sequenceTime = 0.0f;
  x.sequenceLoop = 0;
  // Last to first: when two children move one object from 0 to 5 and then from 5 to 9, the first
  // child's 0 must be written last to stand.
  for (size_t i = x.children.size(); i-- > 0;) {
    const Child child = x.children[i];
    Entry* c = Find(child.id);
    if (c == nullptr) continue;
    c->finished = false;
    if (c->kind == Kind::Sequence) {
      Rewind(child.id.index);
    } else if (c->started && c->kind != Kind::Callback) {
      Apply(child.id.index, *c, 0.0f);
    }
  }
  if (e.kind != Kind::Sequence && e.started) Apply(index, e, 0.0f);
}

inline void Tweener::Advance(uint32_t index, float delta) {
  Entry& e = At(index);
  const TweenId id{index, e.generation};
  e.elapsed += delta;
  if (!Goto(index, e.elapsed - e.delay)) return;
  Entry* done = Find(id);
  if (done == nullptr || done->finished) return;
  // Marked stopped before Complete, so that a Restart from the callback is not undone. Without
  // autoKill the entry is kept for such a restart.
  done->playing = false;
  done->finished = true;
  Complete(index, done->autoKill);
}

void Tweener::Update(float gameDelta, float realDelta) {
  // Tweens created by callbacks during the walk start next frame.
  const size_t walk = running.size();
  // Entries are only added to the list during the walk and trimmed after it, so indices stay good;
  // a callback's Create may move the storage, which rules out iterators.
  for (size_t i = 0; i < walk; ++i) {
    const TweenId id = running[i];
    Entry* e = Find(id);
    if (e == nullptr || e->parent != kNone || !e->playing) continue;
    if (OwnerGone(*e)) {
      Release(id.index);
      continue;
    }
    Advance(id.index, e->clock == Clock::Game ? gameDelta : realDelta);
  }
  if (released) {
    std::erase_if(running, [this](TweenId id) {
      const Entry* e = Find(id);
      return e == nullptr || e->parent != kNone;
    });
    released = false;
  }
}

Tween Tweener::To(const Property& property, Vec4 end, float duration) {
  // An incomplete property gives an empty handle, on which the setters do nothing.
  if (property.target == nullptr || property.read == nullptr || property.write == nullptr) return {};
  const TweenId id = Create(Kind::Value, duration);
  Entry& e = At(id.index);
  e.target = property.target;
  e.owner = property.owner;
  e.write = property.write;
  Extra& x = ExtraAt(id.index);
  x.read = property.read;
  x.end = end;
  return {this, id};
}

Tween Tweener::RotateBy(engine::Transform& transform, Vec3 eulerDegrees, float duration) {
  const TweenId id = Create(Kind::Rotate, duration);
  Entry& e = At(id.index);
  e.target = &transform;
  e.owner = transform.Owner().Id();
  // For this kind the field holds the angles to turn by, not an end value, and SetRelative makes
  // no difference.
  e.to = Vec4(eulerDegrees, 0.0f);
  return {this, id};
}

Tween Tweener::TextTo(engine::Text& label, std::string_view text, float duration, Scramble scramble) {
  const TweenId id = Create(Kind::Text, duration);
  Entry& e = At(id.index);
  e.target = &label;
  e.owner = label.Id();
  Extra& x = ExtraAt(id.index);
  x.text.assign(text);
  x.scramble = scramble;
  return {this, id};
}

Tween Tweener::Sequence() { return {this, Create(Kind::Sequence, 0.0f)}; }

int Tweener::KillAll(bool complete) {
  int killed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Children are passed over, as their sequence releases them. The count is read anew at each
    // step, so tweens that a completion callback makes in higher slots are killed too.
    if (At(i).live && At(i).parent == kNone) {
      KillEntry(i, complete);
      ++killed;
    }
  }
  return killed;
}

int Tweener::KillTarget(const void* target, bool complete) {
  int killed = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // A child can be killed out of its sequence, which then runs on at its old length without it.
    if (At(i).live && At(i).target == target && target != nullptr) {
      KillEntry(i, complete);
      ++killed;
    }
  }
  return killed;
}

}  // namespace platform::tween
