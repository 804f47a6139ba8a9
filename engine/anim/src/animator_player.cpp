/*
 * Plays a compiled controller: each update moves every layer's state forward in time, collects the
 * events crossed and looks for a transition to take. Update runs Advance, which calls AdvanceLayer
 * per layer, which calls PlayState for the current state and, during a blend, for the next one
 * too. Parameter values and layer playback sit in arrays parallel to the compiled tables, so one
 * index serves both. Setters only store values, and transitions read them at the next update.
 * Events gather in fired and reach the caller once all layers have advanced.
 */
#include "engine/anim/animator_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "compiled_controller.h"
#include "engine/base/log.h"

namespace engine {

// The stretch of normalised time one update played: (from, to], or [from, to] for the first
// update after entering a state, so an event at the entry time fires too.
struct PlayedSpan {
  double from = 0.0;
  double to = 0.0;
  bool inclusive = false;

  // The end counts and the start does not, so a point shared by two updates fires once: an event
  // at 0.5 belongs to (0.2, 0.5] and not to the following (0.5, 0.8].
  bool Crossed(double point) const { return (point > from || (inclusive && point == from)) && point <= to; }
};

namespace {

using Kind = AnimatorParameterKind;

// Advances a state's time by `advance` normalised units. On a looping state a step longer than one
// loop plays only its last loop, so a span crosses each point of the clip at most once.
PlayedSpan StepTime(double& time, bool& fresh, bool loop, double advance) {
  PlayedSpan span{.from = time, .to = time + advance, .inclusive = fresh};
  // Stepping 2.5 from 0.25 ends at 2.75 and keeps only (1.75, 2.75]. The start must be exclusive
  // here, because 1.75 and 2.75 are the same point of the clip and an event there would otherwise
  // fire twice.
  if (loop && span.to - span.from >= 1.0) {
    span.from = span.to - 1.0;
    span.inclusive = false;
  }
  time = span.to;
  fresh = false;
  return span;
}

// The loops of a state that a span touches, by the normalised time each starts at: at most two,
// as a span covers at most one loop. A state that does not loop has only its first run. They are
// counted, not stepped through: beyond 2^53 a loop number plus one is the same number, and an
// infinite time has no next loop.
struct LoopRange {
  double starts[2] = {0.0, 0.0};
  int count = 1;
};

LoopRange LoopsTouched(const CompiledState& state, const PlayedSpan& span) {
  if (!state.loop) return {};
  // For the span (1.75, 2.75] the starts are 1 and 2, so an event at 0.8 is found at 1.8 and one
  // at 0.5 at 2.5.
  const double first = std::floor(span.from);
  const double last = std::floor(span.to);
  return {.starts = {first, last}, .count = last > first ? 2 : 1};
}

// Whether the span passes normalised time `at` of the clip, in any loop it touches.
bool Crosses(const CompiledState& state, const PlayedSpan& span, double at) {
  const LoopRange loops = LoopsTouched(state, span);
  for (int i = 0; i < loops.count; ++i) {
    if (span.Crossed(loops.starts[i] + at)) return true;
  }
  return false;
}

// A critically damped spring toward `target` (the closed form of Game Programming Gems 4, 1.10);
// `velocity` is carried between calls. It never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // The polynomial approximates exp(x), which makes decay roughly exp(-x). With smoothTime 0.5 and
  // deltaTime 0.25, omega is 4, x is 1 and decay about 0.368, so going from 0 to 1 from rest gives
  // about 0.263 and leaves a velocity of about 1.47.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // True when the result has passed the target from either side, and also when it has landed on it
  // from above or started there. Clearing the velocity stops the next call from carrying on past
  // the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

std::string Label(const AnimatorId& id) {
  return id.name.empty() ? "with id " + std::to_string(id.hash) : "\"" + std::string(id.name) + "\"";
}

}  // namespace

// The tables point into the given controller, so it must outlive both the result and any player
// that uses it. Faults are logged as warnings and compiling still yields a result.
std::shared_ptr<const CompiledController> CompileController(const AnimatorController& controller) {
  return std::make_shared<const CompiledController>(
      Compile(controller, [](std::string_view problem) { Log::Warning(problem); }));
}

AnimatorPlayer::AnimatorPlayer(const AnimatorController& controller) : AnimatorPlayer(CompileController(controller)) {}

AnimatorPlayer::AnimatorPlayer(std::shared_ptr<const CompiledController> controller) : compiled(std::move(controller)) {
  if (compiled == nullptr) {
    Log::Error("Animator built without a controller: pass CompileController's result; it plays nothing");
    // An empty controller has no parameters or layers, so the other methods need no null check.
    compiled = std::make_shared<const CompiledController>();
  }
  values.reserve(compiled->parameters.size());
  for (const CompiledParameter& parameter : compiled->parameters) {
    const AnimatorParameter& source = *parameter.source;
    // A trigger starts unset even if its defaultBool is true.
    values.push_back({.number = source.defaultFloat,
                      .integer = source.defaultInt,
                      .flag = source.kind == Kind::Bool && source.defaultBool});
  }
  size_t mostFired = 0;
  for (const CompiledLayer& layer : compiled->layers) {
    layers.push_back({.current = layer.defaultState});
    // A blend plays two states, and both may be the same one.
    mostFired += 2 * layer.eventCount;
  }
  // A span crosses an event at most once, so two played states per layer bound what one update can
  // fire, and fired need not grow during updates.
  fired.reserve(mostFired);
}

AnimatorPlayer::~AnimatorPlayer() = default;

// Returns true the first time a key is seen, so a mistake repeated on each frame is logged once
// per player.
bool AnimatorPlayer::FirstWarning(int key) const {
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return false;
  warned.push_back(key);
  return true;
}

void AnimatorPlayer::Warn(const std::string& text) const {
  Log::Warning("Animator '" + std::string(compiled->name) + "': " + text);
}

// Turns an id into an index valid for both values and compiled->parameters, or -1 after a warning.
// A parameter of another kind counts as a failure, except that orTrigger also lets a Trigger
// through.
int AnimatorPlayer::Index(const AnimatorId& parameter, Kind kind, bool orTrigger) const {
  const int index = FindParameter(*compiled, parameter.hash);
  if (index < 0) {
    if (FirstWarning(parameter.hash)) Warn("no parameter " + Label(parameter));
    return -1;
  }
  const Kind actual = compiled->parameters[index].kind;
  if (actual != kind && !(orTrigger && actual == Kind::Trigger)) {
    // Mixing in the wanted kind gives each kind of misuse its own key. The added 1 matters for the
    // kind numbered 0, which would otherwise leave the plain hash, the key of the "no parameter"
    // warning.
    if (FirstWarning(parameter.hash ^ static_cast<int>((static_cast<unsigned>(kind) + 1u) * 0x9E3779B1u))) {
      Warn("parameter \"" + compiled->parameters[index].source->name + "\" is a " + ToString(actual) + ", not a " +
           ToString(kind));
    }
    return -1;
  }
  return index;
}

void AnimatorPlayer::SetFloat(AnimatorId parameter, float value) {
  const int index = Index(parameter, Kind::Float);
  if (index < 0) return;
  values[index].number = value;
  // A later damped call then starts from rest instead of continuing an earlier movement.
  values[index].velocity = 0.0f;
}

void AnimatorPlayer::SetFloat(AnimatorId parameter, float target, float dampTime, float deltaTime) {
  const int index = Index(parameter, Kind::Float);
  if (index < 0 || !(deltaTime > 0.0f)) return;
  ParameterValue& value = values[index];
  value.number = SmoothDamp(value.number, target, value.velocity, dampTime, deltaTime);
}

void AnimatorPlayer::SetInteger(AnimatorId parameter, int value) {
  const int index = Index(parameter, Kind::Int);
  if (index >= 0) values[index].integer = value;
}

void AnimatorPlayer::SetBool(AnimatorId parameter, bool value) { SetFlag(parameter, Kind::Bool, value); }
void AnimatorPlayer::SetTrigger(AnimatorId parameter) { SetFlag(parameter, Kind::Trigger, true); }
void AnimatorPlayer::ResetTrigger(AnimatorId parameter) { SetFlag(parameter, Kind::Trigger, false); }

void AnimatorPlayer::SetFlag(const AnimatorId& parameter, Kind kind, bool value) {
  const int index = Index(parameter, kind);
  if (index >= 0) values[index].flag = value;
}

float AnimatorPlayer::GetFloat(AnimatorId parameter) const {
  const int index = Index(parameter, Kind::Float);
  return index < 0 ? 0.0f : values[index].number;
}

int AnimatorPlayer::GetInteger(AnimatorId parameter) const {
  const int index = Index(parameter, Kind::Int);
  return index < 0 ? 0 : values[index].integer;
}

// A trigger reads true from SetTrigger until a transition consumes it or ResetTrigger clears it.
bool AnimatorPlayer::GetBool(AnimatorId parameter) const {
  const int index = Index(parameter, Kind::Bool, /*orTrigger=*/true);
  return index >= 0 && values[index].flag;
}

// Negative values and NaN both fail the comparison and become 0, which pauses playback.
void AnimatorPlayer::SetSpeed(float value) { speed = value > 0.0f ? value : 0.0f; }

// Guards both Update overloads, and a caller that gets true must reset updating when done. A
// nested update has to be refused because Advance clears fired while the outer Update is still
// looping over it.
bool AnimatorPlayer::BeginUpdate() {
  if (updating) {
    Log::Warning("Animator '" + std::string(compiled->name) +
                 "': Update called from its own event sink; the nested update is skipped");
    return false;
  }
  if (!enabled) return false;
  updating = true;
  return true;
}

void AnimatorPlayer::Update(float deltaTime, const AnimationEventSink& sink) {
  if (!BeginUpdate()) return;
  Advance(deltaTime);
  if (sink) {
    // All layers have finished advancing by now, so a sink may set parameters or call Play; the
    // effect shows in the next update.
    for (const AnimationEvent* event : fired) sink(*event);
  }
  updating = false;
}

size_t AnimatorPlayer::Update(float deltaTime, std::span<const AnimationEvent*> events) {
  if (!BeginUpdate()) return 0;
  Advance(deltaTime);
  // No caller code runs from here on, so the guard can be dropped before the copy.
  updating = false;
  const size_t count = std::min(fired.size(), events.size());
  std::copy_n(fired.begin(), count, events.begin());
  if (count < fired.size()) {
    Log::Warning("Animator '" + std::string(compiled->name) + "': " + std::to_string(fired.size()) +
                 " events fired with room for " + std::to_string(events.size()) + "; the rest are dropped");
  }
  return count;
}

void AnimatorPlayer::Advance(float deltaTime) {
  fired.clear();
  // The order of the arguments makes std::max return 0 for NaN as well as for negative steps. A
  // step of 0 still tests transitions and still fires an event at the entry time of a newly
  // entered state.
  const float scaled = std::max(0.0f, deltaTime) * speed;
  for (size_t layer = 0; layer < layers.size(); ++layer) AdvanceLayer(layer, scaled);
}

PlayedSpan AnimatorPlayer::PlayState(const CompiledState& state, double& time, bool& fresh, float deltaTime) {
  float rate = state.speed;
  if (state.speedParameter >= 0) rate *= values[state.speedParameter].number;
  // Converts seconds to normalised time: at rate 1.5, a 0.1 s step in a 2 s state advances 0.075.
  // Compiling guarantees a length above 0, and a negative rate holds the state still instead of
  // playing it backwards.
  const PlayedSpan span = StepTime(time, fresh, state.loop, std::max(0.0f, rate) * deltaTime / state.length);
  if (state.events.empty()) return span;
  // Loop by loop, so events come in the order they were crossed.
  const LoopRange loops = LoopsTouched(state, span);
  for (int i = 0; i < loops.count; ++i) {
    for (const CompiledEvent& event : state.events) {
      if (span.Crossed(loops.starts[i] + event.time)) fired.push_back(event.source);
    }
  }
  return span;
}

bool AnimatorPlayer::Holds(const CompiledCondition& condition) const {
  const ParameterValue& value = values[condition.parameter];
  // Greater and Less compare as floats, so an Int of 3 passes "Greater 2.5". Equals and NotEquals
  // below skip this value and compare whole numbers.
  const float number = condition.kind == Kind::Int ? static_cast<float>(value.integer) : value.number;
  switch (condition.mode) {
    case AnimatorConditionMode::IsTrue: return value.flag;
    case AnimatorConditionMode::IsFalse: return !value.flag;
    case AnimatorConditionMode::Greater: return number > condition.threshold;
    case AnimatorConditionMode::Less: return number < condition.threshold;
    case AnimatorConditionMode::Equals: return value.integer == condition.integerThreshold;
    case AnimatorConditionMode::NotEquals: return value.integer != condition.integerThreshold;
  }
  return false;
}

bool AnimatorPlayer::CanTake(const CompiledTransition& transition, const CompiledState& from,
                             const PlayedSpan& span) const {
  if (transition.hasExitTime) {
    // In a looping state an exit time below 1 comes round in each loop: 0.75 is passed at 0.75,
    // 1.75 and so on, and the conditions must hold in the update that passes it. Otherwise the
    // exit time counts from entry, and once reached it stays reached.
    const bool reached = from.loop && transition.exitTime < 1.0f ? Crosses(from, span, transition.exitTime)
                                                                 : span.to >= transition.exitTime;
    if (!reached) return false;
  }
  return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                     [this](const CompiledCondition& condition) { return Holds(condition); });
}

// Plays the current state first, since exit times are tested against the span just played, and
// takes at most one transition per update.
void AnimatorPlayer::AdvanceLayer(size_t layerIndex, float deltaTime) {
  LayerPlayback& playback = layers[layerIndex];
  if (playback.current < 0) return;
  const CompiledLayer& layer = compiled->layers[layerIndex];
  const CompiledState& current = layer.states[playback.current];
  const PlayedSpan span = PlayState(current, playback.time, playback.fresh, deltaTime);

  // A blend runs to its end before the next transition is looked for.
  if (playback.next >= 0) {
    PlayState(layer.states[playback.next], playback.nextTime, playback.nextFresh, deltaTime);
    // Blend time is in seconds already scaled by the player's speed, so a speed of 0 freezes the
    // blend as well.
    playback.blendElapsed += deltaTime;
    if (playback.blendElapsed >= playback.blendDuration) {
      // The next state keeps the time it gained during the blend, so it carries on without a jump
      // or repeated events. Transitions are tested again from the next update; a trigger set
      // meanwhile stays set until then.
      playback.current = playback.next;
      playback.time = playback.nextTime;
      playback.fresh = playback.nextFresh;
      playback.next = -1;
    }
    return;
  }

  const CompiledTransition* taken = nullptr;
  // Transitions from any state take precedence over the state's own, and within each list the
  // first that can be taken wins.
  for (const CompiledTransition& transition : layer.anyStateTransitions) {
    if (transition.to == playback.current && !transition.canTransitionToSelf) continue;
    if (CanTake(transition, current, span)) {
      taken = &transition;
      break;
    }
  }
  for (size_t i = 0; taken == nullptr && i < current.transitions.size(); ++i) {
    if (CanTake(current.transitions[i], current, span)) taken = &current.transitions[i];
  }
  if (taken == nullptr) return;

  // Only the transition taken uses up its triggers, so one that was tested and refused leaves them
  // set for later.
  for (const CompiledCondition& condition : taken->conditions) {
    if (condition.kind == Kind::Trigger) values[condition.parameter].flag = false;
  }
  if (taken->duration > 0.0f) {
    playback.next = taken->to;
    playback.nextTime = 0.0;
    playback.nextFresh = true;
    playback.blendElapsed = 0.0f;
    playback.blendDuration = taken->duration;
  } else {
    Enter(playback, taken->to, 0.0);
  }
}

// Switches at once and drops any blend in progress. Marking the state fresh lets an event exactly
// at the entry time fire in the next update.
void AnimatorPlayer::Enter(LayerPlayback& playback, int state, double normalisedTime) {
  playback.current = state;
  playback.time = normalisedTime;
  playback.fresh = true;
  playback.next = -1;
}

void AnimatorPlayer::Play(AnimatorId state, int layer, float normalisedTime) {
  if (!ValidLayer(layer)) return;
  const int index = FindState(compiled->layers[layer], state.hash);
  if (index < 0) {
    // The layer is mixed into the key so that the same missing state is reported once for each
    // layer.
    if (FirstWarning(state.hash ^ static_cast<int>((static_cast<unsigned>(layer) + 1u) * 0x85EBCA6Bu))) {
      Warn("layer " + std::to_string(layer) + " has no state " + Label(state));
    }
    return;
  }
  Enter(layers[layer], index, std::max(0.0f, normalisedTime));
}

bool AnimatorPlayer::ValidLayer(int layer) const {
  if (layer >= 0 && layer < LayerCount()) return true;
  if (FirstWarning(static_cast<int>((static_cast<unsigned>(layer) + 1u) * 0xC2B2AE35u))) {
    Warn("no layer " + std::to_string(layer));
  }
  return false;
}

int AnimatorPlayer::LayerCount() const { return static_cast<int>(layers.size()); }

AnimatorStateInfo AnimatorPlayer::Info(int layer, int state, double time) const {
  if (state < 0) return {};
  const CompiledState& compiledState = compiled->layers[layer].states[state];
  // The normalised time is not wrapped: 2.25 in a looping state means a quarter of the way through
  // its third loop.
  return {.name = compiledState.name,
          .nameHash = compiledState.nameHash,
          .normalisedTime = static_cast<float>(time),
          .length = compiledState.length,
          .loop = compiledState.loop};
}

AnimatorStateInfo AnimatorPlayer::GetCurrentAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer)) return {};
  return Info(layer, layers[layer].current, layers[layer].time);
}

AnimatorStateInfo AnimatorPlayer::GetNextAnimatorStateInfo(int layer) const {
  if (!ValidLayer(layer)) return {};
  return Info(layer, layers[layer].next, layers[layer].nextTime);
}

bool AnimatorPlayer::IsInTransition(int layer) const { return ValidLayer(layer) && layers[layer].next >= 0; }

}  // namespace engine
