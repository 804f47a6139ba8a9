#pragma once
// A model bent by a skeleton (soldiers): the model asset's parts follow the bones under
// `rootBone`, posed by the animator state (see model.h).
#include "engine/core/game_object.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
  Ref<Model> mesh;
  Ref<GameObject> rootBone;  // the top bone; the parts follow it and the bones below it

  void VisitFields(FieldVisitor& v) override {
    Renderer::VisitFields(v);
    Visit(v, "mesh", mesh);
    Visit(v, "rootBone", rootBone);
  }
};

}  // namespace engine
