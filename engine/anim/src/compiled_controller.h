#pragma once
// An AnimatorController with names resolved to indices, faults removed and events sorted, so an
// update only follows indices. Views and pointers point into the source controller.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"

namespace engine {

// Kinds and times are copied out of the source so an update reads only these tables.
struct CompiledCondition {
  int parameter = 0;                                            // index into CompiledController::parameters
  AnimatorParameterKind kind = AnimatorParameterKind::Trigger;  // of the parameter
  AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
  float threshold = 0.0f;
  int integerThreshold = 0;  // threshold rounded, for Equals / NotEquals
};

struct CompiledTransition {
  int to = 0;  // state index in the layer
  std::vector<CompiledCondition> conditions{};
  bool hasExitTime = false;
  float exitTime = 0.0f;  // normalised
  float duration = 0.0f;  // seconds
  bool canTransitionToSelf = false;
};

struct CompiledEvent {
  float time = 0.0f;  // normalised
  const AnimationEvent* source = nullptr;
};

struct CompiledState {
  std::string_view name{};
  int nameHash = 0;
  float length = 1.0f;  // seconds, above 0
  bool loop = false;
  float speed = 1.0f;
  int speedParameter = -1;  // Float parameter index; -1: none
  std::vector<CompiledTransition> transitions{};
  std::vector<CompiledEvent> events{};  // by time
};

struct CompiledLayer {
  std::string_view name{};
  std::vector<CompiledState> states{};
  std::vector<CompiledTransition> anyStateTransitions{};
  int defaultState = -1;  // -1 only when there are no states
  size_t eventCount = 0;
};

struct CompiledParameter {
  const AnimatorParameter* source = nullptr;
  int hash = 0;
  AnimatorParameterKind kind = AnimatorParameterKind::Float;
};

struct CompiledController {
  std::string_view name{};
  std::vector<CompiledParameter> parameters{};
  std::vector<CompiledLayer> layers{};
};

// Receives one line per fault found (and worked around) while compiling.
using ControllerProblemSink = std::function<void(std::string_view problem)>;

CompiledController Compile(const AnimatorController& controller, const ControllerProblemSink& problem);

// Index of the parameter with this hash, or -1.
int FindParameter(const CompiledController& controller, int hash);
// Index of the layer's state with this hash, or -1.
int FindState(const CompiledLayer& layer, int hash);

}  // namespace engine
