/*
 * Lets a FieldVisitor walk an animator controller's content and reports state values that are out
 * of range. AnimatorControllerAsset::VisitFields descends from the controller to its parameters
 * and layers, then from each layer to its states, transitions and events. The helpers pass fields
 * by reference, so the same walk serves a visitor that only looks at the values and one that
 * replaces them. CheckFields reports faults without changing the content, and Compiled turns the
 * same controller into the index tables an AnimatorPlayer runs on.
 */
#include "engine/anim/animator_controller_asset.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/animator_player.h"
#include "engine/core/field_visitor.h"

namespace engine {

// Names and values pair up by position, so a new kind needs an entry at the same index in both
// arrays.
template <>
struct EnumNames<AnimatorParameterKind> {
  static constexpr std::string_view names[] = {"Float", "Int", "Bool", "Trigger"};
  static constexpr int values[] = {0, 1, 2, 3};
};

template <>
struct EnumNames<AnimatorConditionMode> {
  static constexpr std::string_view names[] = {"IsTrue", "IsFalse", "Greater", "Less", "Equals", "NotEquals"};
  static constexpr int values[] = {0, 1, 2, 3, 4, 5};
};

namespace {

// The kind of an event's argument as written in content.
enum class ArgumentKind { None, Float, Int, String };

}  // namespace

// A template can't be specialised from inside the unnamed namespace, so that namespace is closed
// around this block and opened again below. The specialisation has to come before VisitEvent,
// which visits an ArgumentKind.
template <>
struct EnumNames<ArgumentKind> {
  static constexpr std::string_view names[] = {"None", "Float", "Int", "String"};
  static constexpr int values[] = {0, 1, 2, 3};
};

namespace {

// A list of plain records, visited like Visit visits a list of records with VisitFields.
template <class T, class Fields>
void VisitRecords(FieldVisitor& v, std::string_view name, std::vector<T>& list, Fields&& fields) {
  // The visitor is told the present size and answers with the size to use, so the list grows or
  // shrinks before its elements are visited. Elements added here start from T's defaults.
  list.resize(v.BeginList(name, list.size()));
  for (T& element : list) {
    v.BeginRecord({});
    fields(element);
    v.EndRecord();
  }
  v.EndList();
}

void VisitTransition(FieldVisitor& v, AnimatorTransition& t) {
  Visit(v, "from", t.from);
  Visit(v, "to", t.to);
  VisitRecords(v, "conditions", t.conditions, [&v](AnimatorCondition& c) {
    Visit(v, "parameter", c.parameter);
    Visit(v, "mode", c.mode);
    Visit(v, "threshold", c.threshold);
  });
  // The optional is visited as a flag and a number. The flag decides afterwards: with hasExitTime
  // false, an exitTime of 0.9 is discarded and the transition ends up with no exit time, which
  // differs from an exit time of 0.
  bool hasExitTime = t.exitTime.has_value();
  float exitTime = t.exitTime.value_or(0.0f);
  Visit(v, "hasExitTime", hasExitTime);
  Visit(v, "exitTime", exitTime);
  t.exitTime = hasExitTime ? std::optional<float>(exitTime) : std::nullopt;
  Visit(v, "duration", t.duration);
  Visit(v, "canTransitionToSelf", t.canTransitionToSelf);
}

void VisitEvent(FieldVisitor& v, AnimationEvent& e) {
  Visit(v, "state", e.state);
  Visit(v, "time", e.time);
  Visit(v, "method", e.method);
  // The cast relies on the variant listing its alternatives in ArgumentKind's order: nothing,
  // float, int, string.
  auto kind = static_cast<ArgumentKind>(e.argument.index());
  float number = std::holds_alternative<float>(e.argument) ? std::get<float>(e.argument) : 0.0f;
  int whole = std::holds_alternative<int>(e.argument) ? std::get<int>(e.argument) : 0;
  std::string text = std::holds_alternative<std::string>(e.argument) ? std::get<std::string>(e.argument) : "";
  Visit(v, "argumentKind", kind);
  Visit(v, "floatArgument", number);
  Visit(v, "intArgument", whole);
  Visit(v, "stringArgument", text);
  // All three values were visited whatever the kind, but only the one the kind selects is kept.
  // With kind Int, a floatArgument of 2.5 and an intArgument of 7, the event ends up holding the
  // int 7.
  switch (kind) {
    case ArgumentKind::None: e.argument = std::monostate{}; break;
    case ArgumentKind::Float: e.argument = number; break;
    case ArgumentKind::Int: e.argument = whole; break;
    case ArgumentKind::String: e.argument = std::move(text); break;
  }
}

void VisitLayer(FieldVisitor& v, AnimatorLayer& layer) {
  Visit(v, "name", layer.name);
  VisitRecords(v, "states", layer.states, [&v](AnimatorState& s) {
    Visit(v, "name", s.name);
    Visit(v, "length", s.length);
    Visit(v, "loop", s.loop);
    Visit(v, "speed", s.speed);
    Visit(v, "speedParameter", s.speedParameter);
  });
  Visit(v, "defaultState", layer.defaultState);
  VisitRecords(v, "transitions", layer.transitions, [&v](AnimatorTransition& t) { VisitTransition(v, t); });
  VisitRecords(v, "events", layer.events, [&v](AnimationEvent& e) { VisitEvent(v, e); });
}

}  // namespace

void AnimatorControllerAsset::VisitFields(FieldVisitor& v) {
  Asset::VisitFields(v);
  Visit(v, "name", controller.name);
  VisitRecords(v, "parameters", controller.parameters, [&v](AnimatorParameter& p) {
    Visit(v, "name", p.name);
    Visit(v, "kind", p.kind);
    Visit(v, "defaultFloat", p.defaultFloat);
    Visit(v, "defaultInt", p.defaultInt);
    Visit(v, "defaultBool", p.defaultBool);
  });
  VisitRecords(v, "layers", controller.layers, [&v](AnimatorLayer& layer) { VisitLayer(v, layer); });
}

void AnimatorControllerAsset::CheckFields(std::vector<AssetFieldFault>& faults) const {
  // Formats with %g, so 0.5 reads "0.5" where std::to_string would give "0.500000".
  auto number = [](float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return std::string(text);
  };
  for (size_t l = 0; l < controller.layers.size(); ++l) {
    const std::vector<AnimatorState>& states = controller.layers[l].states;
    for (size_t s = 0; s < states.size(); ++s) {
      // Indices count from 0, so the speed of the third state in the first layer is reported at
      // /layers/0/states/2/speed.
      const std::string at = "/layers/" + std::to_string(l) + "/states/" + std::to_string(s);
      // Written as a negated "within range" test so that NaN, which fails every comparison, is
      // reported too.
      if (!(std::fabs(states[s].speed) <= kMaxStateSpeed)) {
        faults.push_back({at + "/speed", "expected a speed from -" + number(kMaxStateSpeed) + " to " +
                                             number(kMaxStateSpeed) + ", got " + number(states[s].speed)});
      }
      // A length of 0 or below plays as 1 s (the compiled controller says so); only tiny ones run away.
      if (states[s].length > 0.0f && states[s].length < kMinStateLength) {
        faults.push_back({at + "/length", "expected a length of at least " + number(kMinStateLength) + " s, got " +
                                              number(states[s].length)});
      }
    }
  }
}

// Compiles on the first call and hands out the same tables from then on. The shared pointer keeps
// the tables alive but not their source: they point into this asset's controller, which must
// outlive them, and resizing its lists would leave those pointers dangling.
std::shared_ptr<const CompiledController> AnimatorControllerAsset::Compiled() const {
  if (!compiled) compiled = CompileController(controller);
  return compiled;
}

}  // namespace engine
