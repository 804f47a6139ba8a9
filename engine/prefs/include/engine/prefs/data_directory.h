#pragma once
// Where the game keeps its files (preferences, analytics log).
#include <filesystem>
#include <string_view>

#include "engine/base/status.h"

namespace engine {

// `overrideDir` when not empty (the --data-dir option), else $XDG_DATA_HOME/kestrel (when set to
// an absolute path: a relative one is ignored, as the XDG rules say), else
// $HOME/.local/share/kestrel (HOME must be absolute); created with its parents when missing.
// Returns an empty path with a failed status when it cannot be had; with a null `status` the
// failure is logged as one error line instead.
std::filesystem::path DataDirectory(std::string_view overrideDir, Status* status = nullptr);

}  // namespace engine
