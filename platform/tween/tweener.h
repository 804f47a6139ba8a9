#pragma once
// Tweens: values driven from a start to an end over a duration along an easing curve, with
// delays, loops, completion callbacks and sequences of tweens. One Tweener per world advances
// every playing tween once a frame (LoopPhase::Tweens), in game time or in real time.
//
// Entries are pooled: once the pool has grown to the number of tweens alive at once, creating,
// running and ending tweens allocates nothing (callbacks small enough for std::function's own
// storage, and texts no longer than one used before, included).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "platform/tween/ease.h"

namespace engine {
class Text;
class Transform;
class World;
}  // namespace engine

namespace platform::tween {

using engine::Quat;
using engine::Vec3;
using engine::Vec4;

enum class LoopType : uint8_t { Restart, Yoyo };   // Yoyo: every other loop runs backwards
enum class Clock : uint8_t { Game, Real };         // Real: unscaled, runs while the game is paused
enum class Scramble : uint8_t { None, Numerals };  // what stands in for text not yet revealed

// What a value tween drives: up to four floats read from and written to `target`.
struct Property {
  void* target = nullptr;
  engine::ObjectId owner;  // the tween ends, without completing, once this object is gone
  Vec4 (*read)(const void* target) = nullptr;
  void (*write)(void* target, Vec4 value) = nullptr;
};

// Names one tween of one Tweener; a stale id (killed, or ended and released) names none.
struct TweenId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 names no tween
  explicit operator bool() const { return generation != 0; }
  bool operator==(const TweenId&) const = default;
};

class Tweener;

// A handle on one tween or sequence. Every call on an empty or stale handle does nothing, so a
// handle may be kept after its tween ended. Setters return the handle for chaining.
class Tween {
public:
  Tween() = default;
  Tween(Tweener* owner, TweenId tween) : tweener(owner), id(tween) {}

  TweenId Id() const { return id; }
  // Whether the tween still exists (playing, paused, or waiting for a restart).
  bool IsActive() const;
  bool IsPlaying() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);                                 // waited once, before the first loop
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endlessly
  Tween& SetClock(Clock clock);
  Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
  Tween& From(Vec4 start);                   // a value tween starts here instead of at the value when it starts
  // Kept when it ends (for a later Restart) instead of being released; kill it when done.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnComplete(std::function<void()> callback);

  // Sequences: children play at their place in the sequence's time line, never on their own.
  Tween& Append(Tween child);                             // after everything appended so far
  Tween& AppendInterval(float seconds);                   // a pause
  Tween& AppendCallback(std::function<void()> callback);  // called when the time line passes it
  Tween& Insert(float atSeconds, Tween child);            // at a time, beside what is there
  Tween& InsertCallback(float atSeconds, std::function<void()> callback);

  // One loop, or all loops (endless: one loop) [s]; the delay is not included.
  float Duration(bool includeLoops = true) const;
  void Pause();
  void Play();
  // From the beginning: start values applied at once, then played again (after the delay when
  // `includeDelay`).
  void Restart(bool includeDelay = true);
  // Ends the tween; with `complete` it first jumps to its end and calls its completion callback.
  void Kill(bool complete = false);

private:
  friend class Tweener;
  Tweener* tweener = nullptr;
  TweenId id;
};

class Tweener {
public:
  // Hooks itself into `world`, which must outlive it.
  explicit Tweener(engine::World& world);
  ~Tweener();
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

  // The tweener of World::Current(), or nullptr.
  static Tweener* Current();
  static Tweener* Of(const engine::World& world);

  // A tween of `property` to `end` over `duration` seconds, eased OutQuad unless set otherwise.
  Tween To(const Property& property, Vec4 end, float duration);
  // Turns `transform` by `eulerDegrees` about its own axes, added to its rotation when it starts.
  Tween RotateBy(engine::Transform& transform, Vec3 eulerDegrees, float duration);
  // Writes `text` into the label character by character; characters not yet written show what the
  // label held before, or random numerals with Scramble::Numerals.
  Tween TextTo(engine::Text& label, std::string_view text, float duration, Scramble scramble = Scramble::None);
  // An empty sequence; its duration grows with what is appended.
  Tween Sequence();

  // Kill every tween (or every tween driving `target`: a Property's target, a transform, a label),
  // completing each first when `complete`. Returns how many were killed.
  int KillAll(bool complete = false);
  int KillTarget(const void* target, bool complete = false);
  // Tweens alive: playing, paused or kept.
  int ActiveCount() const { return active; }

  // Advances playing tweens: game-clock ones by `gameDelta`, real-clock ones by `realDelta` [s].
  void Update(float gameDelta, float realDelta);

private:
  friend class Tween;
  enum class Kind : uint8_t { Value, Rotate, Text, Sequence, Callback };
  static constexpr uint32_t kNone = 0xffffffffu;

  struct Child {
    TweenId id;
    float start = 0.0f;  // [s] on the sequence's time line
  };
  // What a frame's update reads of every running tween, kept small and apart from the rest so
  // thousands of running tweens are walked through a few cache lines each.
  struct Entry {
    uint32_t generation = 1;
    uint32_t parent = kNone;
    bool live = false;
    bool playing = false;
    bool started = false;   // start values taken
    bool finished = false;  // reached its end (kept entries wait for a restart)
    bool autoKill = true;
    bool relative = false;
    bool hasFrom = false;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    Clock clock = Clock::Game;
    int loops = 1;
    int loopNow = 0;  // the loop the last position fell in: frames within it need no rounding
    float delay = 0.0f;
    float duration = 0.0f;   // one loop [s]; set through SetDuration
    double perSecond = 0.0;  // 1 / duration: a frame multiplies rather than divides
    double elapsed = 0.0;    // since played, delay included [s]
    void* target = nullptr;  // a Property's target, the transform turned or the label written
    engine::ObjectId owner;  // the tween ends, without completing, once this object is gone
    void (*write)(void* target, Vec4 value) = nullptr;
    // Value: the values at the two ends. Rotate: `from` the rotation it started from (x, y, z, w),
    // `to` the turn in degrees (x, y, z).
    Vec4 from{0.0f}, to{0.0f};

    void SetDuration(float seconds) {
      duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
      perSecond = duration > 0.0f ? 1.0 / duration : 0.0;
    }
  };
  // The rest of an entry: read when it starts, ends, or when its kind needs it.
  struct Extra {
    Vec4 (*read)(const void* target) = nullptr;  // Value
    Vec4 end{0.0f};
    std::string text, original;
    Scramble scramble = Scramble::None;
    std::vector<Child> children;  // Sequence
    float sequenceTime = 0.0f;    // where the sequence's children were last driven to [s]
    int sequenceLoop = 0;
    std::function<void()> onComplete;
  };
  // Entries live in blocks that never move, so callbacks that create tweens move no entry.
  static constexpr uint32_t kBlockBits = 10;
  static constexpr uint32_t kBlockSize = 1u << kBlockBits;
  struct Block {
    Entry entries[kBlockSize];
    Extra extras[kBlockSize];
  };

  Entry& At(uint32_t index) { return blocks[index >> kBlockBits]->entries[index & (kBlockSize - 1)]; }
  Extra& ExtraAt(uint32_t index) { return blocks[index >> kBlockBits]->extras[index & (kBlockSize - 1)]; }
  Entry* Find(TweenId id) {
    if (id.index >= count) return nullptr;
    Entry& e = At(id.index);
    return e.live && e.generation == id.generation ? &e : nullptr;
  }
  const Entry* Find(TweenId id) const { return const_cast<Tweener*>(this)->Find(id); }
  // The entry behind a handle, or nullptr for an empty or stale one.
  static Entry* EntryOf(const Tween& handle);
  TweenId Create(Kind kind, float duration);
  void Release(uint32_t index);
  void KillEntry(uint32_t index, bool complete);
  void Adopt(uint32_t sequence, TweenId child, float start);
  // The whole span of an entry inside a sequence: delay and every loop [s].
  static float Span(const Entry& e);
  static bool OwnerGone(const Entry& e) { return e.owner.generation != 0 && !engine::Object::IsAlive(e.owner); }
  // Where a time after the delay falls on an entry with a duration.
  struct Position {
    int loop = 0;
    bool done = false;       // at the end of its last loop
    bool backwards = false;  // a yoyo loop running back
    double progress = 0.0;   // 0..1 of the way from the start values to the end values
  };
  // The steps every running tween takes every frame are inline (defined in tweener.cpp, the
  // only place that calls them).
  static inline Position Locate(Entry& e, double local);
  // Drives entry `index` to `local` seconds after its delay; returns whether it reached its end.
  bool Goto(uint32_t index, double local);
  void Start(uint32_t index);
  inline void Apply(uint32_t index, const Entry& e, float t);
  void ApplyText(uint32_t index, float p);
  void DriveChildren(uint32_t index, float from, float to);
  void Rewind(uint32_t index);
  inline void Advance(uint32_t index, float delta);
  // Calls the completion callback of entry `index`, releasing the entry first when `release`.
  void Complete(uint32_t index, bool release);

  engine::World* world_;
  std::vector<std::unique_ptr<Block>> blocks;
  uint32_t count = 0;  // entries made so far
  std::vector<uint32_t> freeList;
  std::vector<TweenId> running;  // top-level entries, in creation order
  int active = 0;
  bool released = false;          // the running list holds ids to drop
  engine::Random random{0x7eed};  // the scramble's numerals; the game's own stream is left alone
};

}  // namespace platform::tween

template <>
struct engine::EnumNames<platform::tween::LoopType> {
  static constexpr std::string_view names[] = {"Restart", "Yoyo"};
  static constexpr int values[] = {0, 1};
};
