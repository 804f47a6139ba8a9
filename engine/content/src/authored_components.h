#pragma once
// Runs content rules over the components a loaded file authored.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/content/content_rules.h"
#include "json_text.h"

namespace engine {

class GameObject;

// The root objects of a scene that loaded without faults, by name; empty for any other name.
using SceneRootLookup = std::function<std::span<GameObject* const>(std::string_view)>;

// Applies `rules` to the components of `object`, made from `record` (at `pointer` in `file`) by
// a load without faults, and to those of its descendants; faults go to `errors`.
void CheckAuthoredObject(std::span<const ContentRule> rules, const std::string& file, const Json& record,
                         const std::string& pointer, const GameObject& object, const SceneRootLookup& scenes,
                         ContentErrors& errors);

}  // namespace engine
