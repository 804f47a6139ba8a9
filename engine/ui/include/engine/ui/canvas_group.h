#pragma once
// Opacity and input for a widget and everything below it: a group that is not interactable
// turns off the controls under it; one that does not block raycasts lets the pointer through.
// Groups nest: the opacities multiply, and any group above can turn input off.
#include "engine/core/component.h"
#include "engine/core/field_visitor.h"

namespace engine {

class CanvasGroup : public Behaviour {
public:
  float alpha = 1.0f;  // 0..1
  bool interactable = true;
  bool blocksRaycasts = true;

  void VisitFields(FieldVisitor& v) override {
    Behaviour::VisitFields(v);
    Visit(v, "alpha", alpha);
    Visit(v, "interactable", interactable);
    Visit(v, "blocksRaycasts", blocksRaycasts);
  }
};

// Whether every enabled canvas group on `object` and above lets controls work.
bool GroupsAllowInteraction(const GameObject& object);
// Whether every enabled canvas group on `object` and above blocks raycasts (lets it be hit).
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine
