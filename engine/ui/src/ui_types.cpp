#include "engine/ui/ui_types.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<Text>();
  registry.Register<Image>();
}

}  // namespace engine
