#pragma once
// A mesh bent by a skeleton (soldiers): the mesh by its asset name, posed from the bones under
// `rootBone`.
#include <string>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
  std::string mesh;
  Ref<Transform> rootBone;

  void VisitFields(FieldVisitor& v) override {
    Renderer::VisitFields(v);
    Visit(v, "mesh", mesh);
    Visit(v, "rootBone", rootBone);
  }
};

}  // namespace engine
