#pragma once
// Checks every file under a content root by loading it into a scratch world whose objects never
// wake, and reports every fault found (empty: all good). Used by `kestrel validate`.
#include <filesystem>

#include "engine/content/content_error.h"

namespace engine {

ContentErrors ValidateContent(const std::filesystem::path& root);

}  // namespace engine
