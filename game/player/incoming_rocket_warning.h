#pragma once
// The warning of an incoming enemy rocket: while any rocket flies, the widget shows at the
// screen edge on the side of the nearest one (over it when it is on screen, kept EdgeMargin
// canvas units inside the edge), so the player knows where to tap for a flare.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

namespace engine {
class GameObject;
}

namespace game {

class IncomingRocketWarning : public engine::Behaviour {
public:
  void Start() override;
  void LateUpdate() override;

  void VisitFields(engine::FieldVisitor& v) override;

  float EdgeMargin = 64.0f;  // canvas units between the warning and the screen edge

private:
  void Show(bool shown);

  engine::Ref<engine::Graphic> graphic;      // the warning's own picture, found at Start
  std::vector<engine::GameObject*> rockets;  // this frame's, kept to reuse its room
};

}  // namespace game
