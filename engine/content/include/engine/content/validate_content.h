#pragma once
// Checks every file under a content root by loading it into a scratch world whose objects never
// wake, and reports every fault found (empty: all good). Used by `kestrel validate`, which passes
// the game's own rules; they run on the files that loaded without faults.
#include <filesystem>
#include <span>

#include "engine/content/content_error.h"
#include "engine/content/content_rules.h"

namespace engine {

ContentErrors ValidateContent(const std::filesystem::path& root, std::span<const ContentRule> rules = {});

}  // namespace engine
