#pragma once
// A post-processing volume: a look (the thermal view's, say) laid over the picture. A global one
// applies everywhere while enabled on an active object, blended in by `weight`; its profile
// names the effect settings asset.
#include <string>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class Volume : public Behaviour {
public:
  bool isGlobal = true;
  float weight = 1.0f;    // 0..1
  float priority = 0.0f;  // the higher wins where volumes overlap
  std::string profile;

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "isGlobal", isGlobal);
    Visit(v, "weight", weight);
    Visit(v, "priority", priority);
    Visit(v, "profile", profile);
  }
};

}  // namespace engine
