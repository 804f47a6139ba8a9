#pragma once
// Plays an AnimatorController: holds the parameter values and each layer's current state, advances
// time, takes transitions and reports the animation events crossed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace engine {

struct AnimatorId;
struct CompiledCondition;
struct CompiledController;
struct CompiledState;
struct CompiledTransition;
struct PlayedSpan;

// A snapshot of one state of a layer; the name views the controller.
struct AnimatorStateInfo {
  std::string_view name{};  // empty when there is no such state
  int nameHash = 0;
  float normalisedTime = 0.0f;  // whole part: completed loops
  float length = 0.0f;          // seconds of the clip at speed 1
  bool loop = false;

  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

// Receives each event fired by an update; the event lives in the controller.
using AnimationEventSink = std::function<void(const AnimationEvent&)>;

// Checks a controller and resolves its names for playback, logging each fault once (see
// FindControllerProblems). The result is immutable and meant to be shared by every animator that
// plays the controller; it views `controller`, which must outlive it and stay unchanged.
std::shared_ptr<const CompiledController> CompileController(const AnimatorController& controller);

class AnimatorPlayer {
public:
  // Stable hash of a parameter or state name (32-bit FNV-1a); the same in every run and build.
  static constexpr int StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return static_cast<int>(hash);
  }

  // Starts every layer in its default state with default parameters. A null controller logs an
  // error and leaves an animator that plays nothing.
  explicit AnimatorPlayer(std::shared_ptr<const CompiledController> controller);
  // The same with a compilation of its own (CompileController); for a one-off animator.
  explicit AnimatorPlayer(const AnimatorController& controller);
  ~AnimatorPlayer();
  AnimatorPlayer(const AnimatorPlayer&) = delete;
  AnimatorPlayer& operator=(const AnimatorPlayer&) = delete;

  // Parameters, by hashed id or by name. An unknown parameter, or one of another kind, logs one
  // warning per animator and fault and is left alone; reading it gives 0 / false.
  void SetFloat(AnimatorId parameter, float value);
  // Moves the float toward `target` as a critically damped spring that takes about `dampTime`
  // seconds, for a step of `deltaTime` seconds; the spring's speed is kept between calls and a
  // plain SetFloat stops it.
  void SetFloat(AnimatorId parameter, float target, float dampTime, float deltaTime);
  void SetInteger(AnimatorId parameter, int value);
  void SetBool(AnimatorId parameter, bool value);
  // A trigger stays set until a transition that tests it is taken, or it is reset.
  void SetTrigger(AnimatorId parameter);
  void ResetTrigger(AnimatorId parameter);
  float GetFloat(AnimatorId parameter) const;
  int GetInteger(AnimatorId parameter) const;
  // A Bool, or whether a Trigger is set.
  bool GetBool(AnimatorId parameter) const;

  // Advances `deltaTime` seconds of game time (times Speed; below 0 counts as 0) in every layer:
  // state times, then the blend, or else at most one transition (any-state ones first, then the
  // state's own, in authored order; a blend runs to its end before the next is taken). A
  // transition starts its target at time 0. Events crossed go to `sink` (may be empty) once the
  // machine has settled, so the sink may set parameters or Play; those act in the next update.
  // Allocates nothing.
  void Update(float deltaTime, const AnimationEventSink& sink = {});
  // The same, writing the events crossed to `events`; returns how many. Events beyond the span's
  // size are dropped with a warning.
  size_t Update(float deltaTime, std::span<const AnimationEvent*> events);

  // Jumps to a state at `normalisedTime` (0 or more), ending any blend. An unknown layer or state
  // logs one warning and changes nothing.
  void Play(AnimatorId state, int layer = 0, float normalisedTime = 0.0f);

  int LayerCount() const;
  // The state a layer is in; during a blend, the state being left.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state a blend is heading into; empty outside a blend.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Multiplies every state's playback rate and every blend's pace; 0 pauses, below 0 counts as 0.
  float Speed() const { return speed; }
  void SetSpeed(float value);
  // A disabled animator's Update does nothing; parameters can still be set.
  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  // Whether the clips move the object; read by whoever moves it.
  bool ApplyRootMotion() const { return applyRootMotion; }
  void SetApplyRootMotion(bool value) { applyRootMotion = value; }

private:
  struct ParameterValue {
    float number = 0.0f;
    float velocity = 0.0f;  // of the damped SetFloat [units per second]
    int integer = 0;
    bool flag = false;  // Bool value, or Trigger set
  };
  struct LayerPlayback {
    int current = -1;   // state index in the layer; -1: the layer has no states
    double time = 0.0;  // normalised
    bool fresh = true;  // not yet updated since entry, so an event at the entry time is still due
    int next = -1;      // state a blend heads into; -1: no blend
    double nextTime = 0.0;
    bool nextFresh = true;
    float blendElapsed = 0.0f;   // seconds
    float blendDuration = 0.0f;  // seconds
  };

  // Index of the parameter, or -1 after a warning when it is missing or of another kind.
  int Index(const AnimatorId& parameter, AnimatorParameterKind kind, bool orTrigger = false) const;
  void SetFlag(const AnimatorId& parameter, AnimatorParameterKind kind, bool value);
  // True the first time a fault with this key is met; the caller then builds and logs its text,
  // so a fault repeated every frame costs no string after the first.
  bool FirstWarning(int key) const;
  void Warn(const std::string& text) const;
  bool ValidLayer(int layer) const;
  bool BeginUpdate();
  void Advance(float deltaTime);
  void AdvanceLayer(size_t layer, float deltaTime);
  PlayedSpan PlayState(const CompiledState& state, double& time, bool& fresh, float deltaTime);
  bool CanTake(const CompiledTransition& transition, const CompiledState& from, const PlayedSpan& span) const;
  bool Holds(const CompiledCondition& condition) const;
  static void Enter(LayerPlayback& playback, int state, double normalisedTime);
  AnimatorStateInfo Info(int layer, int state, double time) const;

  std::shared_ptr<const CompiledController> compiled;
  std::vector<ParameterValue> values;  // by parameter index
  std::vector<LayerPlayback> layers;
  std::vector<const AnimationEvent*> fired;  // this update's; reserved for the most one can fire
  mutable std::vector<int> warned;           // hashes of the warnings already logged
  float speed = 1.0f;
  bool enabled = true;
  bool applyRootMotion = false;
  bool updating = false;
};

// A parameter or state named by its hashed id or by its name; the name only serves warnings.
struct AnimatorId {
  constexpr AnimatorId(int id) : hash(id) {}
  constexpr AnimatorId(std::string_view text) : hash(AnimatorPlayer::StringToHash(text)), name(text) {}
  constexpr AnimatorId(const char* text) : AnimatorId(std::string_view(text)) {}
  AnimatorId(const std::string& text) : AnimatorId(std::string_view(text)) {}

  int hash;
  std::string_view name{};  // empty when given by id
};

}  // namespace engine
