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
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) {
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
  if (Tweener::Entry* e = Tweener::EntryOf(*this)) e->onComplete = std::move(callback);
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
    if (e->kind == Tweener::Kind::Sequence) e->duration += std::max(0.0f, seconds);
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
  const TweenId call = tweener->Create(Tweener::Kind::Callback, 0.0f);
  tweener->At(call.index).onComplete = std::move(callback);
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
  if (e == nullptr || e->parent != Tweener::kNone) return;
  if (e->started) tweener->Rewind(id.index);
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
    if ((index >> kBlockBits) >= blocks.size()) blocks.push_back(std::make_unique<Entry[]>(kBlockSize));
  }
  Entry& e = At(index);
  // A fresh entry that keeps the storage its texts and children had.
  std::string text = std::move(e.text);
  std::string original = std::move(e.original);
  std::vector<Child> children = std::move(e.children);
  const uint32_t generation = e.generation;
  e = Entry{};
  text.clear();
  original.clear();
  children.clear();
  e.text = std::move(text);
  e.original = std::move(original);
  e.children = std::move(children);
  e.generation = generation;
  e.live = true;
  e.playing = true;
  e.kind = kind;
  e.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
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
  e.onComplete = nullptr;
  if (++e.generation == 0) e.generation = 1;
  freeList.push_back(index);
  --active;
  released = true;
  for (const Child& child : e.children) {
    if (Find(child.id) != nullptr) Release(child.id.index);
  }
}

void Tweener::KillEntry(uint32_t index, bool complete) {
  Entry& e = At(index);
  if (complete && !e.finished) {
    const TweenId id{index, e.generation};
    // Endless tweens complete at the end of one loop.
    const float end = e.loops < 0 ? e.duration : Span(e) - e.delay;
    Goto(index, end);
    if (Entry* again = Find(id)) {
      std::function<void()> callback = std::move(again->onComplete);
      Release(index);
      if (callback) callback();
    }
    return;
  }
  Release(index);
}

void Tweener::Adopt(uint32_t sequence, TweenId child, float start) {
  Entry* c = Find(child);
  Entry& s = At(sequence);
  if (s.kind != Kind::Sequence || c == nullptr || child.index == sequence || c->parent != kNone) return;
  c->parent = sequence;
  c->playing = false;
  if (c->loops < 0) c->loops = 1;  // a time line has an end: an endless child plays one loop
  s.children.push_back({child, start});
  s.duration = std::max(s.duration, start + Span(*c));
  released = true;  // the child leaves the running list
}

float Tweener::Span(const Entry& e) const {
  const float loops = e.loops > 1 ? static_cast<float>(e.loops) : 1.0f;
  return e.delay + e.duration * loops;
}

bool Tweener::OwnerGone(const Entry& e) const {
  return e.property.owner.generation != 0 && !engine::Object::IsAlive(e.property.owner);
}

void Tweener::Start(Entry& e) {
  e.started = true;
  switch (e.kind) {
    case Kind::Value:
      if (!e.hasFrom) e.from = e.property.read(e.property.target);
      e.to = e.relative ? e.from + e.end : e.end;
      break;
    case Kind::Rotate: e.baseRotation = e.transform->LocalRotation(); break;
    case Kind::Text: e.original.assign(e.label->text); break;
    case Kind::Sequence:
    case Kind::Callback: break;
  }
}

bool Tweener::Goto(uint32_t index, double local) {
  Entry& e = At(index);
  if (local < 0.0f) return false;  // still waiting for its delay
  if (!e.started) Start(e);
  const double d = e.duration;
  if (d <= 0.0) {
    Apply(index, 1.0f, true);
    return true;
  }
  const int loops = e.loops < 0 ? INT_MAX : std::max(1, e.loops);
  int loop;
  double t;
  bool done = false;
  // Frame times are floats: a time within a microsecond of a loop's end has reached it.
  constexpr double kSlack = 1e-6;
  if (e.loops > 0 && local + kSlack >= d * loops) {
    loop = loops - 1;
    t = 1.0;
    done = true;
  } else {
    const double whole = std::floor((local + kSlack) / d);
    loop = static_cast<int>(std::min(whole, static_cast<double>(INT_MAX - 1)));
    t = std::clamp((local - whole * d) / d, 0.0, 1.0);
  }
  const bool backwards = e.loopType == LoopType::Yoyo && loop % 2 == 1;
  if (e.kind == Kind::Sequence) {
    if (loop != e.sequenceLoop) {
      // A new loop: a restarting time line first finishes the old loop and rewinds; a yoyo
      // one turns at the end it reached.
      const float turn = backwards ? e.duration : 0.0f;
      if (e.loopType == LoopType::Restart) {
        DriveChildren(index, e.sequenceTime, e.duration);
        Rewind(index);
      } else {
        DriveChildren(index, e.sequenceTime, turn);
      }
      Entry& again = At(index);
      again.sequenceTime = turn;
      again.sequenceLoop = loop;
    }
    const float time = static_cast<float>((backwards ? 1.0 - t : t) * d);
    DriveChildren(index, At(index).sequenceTime, time);
    At(index).sequenceTime = time;
  } else {
    Apply(index, static_cast<float>(backwards ? 1.0 - t : t), !backwards);
  }
  return done;
}

void Tweener::Apply(uint32_t index, float t, bool /*forwards*/) {
  Entry& e = At(index);
  const float p = Evaluate(e.ease, t);
  switch (e.kind) {
    case Kind::Value: e.property.write(e.property.target, e.from + (e.to - e.from) * p); break;
    case Kind::Rotate: e.transform->SetLocalRotation(e.baseRotation * engine::Euler(e.euler * p)); break;
    case Kind::Text: {
      const size_t length = e.text.size();
      const size_t shown = std::min(length, static_cast<size_t>(std::lround(static_cast<double>(p) * length)));
      std::string& out = e.label->text;
      out.assign(e.text, 0, shown);
      if (e.scramble == Scramble::Numerals) {
        for (size_t i = shown; i < length; ++i) out.push_back(static_cast<char>('0' + random.Range(0, 10)));
      } else if (shown < length && shown < e.original.size()) {  // the old tail until the new text is whole
        out.append(e.original, shown, std::string::npos);
      }
      break;
    }
    case Kind::Sequence:
    case Kind::Callback: break;
  }
}

void Tweener::DriveChildren(uint32_t index, float from, float to) {
  const size_t children = At(index).children.size();
  const bool forwards = to >= from;
  for (size_t i = 0; i < children; ++i) {
    const Child child = At(index).children[i];
    Entry* c = Find(child.id);
    if (c == nullptr) continue;
    if (OwnerGone(*c)) {
      Release(child.id.index);
      continue;
    }
    if (c->kind == Kind::Callback) {
      if (forwards && !c->finished && to >= child.start) {
        c->finished = true;
        std::function<void()> callback = c->onComplete;
        if (callback) callback();
      }
      continue;
    }
    const float local = to - child.start - c->delay;
    if (local < 0.0f) {
      if (c->started && !forwards) Goto(child.id.index, 0.0f);  // a yoyo back past its start
      continue;
    }
    const bool done = Goto(child.id.index, std::min(local, Span(*c) - c->delay));
    Entry* again = Find(child.id);
    if (done && forwards && again != nullptr && !again->finished) {
      again->finished = true;
      std::function<void()> callback = again->onComplete;
      if (callback) callback();
    }
  }
}

void Tweener::Rewind(uint32_t index) {
  Entry& e = At(index);
  e.sequenceTime = 0.0f;
  e.sequenceLoop = 0;
  for (size_t i = e.children.size(); i-- > 0;) {
    const Child child = At(index).children[i];
    Entry* c = Find(child.id);
    if (c == nullptr) continue;
    c->finished = false;
    if (c->kind == Kind::Sequence) {
      Rewind(child.id.index);
    } else if (c->started && c->kind != Kind::Callback) {
      Apply(child.id.index, 0.0f, true);
    }
  }
  if (e.kind != Kind::Sequence && e.started) Apply(index, 0.0f, true);
}

void Tweener::Advance(uint32_t index, float delta) {
  Entry& e = At(index);
  const TweenId id{index, e.generation};
  e.elapsed += delta;
  if (!Goto(index, e.elapsed - e.delay)) return;
  Entry* done = Find(id);
  if (done == nullptr || done->finished) return;
  done->playing = false;
  done->finished = true;
  if (done->autoKill) {
    std::function<void()> callback = std::move(done->onComplete);
    Release(index);
    if (callback) callback();
  } else {
    // Copied: the callback may restart or kill its own tween.
    std::function<void()> callback = done->onComplete;
    if (callback) callback();
  }
}

void Tweener::Update(float gameDelta, float realDelta) {
  // Tweens created by callbacks during the walk start next frame.
  const size_t walk = running.size();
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
  if (property.target == nullptr || property.read == nullptr || property.write == nullptr) return {};
  const TweenId id = Create(Kind::Value, duration);
  Entry& e = At(id.index);
  e.property = property;
  e.end = end;
  return {this, id};
}

Tween Tweener::RotateBy(engine::Transform& transform, Vec3 eulerDegrees, float duration) {
  const TweenId id = Create(Kind::Rotate, duration);
  Entry& e = At(id.index);
  e.transform = &transform;
  e.property.target = &transform;
  e.property.owner = transform.Owner().Id();
  e.euler = eulerDegrees;
  return {this, id};
}

Tween Tweener::TextTo(engine::Text& label, std::string_view text, float duration, Scramble scramble) {
  const TweenId id = Create(Kind::Text, duration);
  Entry& e = At(id.index);
  e.label = &label;
  e.property.target = &label;
  e.property.owner = label.Id();
  e.text.assign(text);
  e.scramble = scramble;
  return {this, id};
}

Tween Tweener::Sequence() { return {this, Create(Kind::Sequence, 0.0f)}; }

int Tweener::KillAll(bool complete) {
  int killed = 0;
  for (uint32_t i = 0; i < count; ++i) {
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
    if (At(i).live && At(i).property.target == target && target != nullptr) {
      KillEntry(i, complete);
      ++killed;
    }
  }
  return killed;
}

}  // namespace platform::tween
