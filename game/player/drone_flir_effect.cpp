/*
 * Swaps the textures of a list of materials when a toggle changes. The call by name receives an
 * object, finds its toggle and passes it to the overload that does the work, which reads the state
 * from the toggle itself.
 */
#include "game/player/drone_flir_effect.h"

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/method_table.h"
#include "engine/ui/text.h"

namespace game {

void DroneFlirEffect::ToggleChange(engine::Toggle& changedValue) {
  const engine::Graphic* graphic = changedValue.graphic.Get();
  // A toggle without a graphic has its label looked up under its own object.
  const engine::GameObject& under = graphic != nullptr ? graphic->gameObject() : changedValue.gameObject();
  engine::Text* label = under.GetComponentInChildren<engine::Text>(true);
  if (label != nullptr) label->enabled(true);
  const bool on = changedValue.isOn();
  for (const mapsAndMaterial& record : objects) {
    engine::Material* material = record.mat.Get();
    // An entry without a material is skipped, and the rest still switch.
    if (material == nullptr) continue;
    const std::string& texture = on ? record.specular : record.normal;
    material->SetTexture("_BaseMap", texture);
    material->SetTexture("_MainTex", texture);
  }
  if (label != nullptr) label->text = on ? "Flair" : "Normal";
}

void DroneFlirEffect::ToggleChange(engine::GameObject* toggleObject) {
  engine::Toggle* toggle = toggleObject != nullptr ? toggleObject->GetComponent<engine::Toggle>() : nullptr;
  if (toggle == nullptr) {
    engine::Log::Error("DroneFlirEffect on '" + gameObject().name +
                       "': ToggleChange needs the toggle's object bound as its argument");
    return;
  }
  ToggleChange(*toggle);
}

const engine::MethodTable* DroneFlirEffect::GetMethods() const {
  // Both overloads share one name, so the cast is needed to select the one taking an object. The
  // table is static because callers keep only a pointer to it.
  static const engine::MethodTable table = engine::MethodTable::Of<DroneFlirEffect>({
      {"ToggleChange", static_cast<void (DroneFlirEffect::*)(engine::GameObject*)>(&DroneFlirEffect::ToggleChange)},
  });
  return &table;
}

}  // namespace game
