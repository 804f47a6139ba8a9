#pragma once
// The authored animation state machine: parameters, layers of states, transitions between them
// and events at points of a state's clip. Plain data, filled with designated initialisers; an
// AnimatorPlayer plays it.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

const char* ToString(AnimatorParameterKind kind);

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterKind kind = AnimatorParameterKind::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;  // Bool only; a trigger always starts unset
};

// What a condition asks of its parameter. IsTrue: a Bool is true or a Trigger is set. IsFalse:
// a Bool is false. Greater / Less: a Float or Int against the threshold. Equals / NotEquals: an
// Int against the threshold.
enum class AnimatorConditionMode { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

struct AnimatorCondition {
  std::string parameter{};
  AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
  float threshold = 0.0f;
};

// A clip the machine can be in. Normalised time counts clip lengths since entry: its whole part is
// the number of completed loops; a state that does not loop holds its last pose past 1.
struct AnimatorState {
  std::string name{};
  float length = 1.0f;  // seconds of the clip at speed 1; must be above 0
  bool loop = false;
  float speed = 1.0f;            // playback rate; negative rates play nothing
  std::string speedParameter{};  // Float parameter multiplying speed; empty: none
};

// The `from` that stands for every state of the layer.
inline constexpr const char* kAnyState = "Any State";

// Leaves `from` for `to` when every condition holds (and the exit time, if any, is reached).
// A transition with neither conditions nor an exit time is rejected.
struct AnimatorTransition {
  std::string from{};  // a state name, or kAnyState
  std::string to{};
  std::vector<AnimatorCondition> conditions{};
  // Normalised time of `from` at which the transition may leave. Below 1 on a looping state it is
  // met once in every loop, in the update that crosses it; otherwise once the time is reached.
  std::optional<float> exitTime{};
  float duration = 0.0f;             // seconds of the blend into `to`; 0 switches at once
  bool canTransitionToSelf = false;  // lets an any-state transition restart its own target
};

// What an animation event hands to the object it calls: nothing, or one value.
using AnimationEventArg = std::variant<std::monostate, float, int, std::string>;

// A call made when playback of `state` crosses `time`.
struct AnimationEvent {
  std::string state{};
  float time = 0.0f;     // normalised, 0..1
  std::string method{};  // name of the method to call, for example "WeaponIkEnable"
  AnimationEventArg argument{};
};

struct AnimatorLayer {
  std::string name{};
  std::vector<AnimatorState> states{};
  std::string defaultState{};                     // empty: the first state
  std::vector<AnimatorTransition> transitions{};  // tried in this order, any-state ones first
  std::vector<AnimationEvent> events{};
};

struct AnimatorController {
  std::string name{};
  std::vector<AnimatorParameter> parameters{};
  std::vector<AnimatorLayer> layers{};  // layer 0 is the one game code reads
};

// Every fault an AnimatorPlayer would warn about and work around when built from `controller`, one
// line each; empty when the controller is sound. For content validation.
std::vector<std::string> FindControllerProblems(const AnimatorController& controller);

}  // namespace engine
