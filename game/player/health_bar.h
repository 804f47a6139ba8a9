#pragma once
// The health bar over a tank or truck of the tank levels: each frame its fill shows the health
// left. A truck's health is its CustomDamage; a tank's belongs to the tank kit's damage-control
// centre, which the game has no stand-in for yet, so a tank bar keeps its fill (as a bar whose
// record is missing does) and is not recoloured.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
}

namespace game {

class CustomDamage;

enum class VehicleType : int32_t { Tank = 0, Truck = 1 };

class HealthBar : public engine::Behaviour {
public:
  // A truck bar takes the CustomDamage of its object; a tank bar colours itself by side.
  void Start() override;
  void Update() override;

  // Blue for relationship 0, red for 1, unchanged otherwise; nothing without identity settings.
  void ChangeColor();

  void VisitFields(engine::FieldVisitor& v) override;

  VehicleType vehicleType = VehicleType::Tank;
  engine::Ref<engine::Image> healthBar;  // its parent carries an image too

private:
  engine::Ref<CustomDamage> truckHealth;
};

}  // namespace game

template <>
struct engine::EnumNames<game::VehicleType> {
  static constexpr std::string_view names[] = {"Tank", "Truck"};
  static constexpr int values[] = {0, 1};
};
