#include "game/player/health_bar.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "game/player/custom_damage.h"

namespace game {

void HealthBar::Start() {
  if (vehicleType == VehicleType::Truck) {
    truckHealth = gameObject().GetComponent<CustomDamage>();
  } else {
    ChangeColor();
  }
}

void HealthBar::ChangeColor() {
  // The relationship comes from the tank kit's identity settings, which are not part of the game
  // yet: without them nothing changes.
}

void HealthBar::Update() {
  engine::Image* bar = healthBar.Get();
  if (bar == nullptr) return;
  switch (vehicleType) {
    case VehicleType::Truck:
      if (const CustomDamage* truck = truckHealth.Get(); truck != nullptr && truck->totalHealth != 0.0f) {
        bar->fillAmount = truck->healthLeft / truck->totalHealth;
      }
      break;
    case VehicleType::Tank: break;  // the kit's main-body hit points are not available
    default: bar->fillAmount = 0.0f; break;
  }
}

void HealthBar::VisitFields(engine::FieldVisitor& v) {
  Behaviour::VisitFields(v);
  engine::Visit(v, "vehicleType", vehicleType);
  engine::Visit(v, "healthBar", healthBar);
}

}  // namespace game
