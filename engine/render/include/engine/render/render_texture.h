#pragma once
// An image a camera draws into instead of the screen; an interface image may show it.
#include "engine/content/asset.h"

namespace engine {

class RenderTexture : public Asset {
public:
  RenderTexture() = default;
  RenderTexture(int w, int h, int depthBits) : width(w), height(h), depth(depthBits) {}

  int width = 256;   // [px]
  int height = 256;  // [px]
  int depth = 0;     // bits of the depth buffer: 0, 16, 24 or 32

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
