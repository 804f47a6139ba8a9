#pragma once
// A toggle that switches chosen materials between their ordinary and thermal textures and labels
// itself "Flair" or "Normal".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/ui/toggle.h"

namespace game {

// One material and its two textures, set on both "_BaseMap" and "_MainTex".
struct mapsAndMaterial {
  engine::Ref<engine::Material> mat;
  std::string specular;  // the thermal texture
  std::string normal;    // the ordinary texture

  void VisitFields(engine::FieldVisitor& v) {
    engine::Visit(v, "mat", mat);
    engine::Visit(v, "specular", specular);
    engine::Visit(v, "normal", normal);
  }
};

class DroneFlirEffect : public engine::Behaviour {
public:
  // The toggle's new state picks the textures; the label under its graphic is shown and names it.
  void ToggleChange(engine::Toggle& changedValue);
  // The named call a toggle's listener makes, with the toggle's object bound; an object without
  // a toggle is logged and skipped.
  void ToggleChange(engine::GameObject* toggleObject);

  const engine::MethodTable* GetMethods() const override;

  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "objects", objects); }

  std::vector<mapsAndMaterial> objects;
};

}  // namespace game
