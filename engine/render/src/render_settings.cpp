/*
 * Finds the current world's settings afresh at each call, even on inactive objects.
 */
#include "engine/render/render_settings.h"

#include "engine/core/world.h"

namespace engine {

RenderSettings* RenderSettings::Current() {
  return World::HasCurrent() ? World::Current().FindObjectOfType<RenderSettings>(/*includeInactive=*/true) : nullptr;
}

}  // namespace engine
