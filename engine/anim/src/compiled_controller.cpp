/*
 * Turns an authored controller into tables linked by index, working around each fault and
 * reporting it as a line of text. Compile handles parameters first, then runs a LayerCompiler over
 * each layer, which adds states, then the default state, transitions and events. That order
 * matters, because each step looks up names among what earlier steps added. Names are compared by
 * hash, and the first holder of a hash keeps it. FindControllerProblems runs the same compile for
 * its messages alone, so a check and a real build report the same faults.
 */
#include "compiled_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator_player.h"

namespace engine {
namespace {

// Keeps each test on the value its parameter kind really sets, since AnimatorPlayer::Holds reads
// the flag, the number or the integer by mode without checking again. Floats get no equality test,
// and a trigger can't be tested for being unset.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterKind kind) {
  using Kind = AnimatorParameterKind;
  switch (mode) {
    case AnimatorConditionMode::IsTrue: return kind == Kind::Bool || kind == Kind::Trigger;
    case AnimatorConditionMode::IsFalse: return kind == Kind::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return kind == Kind::Float || kind == Kind::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals: return kind == Kind::Int;
  }
  return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Compiles one layer of a controller whose parameters are already compiled.
class LayerCompiler {
public:
  LayerCompiler(const CompiledController& owner, const AnimatorLayer& layer, const ControllerProblemSink& sink)
      : controller(owner), source(layer), problem(sink) {}

  CompiledLayer Compile() {
    CompiledLayer layer{.name = source.name};
    for (const AnimatorState& state : source.states) AddState(layer, state);
    if (layer.states.empty()) {
      Report("has no states; it plays nothing");
      // The default state stays -1, which tells the player to leave this layer alone.
      return layer;
    }
    // The first state that was kept is the fallback when no default is named or the named one is
    // missing.
    layer.defaultState = 0;
    if (!source.defaultState.empty()) {
      const int found = FindState(layer, AnimatorPlayer::StringToHash(source.defaultState));
      if (found < 0) {
        Report("default state " + Quoted(source.defaultState) + " does not exist; starting in " +
               Quoted(layer.states[0].name));
      } else {
        layer.defaultState = found;
      }
    }
    for (const AnimatorTransition& transition : source.transitions) AddTransition(layer, transition);
    for (const AnimationEvent& event : source.events) AddEvent(layer, event);
    // Sorting lets the player fire events in clip order by walking the list. The sort is stable,
    // so events at the same time keep the order they were declared in.
    for (CompiledState& state : layer.states) {
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const CompiledEvent& a, const CompiledEvent& b) { return a.time < b.time; });
    }
    return layer;
  }

private:
  void Report(const std::string& text) const {
    // The sink gets a view of a temporary string, valid only during the call.
    problem("Animator controller '" + std::string(controller.name) + "', layer '" + source.name + "': " + text);
  }

  void AddState(CompiledLayer& layer, const AnimatorState& state) {
    const std::string what = "state " + Quoted(state.name);
    const int hash = AnimatorPlayer::StringToHash(state.name);
    // A transition from this name goes into the any-state list, so a state bearing it could never
    // be named as a source.
    if (state.name == kAnyState) {
      Report(what + " takes the name that stands for every state; it is ignored");
      return;
    }
    if (FindState(layer, hash) >= 0) {
      Report(what + " is declared twice (or its name's hash is taken); the later one is ignored");
      return;
    }
    CompiledState compiled{
        .name = state.name, .nameHash = hash, .length = state.length, .loop = state.loop, .speed = state.speed};
    // The negated comparison also catches NaN. An infinite length is refused too, because dividing
    // by it would leave the state's time standing still.
    if (!(state.length > 0.0f) || !std::isfinite(state.length)) {
      Report(what + " has length " + std::to_string(state.length) + "; it plays as 1 s");
      compiled.length = 1.0f;
    }
    if (state.speed < 0.0f) Report(what + " has a negative speed; it does not play");
    if (!state.speedParameter.empty()) {
      const int parameter = FindParameter(controller, AnimatorPlayer::StringToHash(state.speedParameter));
      if (parameter < 0 || controller.parameters[parameter].kind != AnimatorParameterKind::Float) {
        Report(what + ": speed parameter " + Quoted(state.speedParameter) +
               " is not a Float parameter; the state plays without it");
      } else {
        compiled.speedParameter = parameter;
      }
    }
    layer.states.push_back(std::move(compiled));
  }

  void AddTransition(CompiledLayer& layer, const AnimatorTransition& transition) {
    const std::string what = "transition from " + Quoted(transition.from) + " to " + Quoted(transition.to) + ": ";
    const bool fromAny = transition.from == kAnyState;
    const int from = fromAny ? -1 : FindState(layer, AnimatorPlayer::StringToHash(transition.from));
    const int to = FindState(layer, AnimatorPlayer::StringToHash(transition.to));
    if ((!fromAny && from < 0) || to < 0) {
      Report(what + "no such state; transition dropped");
      return;
    }
    // With nothing to wait for, such a transition would be taken at the first chance, as an empty
    // condition list counts as met.
    if (transition.conditions.empty() && !transition.exitTime) {
      Report(what + "has neither conditions nor an exit time; transition dropped");
      return;
    }
    // NaN is dropped here as well, since it fails the comparison.
    if (transition.exitTime && !(*transition.exitTime >= 0.0f)) {
      Report(what + "exit time below 0; transition dropped");
      return;
    }
    CompiledTransition compiled{.to = to,
                                .hasExitTime = transition.exitTime.has_value(),
                                .exitTime = transition.exitTime.value_or(0.0f),
                                .duration = transition.duration,
                                .canTransitionToSelf = transition.canTransitionToSelf};
    if (!(transition.duration >= 0.0f)) {
      Report(what + "negative duration; it switches at once");
      compiled.duration = 0.0f;
    }
    // One bad condition drops the whole transition, because leaving out just that test would make
    // the transition easier to take than its author wrote. Nothing has been added to the layer
    // yet, so returning early leaves no partial entry.
    for (const AnimatorCondition& condition : transition.conditions) {
      const int parameter = FindParameter(controller, AnimatorPlayer::StringToHash(condition.parameter));
      if (parameter < 0) {
        Report(what + "no parameter " + Quoted(condition.parameter) + "; transition dropped");
        return;
      }
      const AnimatorParameterKind kind = controller.parameters[parameter].kind;
      if (!ModeFits(condition.mode, kind)) {
        Report(what + "the test of " + Quoted(condition.parameter) + " does not suit a " + ToString(kind) +
               " parameter; transition dropped");
        return;
      }
      // lround rounds halves away from zero, so a threshold of 2.5 becomes 3 for Equals, while
      // Greater and Less still use 2.5.
      compiled.conditions.push_back({.parameter = parameter,
                                     .kind = kind,
                                     .mode = condition.mode,
                                     .threshold = condition.threshold,
                                     .integerThreshold = static_cast<int>(std::lround(condition.threshold))});
    }
    auto& list = fromAny ? layer.anyStateTransitions : layer.states[from].transitions;
    list.push_back(std::move(compiled));
  }

  void AddEvent(CompiledLayer& layer, const AnimationEvent& event) {
    const std::string what = "event " + Quoted(event.method) + " of state " + Quoted(event.state) + ": ";
    const int state = FindState(layer, AnimatorPlayer::StringToHash(event.state));
    if (state < 0) {
      Report(what + "no such state; event dropped");
      return;
    }
    if (!(event.time >= 0.0f && event.time <= 1.0f)) {
      Report(what + "time " + std::to_string(event.time) + " is outside 0..1; event dropped");
      return;
    }
    if (event.method.empty()) {
      Report(what + "no method name; event dropped");
      return;
    }
    // The pointer refers to the element in the source layer, and it is what the player later hands
    // to the sink. The count below must follow each event added, as the player sizes its event
    // buffer from it.
    layer.states[state].events.push_back({.time = event.time, .source = &event});
    ++layer.eventCount;
  }

  const CompiledController& controller;
  const AnimatorLayer& source;
  const ControllerProblemSink& problem;
};

}  // namespace

const char* ToString(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::Float: return "Float";
    case AnimatorParameterKind::Int: return "Int";
    case AnimatorParameterKind::Bool: return "Bool";
    case AnimatorParameterKind::Trigger: return "Trigger";
  }
  // Reached only for a value that matches no enumerator.
  return "?";
}

// Faults do not stop the compile: whatever is unusable is left out or replaced, and the rest stays
// playable. Names and pointers in the result refer to source, which has to outlive it.
CompiledController Compile(const AnimatorController& source, const ControllerProblemSink& problem) {
  CompiledController controller{.name = source.name};
  for (const AnimatorParameter& parameter : source.parameters) {
    const int hash = AnimatorPlayer::StringToHash(parameter.name);
    // Looking up the hash among the parameters kept so far makes the first declaration win and
    // keeps hashes unique in the table.
    if (parameter.name.empty() || FindParameter(controller, hash) >= 0) {
      problem("Animator controller '" + source.name + "': parameter " + Quoted(parameter.name) +
              " is unnamed, declared twice or its name's hash is taken; it is ignored");
      continue;
    }
    controller.parameters.push_back({.source = &parameter, .hash = hash, .kind = parameter.kind});
  }
  if (source.layers.empty()) problem("Animator controller '" + source.name + "' has no layers");
  for (const AnimatorLayer& layer : source.layers) {
    // The layer is complete before it is appended. It refers to parameters by index, so the
    // parameter list must be final by now.
    controller.layers.push_back(LayerCompiler(controller, layer, problem).Compile());
  }
  return controller;
}

// A linear search; the index also fits the player's values array, which has the same order.
int FindParameter(const CompiledController& controller, int hash) {
  for (size_t i = 0; i < controller.parameters.size(); ++i) {
    if (controller.parameters[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

// Also used while the layer is still being built, when it sees only the states added so far.
int FindState(const CompiledLayer& layer, int hash) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].nameHash == hash) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> FindControllerProblems(const AnimatorController& controller) {
  std::vector<std::string> problems;
  // Each message is copied into the list because the view ends with the call. The compiled tables
  // are thrown away.
  Compile(controller, [&problems](std::string_view problem) { problems.emplace_back(problem); });
  return problems;
}

}  // namespace engine
