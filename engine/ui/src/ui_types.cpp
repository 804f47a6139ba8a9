#include "engine/ui_types.h"

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<Text>();
  registry.Register<Image>();
}

}  // namespace engine
