#include "app/script_player.h"

#include <algorithm>
#include <string>
#include <variant>

#include "engine/base/log.h"
#include "engine/core/due_time.h"
#include "engine/core/method_table.h"
#include "engine/core/world.h"
#include "engine/input/input_feed.h"
#include "engine/physics/collider.h"

namespace app {
namespace {

void Fault(const ScriptStep& step, const std::string& what) {
  engine::Log::Error("script line " + std::to_string(step.line) + ": " + what);
}

}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> scriptSteps, engine::World& w, engine::ManualWallClock& c,
                           engine::InputFeed& p)
    : steps(std::move(scriptSteps)), world(w), clock(c), pointer(p) {
  drags.reserve(4);
}

void ScriptPlayer::BeginFrame() {
  const double now = world.time.time;
  while (next < steps.size() && engine::IsDueAt(now, steps[next].t)) Apply(steps[next++]);
  MoveDrags(now);
}

void ScriptPlayer::MoveDrags(double now) {
  for (const Drag& drag : drags) {
    const double fraction = drag.step->seconds > 0.0 ? (now - drag.start) / drag.step->seconds : 1.0;
    pointer.PointerMove(glm::mix(drag.step->from, drag.step->to, static_cast<float>(std::clamp(fraction, 0.0, 1.0))));
  }
  std::erase_if(drags, [now](const Drag& d) { return engine::IsDueAt(now - d.start, d.step->seconds); });
}

void ScriptPlayer::Apply(const ScriptStep& step) {
  auto target = [&]() -> engine::GameObject* {
    engine::GameObject* object = world.Find(step.path);
    if (object == nullptr) Fault(step, "no active object \"" + step.path + "\"");
    return object;
  };
  // The argument of a call or message; false (with the fault logged) when the collider it names
  // is not there, and the step is skipped.
  engine::MessageArg argument;
  auto resolveArgument = [&]() {
    const auto* named = std::get_if<ColliderArg>(&step.arg);
    if (named == nullptr) {
      argument = step.MessageArgument();
      return true;
    }
    const engine::GameObject* holder = world.Find(named->path);
    engine::Collider* collider = holder != nullptr ? holder->GetComponent<engine::Collider>() : nullptr;
    if (collider == nullptr) {
      Fault(step, holder == nullptr ? "no active object \"" + named->path + "\" for the collider argument"
                                    : "\"" + named->path + "\" has no collider for the argument");
      return false;
    }
    argument = step.MessageArgument(collider);
    return true;
  };
  switch (step.action) {
    case ScriptAction::Click:
    case ScriptAction::Press:
    case ScriptAction::Release: {
      // Until buttons exist, a click is the message a button's handler would receive.
      const char* message = step.action == ScriptAction::Click   ? "OnClick"
                            : step.action == ScriptAction::Press ? "OnPointerDown"
                                                                 : "OnPointerUp";
      if (engine::GameObject* object = target()) object->SendMessage(message, {}, /*requireReceiver=*/true);
      break;
    }
    case ScriptAction::PointerDown: pointer.PointerDown(step.to); break;
    case ScriptAction::PointerMove: pointer.PointerMove(step.to); break;
    case ScriptAction::PointerUp: pointer.PointerUp(step.to); break;
    case ScriptAction::Drag: drags.push_back({&step, world.time.time}); break;
    case ScriptAction::Call: {
      engine::GameObject* object = target();
      if (object == nullptr || !resolveArgument()) break;
      auto& components = object->Components();
      auto it = std::find_if(components.begin(), components.end(),
                             [&](const auto& c) { return !c->IsDestroying() && c->Type().name == step.component; });
      if (it == components.end()) {
        Fault(step, "\"" + step.path + "\" has no " + step.component);
        break;
      }
      if ((*it)->IsRefused()) {
        Fault(step, step.component + " on \"" + step.path + "\" refused to work; it takes no calls");
        break;
      }
      const engine::MethodTable* methods = (*it)->GetMethods();
      const engine::MethodTable::Method* method = methods != nullptr ? methods->Find(step.name) : nullptr;
      if (method == nullptr) {
        Fault(step, step.component + " has no callable method " + step.name);
      } else if (!engine::MethodTable::Call(*method, **it, argument)) {
        Fault(step, step.component + "." + step.name + " cannot take the argument given");
      }
      break;
    }
    case ScriptAction::Message:
      if (engine::GameObject* object = target(); object != nullptr && resolveArgument()) {
        object->SendMessage(step.name, argument);
      }
      break;
    case ScriptAction::Reachability: platform::Reachability::Set(step.reachability); break;
    case ScriptAction::AdvanceClock: clock.Advance(step.seconds); break;
    case ScriptAction::TimeScale: world.time.timeScale = step.value; break;
  }
}

}  // namespace app
