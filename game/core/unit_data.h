#pragma once
// Asset records naming the model of a player unit per control type; nothing reads them yet.
#include <string>

#include "engine/content/asset.h"
#include "engine/core/field_visitor.h"

namespace game {

// The one field all four records share.
class UnitModelData : public engine::Asset {
public:
  std::string model;

  void VisitFields(engine::FieldVisitor& v) override { engine::Visit(v, "model", model); }
};

class DroneData : public UnitModelData {};
class TankData : public UnitModelData {};
class SniperData : public UnitModelData {};
class AAData : public UnitModelData {};

}  // namespace game
