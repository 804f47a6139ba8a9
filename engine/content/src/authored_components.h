#pragma once
// Runs content rules over the components a loaded file authored.
#include <span>
#include <string>

#include "engine/content/content_rules.h"
#include "json_text.h"

namespace engine {

class GameObject;

// Applies `rules` to the components of `object`, made from `record` (at `pointer` in `file`) by
// a load without faults, and to those of its descendants; faults go to `errors`.
void CheckAuthoredObject(std::span<const ContentRule> rules, const std::string& file, const Json& record,
                         const std::string& pointer, const GameObject& object, ContentErrors& errors);

}  // namespace engine
