/*
 * Formats a fault as "file: pointer: warning: message", omitting an empty pointer.
 */
#include "engine/content/content_error.h"

namespace engine {

std::string ContentError::ToString() const {
  std::string text = file + ": ";
  if (!pointer.empty()) text += pointer + ": ";
  return text + (warning ? "warning: " : "") + message;
}

}  // namespace engine
