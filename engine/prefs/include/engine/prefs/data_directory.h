#pragma once
// Where the game keeps its files (preferences, analytics log).
#include <filesystem>
#include <string_view>

#include "engine/prefs/pref_status.h"

namespace engine {

// `overrideDir` when not empty (the --data-dir option), else $XDG_DATA_HOME/kestrel (when set to
// an absolute path), else $HOME/.local/share/kestrel; created with its parents when missing.
// Returns an empty path with a failed status (and one error line) when it cannot be had.
// `status` may be null.
std::filesystem::path DataDirectory(std::string_view overrideDir, PrefStatus* status = nullptr);

}  // namespace engine
