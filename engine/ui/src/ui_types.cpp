/*
 * Enters the UI components in the type registry it is given, from the canvas and layout types to
 * the interactive widgets. Register takes the class as its template argument, so another component
 * needs its header included here as well as its own line.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<CanvasGroup>();
  registry.Register<RectTransform>();
  registry.Register<Text>();
  registry.Register<Image>();
  registry.Register<RawImage>();
  registry.Register<Button>();
  registry.Register<Slider>();
  registry.Register<Scrollbar>();
  registry.Register<Toggle>();
}

}  // namespace engine
